// The main window's menu bar: every entry in its order with its access key, shortcut and help
// context number, and the enabled rules applied each time a menu opens.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/changes_since_saved.h"
#include "desktop/main_window.h"
#include "dialogs/about_box.h"
#include "dialogs/code_page_dialog.h"
#include "report/unused_locals_report.h"
#include "settings/code_page_setting.h"
#include "settings/settings.h"
#include "widgets/engine_text.h"
#include "widgets/help_key.h"
#include "widgets/help_window.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {
namespace {

// The help topic of a menu entry; F1 on the highlighted entry opens it.
using Topic = widgets::HelpTopic;

// The menu owns the action that addAction creates, so the returned pointer stays valid as long as
// the menu does and callers need not delete it. Topic::None leaves the action without a help topic
// of its own.
QAction* Entry(QMenu* menu, const QString& caption, const QString& name,
               Topic helpTopic = Topic::None) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (helpTopic != Topic::None) widgets::SetHelpTopic(action, helpTopic);
  return action;
}

// The help topic goes on the menuAction, because that is the action highlighted in the bar, not
// the QMenu itself.
QMenu* Menu(QMenuBar* bar, const QString& caption, const QString& name,
            Topic helpTopic = Topic::None) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  if (helpTopic != Topic::None) widgets::SetHelpTopic(menu->menuAction(), helpTopic);
  return menu;
}

// Unlike Menu, this names the menuAction as well as the menu. Callers keep that action when they
// need to enable or disable the whole submenu.
QMenu* Submenu(QMenu* parent, const QString& caption, const QString& name,
               Topic helpTopic = Topic::None) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  if (helpTopic != Topic::None) widgets::SetHelpTopic(menu->menuAction(), helpTopic);
  return menu;
}

// The entries of both procedure call tree submenus, in their order.
const char* const kTreeTypes[3] = {"&All procedures", "Selected &file only",
                                   "Selected &procedure only"};
// Must keep the order of kTreeTypes, since one loop index picks both: index 1 gives the caption
// "Selected file only" and the scope SelectedFile. Reordering one array alone would make an entry
// run another entry's scope.
constexpr browse::CallTreeScope kTreeScopes[3] = {browse::CallTreeScope::AllProcedures,
                                                  browse::CallTreeScope::SelectedFile,
                                                  browse::CallTreeScope::SelectedProcedure};

}  // namespace

// The order of these calls is the order of the menus in the bar.
void MainWindow::BuildMenus() {
  BuildFileMenu();
  BuildViewMenu();
  BuildReportMenu();
  BuildOptionsAndHelpMenus();
}

