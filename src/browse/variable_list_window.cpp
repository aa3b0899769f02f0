// The variable list's controls, its filter pairs and kept choices, and its commands.
#include "browse/variable_list_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browse/list_routines.h"
#include "browse/navigator.h"
#include "dialogs/list_select_dialog.h"
#include "engine/query/tables.h"
#include "settings/settings.h"
#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

// A twip is 1/1440 inch, so the starting size is about 7.9 by 4.2 inches. TwipsSize converts it
// for this window.
constexpr int kWidthTwips = 11400;
constexpr int kHeightTwips = 6000;

using widgets::FromEngineText;
using widgets::MakeButton;
using widgets::MakeCheckBox;
using widgets::MakeLabel;

}  // namespace

// The order of the calls matters: BuildMenu needs the layout that BuildControls installs, and
// ConnectControls and UpdateCommands need the buttons and actions of both. UpdateCommands also
// reads the analysis, so context.analysis must not be null.
VariableListWindow::VariableListWindow(Navigator& navigator, const BrowseContext& context,
                                       QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::BrowsingWindows, parent), context_(context) {
  setObjectName(QStringLiteral("IdentData"));
  setWindowTitle(QStringLiteral("Variables and constants"));
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  BuildMenu();
  ReadKeptChoices();
  ConnectControls();
  UpdateCommands();
  resize(widgets::TwipsSize(this, kWidthTwips, kHeightTwips));
}

// No message box while the program ends.
VariableListWindow::~VariableListWindow() {
  std::string error;
  // After an ordinary close choicesKept_ is already set and this does nothing. Otherwise the
  // choices are written here, where the boxes can still be read, because Qt deletes child widgets
  // only later, in the base class destructor.
  WriteKeptChoices(&error);
}

void VariableListWindow::BuildControls() {
  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  QLabel* nameLabel = MakeLabel(QStringLiteral("N&ame"), QStringLiteral("NameLabel"), this);
  QLabel* typeLabel = MakeLabel(QStringLiteral("Type"), QStringLiteral("TypeLabel"), this);
  QLabel* dataLabel = MakeLabel(QStringLiteral("Data"), QStringLiteral("DataLabel"), this);
  QLabel* fileLabel = MakeLabel(QStringLiteral("File"), QStringLiteral("FileLabel"), this);
  // The stretch factors share the width in 17 parts: 6 for the name, 3 for the type, 5 for the
  // data and 3 for the file.
  headings->addWidget(nameLabel, 6);
  headings->addWidget(typeLabel, 3);
  headings->addWidget(dataLabel, 5);
  headings->addWidget(fileLabel, 3);
  list_ = MakeBrowseList(QStringLiteral("IdentList"), this);
  // The buddy makes Alt+A, the shortcut in the name heading, move the focus to the list.
  nameLabel->setBuddy(list_);
  KeepTabStopsUnderLabels(list_, {typeLabel, dataLabel, fileLabel});
  auto* listColumn = new QVBoxLayout;
  listColumn->addLayout(headings);
  listColumn->addWidget(list_, 1);

  // Every filter box starts ticked. This is what the window shows when there is no settings file
  // to read from.
  variables_ =
      MakeCheckBox(QStringLiteral("&Variables"), QStringLiteral("ShowVariables"), true, this);
  constants_ =
      MakeCheckBox(QStringLiteral("&Constants"), QStringLiteral("ShowConstants"), true, this);
  global_ =
      MakeCheckBox(QStringLiteral("&Global definitions"), QStringLiteral("ShowGlobal"), true, this);
  moduleLevel_ = MakeCheckBox(QStringLiteral("&Module-level definitions"),
                              QStringLiteral("ShowModuleLevel"), true, this);
  live_ = MakeCheckBox(QStringLiteral("&Live definitions"), QStringLiteral("ShowLive"), true, this);
  dead_ = MakeCheckBox(QStringLiteral("&Dead definitions"), QStringLiteral("ShowDead"), true, this);
  QGroupBox* sortFrame =
      widgets::MakeFrame(QStringLiteral("Sort by:"), QStringLiteral("SortFrame"), this);
  // Both options have sortFrame as parent, and Qt keeps radio buttons with the same parent
  // exclusive. That is why the rest of the class can learn the order from byFile_ alone.
  byName_ =
      widgets::MakeOption(QStringLiteral("&Name"), QStringLiteral("SortBy0"), true, sortFrame);
  byFile_ =
      widgets::MakeOption(QStringLiteral("&File"), QStringLiteral("SortBy1"), false, sortFrame);
  sortFrame->layout()->addWidget(byName_);
  sortFrame->layout()->addWidget(byFile_);
  listCount_ = MakeLabel(QString(), QStringLiteral("ListCount"), this);
  showDecl_ = MakeButton(QStringLiteral("Vie&w declaration"), QStringLiteral("ShowDecl"), this);
  showCalledBy_ =
      MakeButton(QStringLiteral("View r&eferences"), QStringLiteral("ShowCalledBy"), this);
  report_ = MakeButton(QStringLiteral("&Report"), QStringLiteral("Report"), this);
  close_ = MakeButton(QStringLiteral("Close"), QStringLiteral("Cancel"), this);

  auto* panel = new QVBoxLayout;
  // The element type is spelled out because the controls are of different classes and no common
  // type could be deduced. The buttons below are all of one type and need no such help.
  for (QWidget* control : std::initializer_list<QWidget*>{
           variables_, constants_, global_, moduleLevel_, live_, dead_, sortFrame, listCount_})
    panel->addWidget(control);
  // The stretch takes up the spare height, which keeps the filters at the top and the buttons at
  // the bottom.
  panel->addStretch(1);
  for (QPushButton* button : {showDecl_, showCalledBy_, report_, close_}) panel->addWidget(button);

  // Constructing the layout with this as parent installs it as the window's layout, which
  // BuildMenu later fetches with layout().
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(listColumn, 1);
  layout->addLayout(panel);
}

