// The list option dialogs' widgets, their tag convention, the dead-code pair rule wired to
// the clicks, and the options held during an analysis run; the list selection dialog.
#include "dialogs/list_options_dialogs.h"
#include "widgets/window_utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vexilo::dialogs {
namespace {

constexpr int kTwipsPerPixel = 15;
const QString kConfirmedTag = QStringLiteral("OK");

// A title bar without close box, minimise or maximise buttons: the dialog ends by its buttons.
void SetDialogBorder(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FixSize(QDialog* dialog, int widthTwips, int heightTwips) {
  const QSize hint = dialog->sizeHint();
  dialog->setFixedSize(std::max(widthTwips / kTwipsPerPixel, hint.width()),
                       std::max(heightTwips / kTwipsPerPixel, hint.height()));
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QCheckBox* MakeCheck(const QString& name, const QString& caption, bool ticked, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(ticked);
  return box;
}

QRadioButton* MakeOption(const QString& name, const QString& caption, bool selected,
                         QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  option->setChecked(selected);
  return option;
}

QGroupBox* MakeFrame(const QString& name, const QString& caption, QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  new QVBoxLayout(frame);
  return frame;
}

// A sorted list box orders its lines regardless of case; equal lines keep a stable order by
// their exact text.
class SortedLine : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;

  bool operator<(const QListWidgetItem& other) const override {
    const QString a = text();
    const QString b = other.text();
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
  }
};

}  // namespace

// --- ListOptionsDialogBase ---

ListOptionsDialogBase::ListOptionsDialogBase(const QString& name, const QString& caption,
                                             int helpContext, QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
  setObjectName(name);
  setWindowTitle(caption);
  SetDialogBorder(this);
  setModal(true);
}

void ListOptionsDialogBase::FinishLayout(QWidget* options, int widthTwips, int heightTwips) {
  auto* ok = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  auto* cancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ListOptionsDialogBase::accept);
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
  widgets::CenterOverOwnerOrScreen(this);
}

bool ListOptionsDialogBase::Run() {
  exec();
  return tag_ == kConfirmedTag;
}

void ListOptionsDialogBase::accept() {
  tag_ = kConfirmedTag;
  QDialog::accept();
}

void ListOptionsDialogBase::showEvent(QShowEvent* event) {
  // A confirmation from an earlier use must not count for this one.
  tag_.clear();
  QDialog::showEvent(event);
}

// --- FileListOptionsDialog ---

FileListOptionsDialog::FileListOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("AskListFiles"), QStringLiteral("List files"), 20,
                            parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = MakeFrame(QStringLiteral("Frame1"), QStringLiteral("Sort order:"), options);
  byName_ = MakeOption(QStringLiteral("SortBy0"), QStringLiteral("By &name"), true, frame);
  byType_ = MakeOption(QStringLiteral("SortBy1"), QStringLiteral("By &type"), false, frame);
  frame->layout()->addWidget(byName_);
  frame->layout()->addWidget(byType_);
  details_ = MakeCheck(QStringLiteral("Details"), QStringLiteral("&Details"), false, options);
  layout->addWidget(frame);
  layout->addWidget(details_);
  FinishLayout(options, 2640, 2310);
}

report::FileListOptions FileListOptionsDialog::options() const {
  report::FileListOptions result;
  result.order =
      byType_->isChecked() ? report::FileListOrder::ByType : report::FileListOrder::ByName;
  result.details = details_->isChecked();
  return result;
}

void FileListOptionsDialog::PrepareForRun() {
  hold_.Start(details_->isChecked());
  details_->setChecked(kFileDetailsDuringRun);
  details_->setEnabled(false);
}

void FileListOptionsDialog::RestoreAfterRun(bool completed) {
  if (!completed) return;
  if (const std::optional<bool> saved = hold_.Finish(completed)) details_->setChecked(*saved);
  details_->setEnabled(true);
}

// --- ProcedureListOptionsDialog ---

ProcedureListOptionsDialog::ProcedureListOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("ListPrcs"), QStringLiteral("List procedures"), 40,
                            parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* details = MakeFrame(QStringLiteral("Details"), QStringLiteral("Show details on:"), options);
  comments_ = MakeCheck(QStringLiteral("Comments"), QStringLiteral("&Declarations and comments"),
                        true, details);
  callingProcs_ = MakeCheck(QStringLiteral("CallingProcs"), QStringLiteral("&Calling procedures"),
                            true, details);
  calledProcs_ =
      MakeCheck(QStringLiteral("CalledProcs"), QStringLiteral("C&alled procedures"), true, details);
  details->layout()->addWidget(comments_);
  details->layout()->addWidget(callingProcs_);
  details->layout()->addWidget(calledProcs_);
  auto* deadCode = MakeFrame(QStringLiteral("Frame1"), QStringLiteral("Dead code:"), options);
  alive_ =
      MakeCheck(QStringLiteral("Alive"), QStringLiteral("List &used procedures"), true, deadCode);
  dead_ =
      MakeCheck(QStringLiteral("Dead"), QStringLiteral("List u&nused procedures"), true, deadCode);
  deadCode->layout()->addWidget(alive_);
  deadCode->layout()->addWidget(dead_);
  layout->addWidget(details);
  layout->addWidget(deadCode);
  // Only the user's clicks apply the pair rule; values set by code are already consistent.
  connect(alive_, &QCheckBox::clicked, this, [this] { OnDeadCodeClicked(DeadCodeOption::Used); });
  connect(dead_, &QCheckBox::clicked, this, [this] { OnDeadCodeClicked(DeadCodeOption::Unused); });
  FinishLayout(options, 3465, 2940);
}