// Entries are created here once, but whether they are enabled is worked out again each time the
// menu opens, in OnFileMenuShown. Entries whose state changes there are kept as members; the
// others stay local.
void MainWindow::BuildFileMenu() {
  QMenu* file = Menu(menuBar(), QStringLiteral("&File"), QStringLiteral("mFile"));
  mFileOpen_ = Entry(file, QStringLiteral("&Open project..."), QStringLiteral("mFileOpen"),
                     Topic::OpenProject);
  mFileSaveAnalysis_ = Entry(file, QStringLiteral("&Save analysis"),
                             QStringLiteral("mFileSaveAnalysis"), Topic::SaveAnalysis);
  QAction* changes =
      Entry(file, QStringLiteral("&Changes since saved analysis"), QStringLiteral("mFileChanges"));
  file->addSeparator();
  mFileConstants_ = Entry(file, QStringLiteral("&Generate constants module..."),
                          QStringLiteral("mFileConstants"));
  mFileArchive_ = Entry(file, QStringLiteral("&Archive project files..."),
                        QStringLiteral("mFileArchive"), Topic::Archive);
  QMenu* exportMenu = Submenu(file, QStringLiteral("&Export"), QStringLiteral("mFileExport"));
  mFileExportHtml_ =
      Entry(exportMenu, QStringLiteral("&HTML site..."), QStringLiteral("mFileExportHtml"));
  mFileExportSarif_ =
      Entry(exportMenu, QStringLiteral("&SARIF file..."), QStringLiteral("mFileExportSarif"));
  mFileExportGraph_ =
      Entry(exportMenu, QStringLiteral("&Graph..."), QStringLiteral("mFileExportGraph"));
  file->addSeparator();
  QAction* exit = Entry(file, QStringLiteral("E&xit"), QStringLiteral("mFileExit"));
  connect(file, &QMenu::aboutToShow, this, &MainWindow::OnFileMenuShown);
  connect(mFileOpen_, &QAction::triggered, this, [this] { OpenProjectFile({}); });
  connect(mFileSaveAnalysis_, &QAction::triggered, this, &MainWindow::SaveAnalysis);
  // This entry is not a member, so OnFileMenuShown cannot reach it and it gets its own slot on the
  // same signal. The pointer is captured by value because the local variable is gone by the time
  // the menu opens.
  connect(file, &QMenu::aboutToShow, changes,
          [this, changes] { changes->setEnabled(HasSavedAnalysis(analysis_)); });
  connect(changes, &QAction::triggered, this,
          [this] { ReportChangesSinceSaved(analysis_, *output_, *this); });
  connect(mFileConstants_, &QAction::triggered, this, [this] { navigator_.ShowConstantsModule(); });
  connect(mFileArchive_, &QAction::triggered, this, [this] { navigator_.ShowArchive(); });
  connect(mFileExportHtml_, &QAction::triggered, this, &MainWindow::ExportHtml);
  connect(mFileExportSarif_, &QAction::triggered, this, &MainWindow::ExportSarif);
  connect(mFileExportGraph_, &QAction::triggered, this, &MainWindow::ExportGraph);
  // Closing the window, instead of quitting the application, sends it a close event, so any
  // handling of that event also applies to this entry.
  connect(exit, &QAction::triggered, this, &MainWindow::close);
}

void MainWindow::BuildViewMenu() {
  mView_ = Menu(menuBar(), QStringLiteral("&View"), QStringLiteral("mView"));
  mViewFind_ = Entry(mView_, QStringLiteral("&Find procedure..."), QStringLiteral("mViewFind"));
  // A disabled action ignores its shortcut too, so the enabled state set in OnViewMenuShown also
  // decides whether Ctrl+F does anything.
  mViewFind_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  mView_->addSeparator();
  mViewFile_ = Entry(mView_, QStringLiteral("File &details"), QStringLiteral("mViewFile"));
  mViewProcedure_ =
      Entry(mView_, QStringLiteral("&Procedure details"), QStringLiteral("mViewProcedure"));
  mViewIdents_ =
      Entry(mView_, QStringLiteral("&Variable and constant list"), QStringLiteral("mViewIdents"));
  mView_->addSeparator();
  mViewFileTree_ =
      Entry(mView_, QStringLiteral("File c&all tree"), QStringLiteral("mViewFileTree"));
  QMenu* tree =
      Submenu(mView_, QStringLiteral("Procedure &call tree"), QStringLiteral("mViewCallTree"));
  // The submenu's own action is kept, so that one setEnabled call greys the whole submenu instead
  // of its three entries one by one.
  mViewCallTree_ = tree->menuAction();
  for (int i = 0; i < 3; ++i) {
    QAction* type =
        Entry(tree, QString::fromLatin1(kTreeTypes[i]), QStringLiteral("mViewProcTree%1").arg(i));
    // The loop index is captured by value, as it changes and then ends before any entry is chosen.
    // The selection is read when the entry is triggered; both indexes are passed for each scope,
    // with 0 standing for no selection.
    connect(type, &QAction::triggered, this,
            [this, i] { navigator_.ShowCallTree(kTreeScopes[i], SelectedFile(), SelectedProc()); });
  }
  mView_->addSeparator();
  mViewHypertext_ = Entry(mView_, QStringLiteral("&Hypertext"), QStringLiteral("mViewHypertext"),
                          Topic::Hypertext);
  mViewGraph_ = Entry(mView_, QStringLiteral("Dependency &graph"), QStringLiteral("mViewGraph"));
  connect(mView_, &QMenu::aboutToShow, this, &MainWindow::OnViewMenuShown);
  connect(mViewFind_, &QAction::triggered, this, &MainWindow::FindAndSelectProcedure);
  // The two detail entries ask for DetailsWindow outright, so the double-click option has no
  // effect on them.
  connect(mViewFile_, &QAction::triggered, this,
          [this] { ShowSelectedFile(ShowMode::DetailsWindow); });
  connect(mViewProcedure_, &QAction::triggered, this,
          [this] { ShowSelectedProcedure(ShowMode::DetailsWindow); });
  connect(mViewIdents_, &QAction::triggered, this, [this] { navigator_.ShowVariables(); });
  connect(mViewFileTree_, &QAction::triggered, this, [this] { navigator_.ShowFileCallTree(); });
  connect(mViewHypertext_, &QAction::triggered, this, &MainWindow::ShowSelectedHypertext);
  connect(mViewGraph_, &QAction::triggered, this, [this] { navigator_.ShowGraph(0); });
}