// Must run after BuildControls, since the bar is attached to the window's layout and layout()
// would be null before that.
void VariableListWindow::BuildMenu() {
  auto* bar = new QMenuBar(this);
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mView"));
  auto add = [view](const char* caption, const char* name) {
    QAction* action = view->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  mViewDecl_ = add("&Declaration", "mViewDecl");
  mViewReferences_ = add("R&eferences", "mViewReferences");
  mReport_ = add("&Report", "mReport");
  view->addSeparator();
  mClose_ = add("&Close", "mClose");
  layout()->setMenuBar(bar);
}

void VariableListWindow::ConnectControls() {
  // The clicked signal comes from the user's clicks and not from setChecked, so boxes changed by
  // code do not arrive here; SetBox calls OnFilterClicked itself for those. The box is captured by
  // value, as the loop variable changes.
  for (QCheckBox* box : {variables_, constants_, global_, moduleLevel_, live_, dead_})
    connect(box, &QCheckBox::clicked, this, [this, box] { OnFilterClicked(box); });
  // No state is kept for the order: Refill reads the options afresh.
  for (QRadioButton* option : {byName_, byFile_})
    connect(option, &QRadioButton::clicked, this, &VariableListWindow::Refill);
  OnDoubleClick(list_, [this] { ShowDeclaration(); });
  connect(showDecl_, &QPushButton::clicked, this, &VariableListWindow::ShowDeclaration);
  connect(mViewDecl_, &QAction::triggered, this, &VariableListWindow::ShowDeclaration);
  connect(showCalledBy_, &QPushButton::clicked, this, &VariableListWindow::ShowReferences);
  connect(mViewReferences_, &QAction::triggered, this, &VariableListWindow::ShowReferences);
  connect(report_, &QPushButton::clicked, this, &VariableListWindow::RunReport);
  connect(mReport_, &QAction::triggered, this, &VariableListWindow::RunReport);
  connect(close_, &QPushButton::clicked, this, &VariableListWindow::CloseByButton);
  connect(mClose_, &QAction::triggered, this, &VariableListWindow::CloseByButton);
  // The hypertext view may come or go while the window is open.
  if (navigator() != nullptr)
    connect(navigator(), &Navigator::kindsChanged, this, &VariableListWindow::UpdateCommands);
}

// Read before the boxes are connected: the first fill comes with the first showing.
void VariableListWindow::ReadKeptChoices() {
  if (context_.settings == nullptr) return;
  const settings::SettingsFile& kept = *context_.settings;
  (kept.GetChoice(settings::kVariablesSortBy) == 1 ? byFile_ : byName_)->setChecked(true);
  // The live and dead boxes are left out here because their kept values count only from phase 2
  // on; SetUpUseFilters reads them when the window is shown, activated or refreshed.
  variables_->setChecked(kept.GetFlag(settings::kVariablesShowVars));
  constants_->setChecked(kept.GetFlag(settings::kVariablesShowConsts));
  global_->setChecked(kept.GetFlag(settings::kVariablesShowGlobal));
  moduleLevel_->setChecked(kept.GetFlag(settings::kVariablesShowModuleLevel));
  // A settings file that clears both of a pair gets the first back, as clicks in that order
  // would have it.
  for (const auto& [first, second] : {std::pair{variables_, constants_}, {global_, moduleLevel_}})
    if (!first->isChecked() && !second->isChecked()) first->setChecked(true);
}

// Returns true also when there is nothing to write, either because there is no settings file or
// because the choices were written before. The live and dead flags are missing here since
// OnFilterClicked writes them at each click.
bool VariableListWindow::WriteKeptChoices(std::string* error) {
  if (choicesKept_ || context_.settings == nullptr) return true;
  // Set before the writing, so a failure is reported once by closeEvent and not tried again by the
  // destructor.
  choicesKept_ = true;
  settings::SettingsFile& kept = *context_.settings;
  // The chain stops at the first write that fails, so error holds the message of that one.
  return kept.PutChoice(settings::kVariablesSortBy, byFile_->isChecked() ? 1 : 0, error) &&
         kept.PutFlag(settings::kVariablesShowVars, variables_->isChecked(), error) &&
         kept.PutFlag(settings::kVariablesShowConsts, constants_->isChecked(), error) &&
         kept.PutFlag(settings::kVariablesShowGlobal, global_->isChecked(), error) &&
         kept.PutFlag(settings::kVariablesShowModuleLevel, moduleLevel_->isChecked(), error);
}

void VariableListWindow::ShowVariables() {
  Present();
  // During a run the window only comes to the front. The tables are not read, and the Refresh at
  // the end of the run fills the list.
  if (InRun()) return;
  SetUpUseFilters();
  // SetUpUseFilters may already have filled the list, because a box it changes counts as clicked
  // and leads to Refill. The flag avoids a second fill in that case and on later showings.
  if (!filled_) Refill();
}

// Both Refill and RunReport take their options from here, so a report asked for now follows the
// same filters and order as the list.
report::IdentListOptions VariableListWindow::options() const {
  report::IdentListOptions chosen;
  chosen.filter.variables = variables_->isChecked();
  chosen.filter.constants = constants_->isChecked();
  chosen.filter.global = global_->isChecked();
  chosen.filter.moduleLevel = moduleLevel_->isChecked();
  chosen.filter.live = live_->isChecked();
  chosen.filter.dead = dead_->isChecked();
  chosen.order = byFile_->isChecked() ? report::IdentOrder::ByFile : report::IdentOrder::ByName;
  return chosen;
}

// The use filters are settled first because Refill reads them. The refill is unconditional, since
// the tables may have changed even where no box did.
void VariableListWindow::Refresh() {
  SetUpUseFilters();
  UpdateCommands();
  Refill();
}

void VariableListWindow::changeEvent(QEvent* event) {
  BrowseWindow::changeEvent(event);
  // Qt sends ActivationChange on losing the activation as well as on gaining it, and
  // isActiveWindow picks out the gain. The phase may have moved on while another window was
  // active, so the filters and commands are brought up to date.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !InRun()) {
    SetUpUseFilters();
    UpdateCommands();
  }
}

