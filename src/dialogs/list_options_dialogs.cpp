// The list option dialogs' widgets, their OK/Cancel result, the dead-code pair rule wired to
// the clicks, and the options held during an analysis run.
#include "dialogs/list_options_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/design_units.h"
#include "widgets/help_key.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

using widgets::MakeButton;
using widgets::MakeCheckBox;
using widgets::MakeFrame;
using widgets::MakeOption;

// A title bar without close box, minimise or maximise buttons: the dialog ends by its buttons.
void SetDialogBorder(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The design size is a minimum for each axis on its own, so larger fonts cannot clip the contents:
// a design of 176 by 154 pixels against a hint of 190 by 140 gives 190 by 154. Call it only once
// the layout is filled, because the size hint is read from it.
void FixSize(QDialog* dialog, int widthTwips, int heightTwips) {
  const QSize hint = dialog->sizeHint();
  const QSize design = widgets::TwipsSize(dialog, widthTwips, heightTwips);
  dialog->setFixedSize(std::max(design.width(), hint.width()),
                       std::max(design.height(), hint.height()));
}

}  // namespace

// --- ListOptionsDialogBase ---

ListOptionsDialogBase::ListOptionsDialogBase(const QString& name, const QString& caption,
                                             widgets::HelpTopic helpTopic, QWidget* parent)
    : QDialog(parent), helpTopic_(helpTopic) {
  setObjectName(name);
  if (helpTopic != widgets::HelpTopic::None) widgets::SetHelpTopic(this, helpTopic);
  setWindowTitle(caption);
  SetDialogBorder(this);
  setModal(true);
}

// Every option dialog calls this as the last step of its constructor. It installs the dialog's own
// layout and freezes the size from the hint, so a widget added to the options afterwards would not
// be counted.
void ListOptionsDialogBase::FinishLayout(QWidget* options, int widthTwips, int heightTwips) {
  auto* ok = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  auto* cancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ListOptionsDialogBase::accept);
  // Cancel needs no override: result_ is already Cancel from showEvent, and hiding the dialog
  // leaves it so.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options);
  layout->addStretch();
  layout->addLayout(buttons);
  FixSize(this, widthTwips, heightTwips);
  // Centring comes after FixSize, when the size is final.
  widgets::CenterOverOwnerOrScreen(this);
}

// The return value of exec() is not used. showEvent sets result_ to Cancel as the dialog appears
// and only accept() changes it to Ok, so every other way of closing reads as cancelled.
widgets::DialogResult ListOptionsDialogBase::Run() {
  exec();
  return result_;
}

void ListOptionsDialogBase::accept() {
  // Set before the base call, which hides the dialog and emits its signals, so that a connected
  // slot already reads Ok from result().
  result_ = widgets::DialogResult::Ok;
  QDialog::accept();
}

void ListOptionsDialogBase::showEvent(QShowEvent* event) {
  // A confirmation from an earlier use must not count for this one.
  result_ = widgets::DialogResult::Cancel;
  QDialog::showEvent(event);
}

// --- FileListOptionsDialog ---

FileListOptionsDialog::FileListOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("AskListFiles"), QStringLiteral("List files"),
                            widgets::HelpTopic::ListFiles, parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  // The dialog's outer layout has margins of its own; a second set here would indent the options
  // against the buttons.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = MakeFrame(QStringLiteral("Sort order:"), QStringLiteral("SortOrder"), options);
  // Qt makes radio buttons with the same parent exclusive by default, so putting both in this
  // frame is what keeps exactly one of them checked.
  byName_ = MakeOption(QStringLiteral("By &name"), QStringLiteral("ByName"), true, frame);
  byType_ = MakeOption(QStringLiteral("By &type"), QStringLiteral("ByType"), false, frame);
  frame->layout()->addWidget(byName_);
  frame->layout()->addWidget(byType_);
  details_ = MakeCheckBox(QStringLiteral("&Details"), QStringLiteral("Details"), false, options);
  layout->addWidget(frame);
  layout->addWidget(details_);
  FinishLayout(options, 2640, 2310);
}

// Read straight from the widgets, so during a run "Details" comes back with its run value, not the
// user's.
report::FileListOptions FileListOptionsDialog::options() const {
  report::FileListOptions result;
  result.order =
      byType_->isChecked() ? report::FileListOrder::ByType : report::FileListOrder::ByName;
  result.details = details_->isChecked();
  return result;
}

void FileListOptionsDialog::PrepareForRun() {
  // The tick is saved before the next line overwrites it; in the other order the run's own value
  // would be saved as the user's.
  hold_.Start(details_->isChecked());
  details_->setChecked(kFileDetailsDuringRun);
  details_->setEnabled(false);
}

void FileListOptionsDialog::RestoreAfterRun(bool completed) {
  // A stopped run returns before Finish, so hold_ is not touched and the box stays disabled with
  // its run value.
  if (!completed) return;
  // Without a saved value the tick stays as it is, but the box is enabled all the same.
  if (const std::optional<bool> saved = hold_.Finish(completed)) details_->setChecked(*saved);
  details_->setEnabled(true);
}

// --- ProcedureListOptionsDialog ---