void MainWindow::BuildReportMenu() {
  mReport_ = Menu(menuBar(), QStringLiteral("&Report"), QStringLiteral("mReport"));
  QAction* file = Entry(mReport_, QStringLiteral("&File details"), QStringLiteral("mReportFile"));
  mReportProcedure_ =
      Entry(mReport_, QStringLiteral("&Procedure details"), QStringLiteral("mReportProcedure"));
  mReport_->addSeparator();
  mReportFileTree_ =
      Entry(mReport_, QStringLiteral("File &call tree"), QStringLiteral("mReportFileTree"));
  mReportFileTree_->setVisible(false);
  QMenu* tree = Submenu(mReport_, QStringLiteral("Procedure call &tree"),
                        QStringLiteral("mReportProcTree"), Topic::CallTree);
  mReportProcTree_ = tree->menuAction();
  // Same captions and scopes as the View submenu, but these entries write a report to the current
  // destination instead of opening a window.
  for (int i = 0; i < 3; ++i) {
    QAction* type =
        Entry(tree, QString::fromLatin1(kTreeTypes[i]), QStringLiteral("mReportProcTree%1").arg(i));
    connect(type, &QAction::triggered, this, [this, i] { ReportProcedureTree(kTreeScopes[i]); });
  }
  mReport_->addSeparator();
  QAction* listFiles = Entry(mReport_, QStringLiteral("List &files..."),
                             QStringLiteral("mReportListFiles"), Topic::ListFiles);
  mReportListProcedures_ = Entry(mReport_, QStringLiteral("List pro&cedures..."),
                                 QStringLiteral("mReportListProcedures"), Topic::ListProcedures);
  mReportListVars_ = Entry(mReport_, QStringLiteral("List &variables and constants..."),
                           QStringLiteral("mReportListVars"), Topic::ListVariables);
  QAction* locals =
      Entry(mReport_, QStringLiteral("List &local definitions"), QStringLiteral("mReportLocalDef"));
  locals->setVisible(false);
  mReport_->addSeparator();
  QAction* problems =
      Entry(mReport_, QStringLiteral("Problem &report"), QStringLiteral("mReportProblems"));
  mReportProject_ =
      Entry(mReport_, QStringLiteral("Project &summary"), QStringLiteral("mReportProject"));
  QAction* unusedLocals =
      Entry(mReport_, QStringLiteral("Unused &local names"), QStringLiteral("mReportUnusedLocals"));
  mReport_->addSeparator();
  // The Output submenu is built in its own method and comes last in the Report menu.
  BuildOutputMenu(mReport_);

  connect(mReport_, &QMenu::aboutToShow, this, &MainWindow::OnReportMenuShown);
  connect(file, &QAction::triggered, this, &MainWindow::ReportFileDetails);
  connect(mReportProcedure_, &QAction::triggered, this, &MainWindow::ReportProcedureDetails);
  connect(mReportFileTree_, &QAction::triggered, this, &MainWindow::ReportFileTree);
  connect(listFiles, &QAction::triggered, this, &MainWindow::ListFiles);
  connect(mReportListProcedures_, &QAction::triggered, this, &MainWindow::ListProcedures);
  connect(mReportListVars_, &QAction::triggered, this, &MainWindow::ListVariables);
  connect(locals, &QAction::triggered, this, &MainWindow::ReportLocalDefinitions);
  connect(problems, &QAction::triggered, this, &MainWindow::ReportProblems);
  connect(mReportProject_, &QAction::triggered, this, &MainWindow::ReportSummary);
  connect(unusedLocals, &QAction::triggered, this, [this] {
    widgets::BusyCursor();
    // The false means that a refusal without a message passes silently. The cursor calls around
    // the report must stay paired, so no return may be added between them.
    RunReport(
        [this](report::ReportWriter& out) { return report::UnusedLocalsReport(out, analysis_); },
        false);
    widgets::NormalCursor();
  });
}