void VariableListWindow::closeEvent(QCloseEvent* event) {
  std::string error;
  // A failed write only shows its message; the closing goes on either way.
  if (!WriteKeptChoices(&error))
    context_.analysis->host().ShowMessage(Message{error, MessageIcon::Exclamation});
  BrowseWindow::closeEvent(event);
}

void VariableListWindow::SetUpUseFilters() {
  const bool enabled = context_.analysis->AnalysisPhase >= 2;
  // The boxes are enabled or disabled before their ticks are set, because OnFilterClicked writes a
  // setting only for an enabled box. With live kept on and dead kept off, phase 1 shows both
  // ticked, yet the kept dead flag stays off and is there to be restored at phase 2.
  live_->setEnabled(enabled);
  dead_->setEnabled(enabled);
  if (enabled && context_.settings != nullptr) {
    SetBox(live_, context_.settings->GetFlag(settings::kVariablesShowLive));
    SetBox(dead_, context_.settings->GetFlag(settings::kVariablesShowDead));
  } else {
    // Reached before phase 2, and also without a settings file; in the latter case the boxes can
    // still be clicked, but each call of this method ticks both again.
    SetBox(live_, true);
    SetBox(dead_, true);
  }
}

// Viewing a declaration depends on the hypertext window kind, viewing references on the phase.
// Only the first is announced by kindsChanged, so changeEvent and Refresh call this too.
void VariableListWindow::UpdateCommands() {
  const bool hypertext = navigator() != nullptr && navigator()->Has(WindowKind::Hypertext);
  showDecl_->setEnabled(hypertext);
  mViewDecl_->setEnabled(hypertext);
  const bool references = context_.analysis->AnalysisPhase >= 2;
  showCalledBy_->setEnabled(references);
  mViewReferences_->setEnabled(references);
}