ProcedureListOptionsDialog::ProcedureListOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("ListPrcs"), QStringLiteral("List procedures"),
                            widgets::HelpTopic::ListProcedures, parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* details = MakeFrame(QStringLiteral("Show details on:"), QStringLiteral("Details"), options);
  // This box is not part of ProcedureRunValues: a run neither changes nor disables it.
  comments_ = MakeCheckBox(QStringLiteral("&Declarations and comments"), QStringLiteral("Comments"),
                           true, details);
  callingProcs_ = MakeCheckBox(QStringLiteral("&Calling procedures"),
                               QStringLiteral("CallingProcs"), true, details);
  calledProcs_ = MakeCheckBox(QStringLiteral("C&alled procedures"), QStringLiteral("CalledProcs"),
                              true, details);
  details->layout()->addWidget(comments_);
  details->layout()->addWidget(callingProcs_);
  details->layout()->addWidget(calledProcs_);
  auto* deadCode = MakeFrame(QStringLiteral("Dead code:"), QStringLiteral("DeadCode"), options);
  alive_ = MakeCheckBox(QStringLiteral("List &used procedures"), QStringLiteral("Alive"), true,
                        deadCode);
  dead_ = MakeCheckBox(QStringLiteral("List u&nused procedures"), QStringLiteral("Dead"), true,
                       deadCode);
  deadCode->layout()->addWidget(alive_);
  deadCode->layout()->addWidget(dead_);
  layout->addWidget(details);
  layout->addWidget(deadCode);
  // Only the user's clicks apply the pair rule; values set by code are already consistent.
  connect(alive_, &QCheckBox::clicked, this, [this] { OnDeadCodeClicked(DeadCodeOption::Used); });
  connect(dead_, &QCheckBox::clicked, this, [this] { OnDeadCodeClicked(DeadCodeOption::Unused); });
  FinishLayout(options, 3465, 2940);
}

// Qt has already toggled the box when clicked arrives, so the states passed to the rule are those
// after the click, and `clicked` tells it which of the two the user changed. Setting the boxes
// below emits no clicked signal, so this slot does not call itself.
void ProcedureListOptionsDialog::OnDeadCodeClicked(DeadCodeOption clicked) {
  const DeadCodeSelection after =
      AfterDeadCodeClick({alive_->isChecked(), dead_->isChecked()}, clicked);
  alive_->setChecked(after.used);
  dead_->setChecked(after.unused);
}

// Four of these five values are the ones a run replaces, so a call between PrepareForRun and
// RestoreAfterRun reports the run's values for them and the user's choice only for comments.
report::ProcedureListOptions ProcedureListOptionsDialog::options() const {
  report::ProcedureListOptions result;
  result.usedProcs = alive_->isChecked();
  result.unusedProcs = dead_->isChecked();
  result.comments = comments_->isChecked();
  result.callingProcs = callingProcs_->isChecked();
  result.calledProcs = calledProcs_->isChecked();
  return result;
}

// The braces fill the struct by position. All four values are bool, so a different field order
// would still compile and silently swap options; keep the order used, unused, calling, called.
ProcedureRunValues ProcedureListOptionsDialog::RunValues() const {
  return {alive_->isChecked(), dead_->isChecked(), callingProcs_->isChecked(),
          calledProcs_->isChecked()};
}

// Ticks set here do not pass through OnDeadCodeClicked, so the caller must supply a used/unused
// pair that already satisfies the pair rule.
void ProcedureListOptionsDialog::SetRunValues(const ProcedureRunValues& values, bool enabled) {
  alive_->setChecked(values.used);
  dead_->setChecked(values.unused);
  callingProcs_->setChecked(values.callingProcs);
  calledProcs_->setChecked(values.calledProcs);
  // The same four boxes whose values are set above; a box added to the run values belongs in this
  // list too, or the user could change it during a run.
  for (QCheckBox* box : {alive_, dead_, callingProcs_, calledProcs_}) box->setEnabled(enabled);
}

void ProcedureListOptionsDialog::PrepareForRun() {
  // Saving comes first, since SetRunValues overwrites the very boxes that RunValues reads.
  hold_.Start(RunValues());
  SetRunValues(kProcedureValuesDuringRun, false);
}

void ProcedureListOptionsDialog::RestoreAfterRun(bool completed) {
  if (!completed) return;
  // With nothing saved, value_or falls back to the present ticks, so the boxes keep their state
  // and are only enabled again.
  SetRunValues(hold_.Finish(completed).value_or(RunValues()), true);
}

// --- VariablesOptionsDialog ---

VariablesOptionsDialog::VariablesOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("ListIdents"),
                            QStringLiteral("List Global Variables and Constants"),
                            widgets::HelpTopic::None, parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  layout->setContentsMargins(0, 0, 0, 0);
  // Both buttons have the options widget as their parent, which makes them exclusive without a
  // frame.
  globalsByName_ = MakeOption(QStringLiteral("List only global declarations, sorted by name"),
                              QStringLiteral("GlobalsByName"), true, options);
  // The doubled ampersand shows as one; a single one would be taken as a shortcut marker.
  allByFile_ = MakeOption(QStringLiteral("List global && module level declarations sorted by file"),
                          QStringLiteral("AllByFile"), false, options);
  layout->addWidget(globalsByName_);
  layout->addWidget(allByFile_);
  FinishLayout(options, 5265, 1545);
}

// Only the second button is tested, so GlobalsByName is also the answer if neither were checked.
report::VariablesOptions VariablesOptionsDialog::options() const {
  report::VariablesOptions result;
  result.listType = allByFile_->isChecked() ? report::VarsListType::AllByFile
                                            : report::VarsListType::GlobalsByName;
  return result;
}

}  // namespace vexilo::dialogs