// An entry's position is also its number everywhere else: the same index addresses mOutputSwitch_
// and the outputType_ radio buttons and is cast to and from report::OutputDestination. So 0 is
// Display, 2 is File and 3 is Editor, and SelectOutputDestination relies on these numbers.
void MainWindow::BuildOutputMenu(QMenu* report) {
  mOutput_ = Submenu(report, QStringLiteral("&Output"), QStringLiteral("mOutput"), Topic::Output);
  static const char* const kCaptions[5] = {"&Display", "&Printer", "&File...", "&Editor...",
                                           "De&bug window"};
  for (int i = 0; i < 5; ++i) {
    QAction* entry = Entry(mOutput_, QString::fromLatin1(kCaptions[i]),
                           QStringLiteral("mOutputSwitch%1").arg(i));
    entry->setCheckable(true);
    mOutputSwitch_[i] = entry;
    // The signal is triggered and not toggled, because only a user's choice should switch the
    // destination. OnOutputMenuShown sets the check marks from code, and with toggled that would
    // run OnOutputSwitch each time the menu opens.
    connect(entry, &QAction::triggered, this, [this, i] { OnOutputSwitch(i); });
  }
  // Only a starting state; OnOutputMenuShown sets the marks again from the engine's destination
  // before the submenu appears.
  mOutputSwitch_[0]->setChecked(true);
  // The entry is hidden but still created, so the loops over five entries and destination number 4
  // keep a valid action behind them.
  mOutputSwitch_[4]->setVisible(false);
  mOutput_->addSeparator()->setVisible(false);
  mOutputGray_ =
      Entry(mOutput_, QStringLiteral("&Dull gray Display forms"), QStringLiteral("mOutputGray"));
  mOutputGray_->setCheckable(true);
  mOutputUseWord_ = Entry(mOutput_, QStringLiteral("Use MS &Word as RTF editor"),
                          QStringLiteral("mOutputUseWord"));
  mOutputUseWord_->setCheckable(true);
  connect(mOutput_, &QMenu::aboutToShow, this, &MainWindow::OnOutputMenuShown);
  // For a checkable action, triggered carries the new check state, so the handlers receive the
  // value to store and need not read the action.
  connect(mOutputGray_, &QAction::triggered, this, &MainWindow::OnGrayToggled);
  connect(mOutputUseWord_, &QAction::triggered, this, &MainWindow::OnUseWordToggled);
}