void VariableListWindow::OnFilterClicked(QCheckBox* box) {
  // Only the two use filters are written at the click; the other four wait for WriteKeptChoices. A
  // disabled box was ticked by the program and not chosen by the user, so it must not replace the
  // kept value.
  if (context_.settings != nullptr && box->isEnabled()) {
    std::string error;
    bool written = true;
    if (box == live_)
      written = context_.settings->PutFlag(settings::kVariablesShowLive, box->isChecked(), &error);
    else if (box == dead_)
      written = context_.settings->PutFlag(settings::kVariablesShowDead, box->isChecked(), &error);
    if (!written) context_.analysis->host().ShowMessage(Message{error, MessageIcon::Exclamation});
  }
  // At least one box of a pair has to stay ticked, or the list could show nothing. If Constants is
  // off and the user unticks Variables, Constants is ticked in its place and the list changes over
  // from variables to constants.
  QCheckBox* partner = PartnerOf(box);
  if (box->isChecked() || partner->isChecked()) {
    Refill();
    return;
  }
  // Its own click refills the list.
  SetBox(partner, true);
  if (box == variables_ || box == constants_) Refill();
}

void VariableListWindow::SetBox(QCheckBox* box, bool ticked) {
  // A box that already has the wanted state counts as not clicked, so nothing is written or
  // refilled. SetUpUseFilters can therefore run at every activation at little cost.
  if (box->isChecked() == ticked) return;
  box->setChecked(ticked);
  // Called directly because setChecked does not emit clicked. The call can come back to SetBox for
  // the partner, but goes no deeper, as the partner is then ticked and satisfies the pair.
  OnFilterClicked(box);
}

QCheckBox* VariableListWindow::PartnerOf(const QCheckBox* box) const {
  if (box == variables_) return constants_;
  if (box == constants_) return variables_;
  if (box == global_) return moduleLevel_;
  if (box == moduleLevel_) return global_;
  // Only the use pair is left at this point: live_ gives dead_, and dead_ gives live_.
  return box == live_ ? dead_ : live_;
}