void ProcedureListOptionsDialog::OnDeadCodeClicked(DeadCodeOption clicked) {
  const DeadCodeSelection after =
      AfterDeadCodeClick({alive_->isChecked(), dead_->isChecked()}, clicked);
  alive_->setChecked(after.used);
  dead_->setChecked(after.unused);
}

report::ProcedureListOptions ProcedureListOptionsDialog::options() const {
  report::ProcedureListOptions result;
  result.usedProcs = alive_->isChecked();
  result.unusedProcs = dead_->isChecked();
  result.comments = comments_->isChecked();
  result.callingProcs = callingProcs_->isChecked();
  result.calledProcs = calledProcs_->isChecked();
  return result;
}

ProcedureRunValues ProcedureListOptionsDialog::RunValues() const {
  return {alive_->isChecked(), dead_->isChecked(), callingProcs_->isChecked(),
          calledProcs_->isChecked()};
}

void ProcedureListOptionsDialog::SetRunValues(const ProcedureRunValues& values, bool enabled) {
  alive_->setChecked(values.used);
  dead_->setChecked(values.unused);
  callingProcs_->setChecked(values.callingProcs);
  calledProcs_->setChecked(values.calledProcs);
  for (QCheckBox* box : {alive_, dead_, callingProcs_, calledProcs_}) box->setEnabled(enabled);
}

void ProcedureListOptionsDialog::PrepareForRun() {
  hold_.Start(RunValues());
  SetRunValues(kProcedureValuesDuringRun, false);
}

void ProcedureListOptionsDialog::RestoreAfterRun(bool completed) {
  if (!completed) return;
  SetRunValues(hold_.Finish(completed).value_or(RunValues()), true);
}

// --- VariablesOptionsDialog ---

VariablesOptionsDialog::VariablesOptionsDialog(QWidget* parent)
    : ListOptionsDialogBase(QStringLiteral("ListIdents"),
                            QStringLiteral("List Global Variables and Constants"), 0, parent) {
  auto* options = new QWidget(this);
  auto* layout = new QVBoxLayout(options);
  layout->setContentsMargins(0, 0, 0, 0);
  globalsByName_ =
      MakeOption(QStringLiteral("ListType0"),
                 QStringLiteral("List only global declarations, sorted by name"), true, options);
  allByFile_ = MakeOption(QStringLiteral("ListType1"),
                          QStringLiteral("List global && module level declarations sorted by file"),
                          false, options);
  layout->addWidget(globalsByName_);
  layout->addWidget(allByFile_);
  FinishLayout(options, 5265, 1545);
}

report::VariablesOptions VariablesOptionsDialog::options() const {
  report::VariablesOptions result;
  result.listType = allByFile_->isChecked() ? report::VarsListType::AllByFile
                                            : report::VarsListType::GlobalsByName;
  return result;
}

// --- ListSelectionDialog ---

ListSelectionDialog::ListSelectionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListSelect"));
  setWindowTitle(QStringLiteral("Select"));
  SetDialogBorder(this);
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setSortingEnabled(true);
  ok_ = MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  auto* cancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &ListSelectionDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ListSelectionDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &ListSelectionDialog::accept);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  FixSize(this, 4800, 1920);
  widgets::CenterOverOwnerOrScreen(this);
}

void ListSelectionDialog::Clear() {
  list_->clear();
}

void ListSelectionDialog::SetCaption(const QString& caption) {
  setWindowTitle(caption);
}

void ListSelectionDialog::SetOkCaption(const QString& caption) {
  ok_->setText(caption);
}

void ListSelectionDialog::AddItem(const QString& text, int data) {
  auto* line = new SortedLine(text);
  line->setData(Qt::UserRole, data);
  list_->addItem(line);
}

void ListSelectionDialog::SelectFirst() {
  if (list_->count() > 0) list_->setCurrentRow(0);
}

bool ListSelectionDialog::Run() {
  exec();
  return tag_ == kConfirmedTag;
}

std::optional<int> ListSelectionDialog::selectedData() const {
  const QListWidgetItem* line = list_->currentItem();
  if (line == nullptr || !line->isSelected()) return std::nullopt;
  return line->data(Qt::UserRole).toInt();
}

void ListSelectionDialog::accept() {
  tag_ = kConfirmedTag;
  QDialog::accept();
}

void ListSelectionDialog::reject() {
  tag_.clear();
  QDialog::reject();
}

}  // namespace vexilo::dialogs