void MainWindow::BuildOptionsAndHelpMenus() {
  QMenu* options =
      Menu(menuBar(), QStringLiteral("&Options"), QStringLiteral("mOptions"), Topic::Options);
  // A QActionGroup is exclusive by default, so choosing one of the two entries unticks the other.
  auto* group = new QActionGroup(this);
  static const char* const kCaptions[2] = {"Show &report on double click",
                                           "Show detail &window on double click"};
  // The index is the value that goes into dblClickMode_ and the settings: 0 is the report and 1
  // the details window, as ResolveShowMode reads it. Changing the order of the captions would
  // change what a stored setting means.
  for (int i = 0; i < 2; ++i) {
    QAction* entry = Entry(options, QString::fromLatin1(kCaptions[i]),
                           QStringLiteral("mOptionsDblClick%1").arg(i));
    entry->setCheckable(true);
    group->addAction(entry);
    mOptionsDblClick_[i] = entry;
    connect(entry, &QAction::triggered, this, [this, i] { OnDoubleClickOption(i); });
  }
  options->addSeparator();
  mOptionsCodePage_ =
      Entry(options, QStringLiteral("Source code page..."), QStringLiteral("mOptionsCodePage"));
  connect(mOptionsCodePage_, &QAction::triggered, this, &MainWindow::OnSourceCodePage);

  QMenu* help = Menu(menuBar(), QStringLiteral("H&elp"), QStringLiteral("mHelp"));
  QAction* contents = Entry(help, QStringLiteral("&Contents"), QStringLiteral("mHelpContents"));
  contents->setShortcut(QKeySequence(Qt::Key_F1));
  // With the application context F1 also works while another window of the program is active; the
  // default context would tie it to this window.
  contents->setShortcutContext(Qt::ApplicationShortcut);
  help->addSeparator();
  QAction* about = Entry(help, QStringLiteral("&About Vexilo..."), QStringLiteral("mHelpAbout"));
  connect(contents, &QAction::triggered, this, [] { widgets::ShowHelpContents(); });
  connect(about, &QAction::triggered, this, [this] {
    dialogs::AboutBox box(this);
    // The topic has to be set before exec, which does not return until the box is closed.
    widgets::SetHelpTopic(&box, dialogs::AboutBox::kHelpTopic);
    box.exec();
  });
}

// With AnalysisPhase at 1 and no analysis running, saving and the SARIF and graph exports are
// enabled, while the constants module still waits for phase 2. The HTML export goes by
// AnalysisCompleted and not by the phase.
void MainWindow::OnFileMenuShown() {
  mFileSaveAnalysis_->setEnabled(analysis_.AnalysisPhase >= 1);
  // Both conditions are needed: the analysis has to be far enough and the navigator has to have
  // this kind of window.
  mFileConstants_->setEnabled(analysis_.AnalysisPhase >= 2 &&
                              navigator_.Has(browse::WindowKind::ConstantsModule));
  mFileArchive_->setEnabled(navigator_.Has(browse::WindowKind::Archive));
  mFileExportHtml_->setEnabled(analysis_.AnalysisCompleted && !analysis_.AnalysisRunning);
  // A phase of 1 or more is not enough here, as the analysis may still be running at that point.
  const bool exportable = analysis_.AnalysisPhase >= 1 && !analysis_.AnalysisRunning;
  mFileExportSarif_->setEnabled(exportable);
  mFileExportGraph_->setEnabled(exportable);
}

// Detail windows, the variable list and the graph need phase 1, the two call trees phase 2. At
// phase 1 the call tree entries therefore stay grey even if the navigator has their windows.
void MainWindow::OnViewMenuShown() {
  using browse::WindowKind;
  const bool phase1 = analysis_.AnalysisPhase >= 1;
  const bool phase2 = analysis_.AnalysisPhase >= 2;
  // Goes by the rows in the list and not by the phase, because the search ends by selecting a row.
  mViewFind_->setEnabled(ProcRowCount() > 0);
  // Copies the state of the hypertext button, so the rule for it is kept in one place and the
  // entry agrees with the button each time the menu opens.
  mViewHypertext_->setEnabled(showHypertext_->isEnabled());
  mViewFile_->setEnabled(phase1 && navigator_.Has(WindowKind::FileDetails));
  mViewProcedure_->setEnabled(phase1 && navigator_.Has(WindowKind::ProcedureDetails));
  mViewIdents_->setEnabled(phase1 && navigator_.Has(WindowKind::VariableList));
  mViewCallTree_->setEnabled(phase2 && navigator_.Has(WindowKind::ProcedureCallTree));
  mViewFileTree_->setEnabled(phase2 && navigator_.Has(WindowKind::FileCallTree));
  mViewGraph_->setEnabled(phase1 && navigator_.Has(WindowKind::Graph));
}