void VariableListWindow::Refill() {
  // The tables are rebuilt during a run; its end refreshes the window.
  if (InRun()) return;
  widgets::BusyCursor();
  list_->clear();
  // The indexes come back already filtered and sorted, so the rows are added as they come. Each
  // row carries its identIdx, from which ShowDeclaration and ShowReferences find the record again.
  const std::vector<int32_t> listed = report::ListedIdents(*context_.analysis, options());
  for (const int32_t identIdx : listed)
    AddWithData(list_, FromEngineText(report::IdentRow(*context_.analysis, identIdx)), identIdx);
  listCount_->setText(FromEngineText(report::ListCountText(listed.size())));
  // Set even when no identifier passed the filters, so an empty result also counts as filled.
  filled_ = true;
  widgets::NormalCursor();
}

void VariableListWindow::ShowDeclaration() {
  const Analysis& a = *context_.analysis;
  const int32_t identIdx = SelectedEntry(list_);
  // The hypertext test is repeated here because a double click on the list arrives whether or not
  // the button and the menu entry are enabled.
  if (!query::IsIdentIndex(a, identIdx) || navigator() == nullptr ||
      !navigator()->Has(WindowKind::Hypertext))
    return;
  // ShowSource wants a procedure index besides the file, and the file's FirstProc supplies it.
  // Without a file record there is nothing to open.
  const FileRecord* file = query::FileAt(a, a.Idents[identIdx].FileIdx);
  if (file == nullptr) return;
  // The declaration is marked in the section.
  navigator()->ShowSource(a.Idents[identIdx].FileIdx, file->FirstProc, 0,
                          a.Idents[identIdx].Name().str());
}

void VariableListWindow::ShowReferences() {
  const Analysis& a = *context_.analysis;
  const int32_t identIdx = SelectedEntry(list_);
  // Covers a list with no usable selection; the index must be valid before it is used as a
  // subscript below.
  if (!query::IsIdentIndex(a, identIdx)) {
    context_.analysis->host().ShowMessage(
        Message{"Select a variable or a constant first", MessageIcon::Exclamation});
    return;
  }
  const IdentRecord& ident = a.Idents[identIdx];
  dialogs::ListSelectionDialog select(this);
  select.Clear();
  select.SetCaption(QStringLiteral("References to ") + FromEngineText(ident.Name().str()));
  select.SetOkCaption(QStringLiteral("&Show"));
  // RefFiles is counted from 1, so the loop runs up to and including Count(). With three files it
  // reads items 1, 2 and 3.
  for (int k = 1; k <= ident.RefFiles.Count(); ++k) {
    const int32_t fileIdx = ident.RefFiles.Item(k);
    // An entry that names no file in the present tables is left out of the dialog.
    if (query::IsFileIndex(a, fileIdx))
      select.AddItem(FromEngineText(query::FileNameOf(a, fileIdx)), fileIdx);
  }
  select.SelectFirst();
  // An empty optional means that nothing was chosen. Otherwise the value is the file index passed
  // to AddItem, not a row number, and can go straight to ShowFile.
  const std::optional<int> chosen = select.Choose();
  if (chosen && navigator() != nullptr) navigator()->ShowFile(*chosen);
}

void VariableListWindow::RunReport() {
  if (!context_.runReport) return;
  // The options are copied into the report function, so boxes changed later do not affect a report
  // already asked for. The function holds no pointer to the window, only one to the analysis.
  const report::IdentListOptions chosen = options();
  const Analysis* analysis = context_.analysis;
  context_.runReport([analysis, chosen](report::ReportWriter& out) {
    return report::IdentifierListReport(out, *analysis, chosen);
  });
}

void VariableListWindow::CloseByButton() {
  CloseAndActivate(context_.mainWindow);
}

}  // namespace vexilo::browse