// Reports are written without the navigator, so the phase alone decides here. Entries not set in
// this method keep the state they had when they were built.
void MainWindow::OnReportMenuShown() {
  const bool phase1 = analysis_.AnalysisPhase >= 1;
  const bool phase2 = analysis_.AnalysisPhase >= 2;
  mReportProcTree_->setEnabled(phase2);
  mReportFileTree_->setEnabled(phase2);
  mReportListVars_->setEnabled(phase1);
  mReportProject_->setEnabled(phase1);
  mReportProcedure_->setEnabled(phase1);
}

void MainWindow::OnOutputMenuShown() {
  // The destination is read from the engine each time, since it can also change through the radio
  // buttons or the engine itself.
  const int current = static_cast<int>(output_->destination());
  for (int i = 0; i < 5; ++i) mOutputSwitch_[i]->setChecked(i == current);
}

// Checking a radio button from code does not emit idClicked, so OnOutputTypeClicked will not run
// and the destination has to be selected explicitly. The button comes first; if the user then
// cancels a file dialog, SelectOutputDestination moves the mark back.
void MainWindow::OnOutputSwitch(int index) {
  if (!outputType_[index]->isChecked()) outputType_[index]->setChecked(true);
  SelectOutputDestination(index);
}

void MainWindow::OnDoubleClickOption(int index) {
  // The mode is changed before the setting is written, so the choice holds for this session even
  // when the write fails.
  dblClickMode_ = index;
  for (int i = 0; i < 2; ++i) mOptionsDblClick_[i]->setChecked(i == index);
  std::string error;
  // SaveSetting takes the error by reference, so it sees the text that the call in its first
  // argument writes into this variable. Passing it by value could copy the string before the write
  // had filled it.
  SaveSetting(settings_.PutChoice(settings::kOptionsDblClick, index, &error), error);
}

void MainWindow::OnSourceCodePage() {
  dialogs::CodePageDialog dialog(widgets::SourceCodePage(), this);
  // A cancelled dialog and an unchanged code page both end here, which spares the refresh of all
  // the texts below.
  if (!dialog.Ask() || dialog.selectedCodePage() == widgets::SourceCodePage()) return;
  // The new code page must be in force before the three refresh calls at the end, or they would
  // work with the old one.
  widgets::SetSourceCodePage(dialog.selectedCodePage());
  std::string error;
  SaveSetting(settings::PutSourceCodePage(settings_, dialog.selectedCodePage(), &error), error);
  RefreshSourceTexts();
  displays_.DecodeAgain();
  navigator_.RefreshWindows();
}

// The engine gets the new value first; a failed write shows a message but does not undo it.
void MainWindow::OnGrayToggled(bool on) {
  output_->SetDullGray(on);
  std::string error;
  SaveSetting(settings_.PutFlag(settings::kOutputGray, on, &error), error);
}

void MainWindow::OnUseWordToggled(bool on) {
  output_->SetUseWord(on);
  std::string error;
  SaveSetting(settings_.PutFlag(settings::kOutputWinWord, on, &error), error);
}

// Takes the result of a write that has already been made, and stays silent on success.
void MainWindow::SaveSetting(bool written, const std::string& error) {
  if (!written) ShowMessage(Message{error, MessageIcon::Exclamation});
}

}  // namespace vexilo::desktop
