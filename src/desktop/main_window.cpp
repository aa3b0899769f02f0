// The main window's life: start-up and shut-down, the three states (empty, running,
// finished) and what the window shows in each.
#include "desktop/main_window.h"

#include "browse/browsing_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <initializer_list>

#include "browse/browsing_windows.h"
#include "desktop/command_line.h"
#include "desktop/main_window_rules.h"
#include "desktop/progress_gauge.h"
#include "dialogs/list_options_dialogs.h"
#include "engine/analysis_driver.h"
#include "persist/analysis_file_reader.h"
#include "settings/code_page_setting.h"
#include "settings/settings.h"
#include "widgets/engine_text.h"
#include "widgets/engine_text_list_model.h"
#include "widgets/help_key.h"
#include "widgets/help_window.h"
#include "widgets/message_box.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {
namespace {

// Notices of one run shown in its closing message; the rest are counted.
constexpr std::size_t kNoticesShown = 12;

}  // namespace

// The window is itself the host of its analysis and of the report output. The printer and launcher
// are made before the output, which is built from both, and the controls before anything connects
// to them or fills them.
MainWindow::MainWindow(const platform::HostFiles& files, settings::SettingsFile& settings,
                       const PrinterChoice& printer, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::CustomizeWindowHint),
      settings_(settings),
      analysis_(*this, files) {
  setObjectName(QStringLiteral("VexiloMain"));
  printer_ = std::make_unique<dialogs::QtPrinter>(*this, printer.pdfDirectory, printer.target);
  launcher_ = std::make_unique<platform::ProgramLauncher>(files.environment().searchPath);
  // Yield is called while the launcher waits for a program.
  launcher_->SetWhileWaiting([this] { Yield(); });
  output_ = std::make_unique<report::ReportOutput>(*this, files, displays_, *printer_, *launcher_);
  output_->SetBusyHandler(
      [](bool busy) { busy ? widgets::BusyCursor() : widgets::NormalCursor(); });
  output_->SetDestinationChangedHandler(
      [this](report::OutputDestination d) { OnDestinationChangedByEngine(d); });
  // The three dialogs are children of the window, so Qt deletes them with it.
  fileListOptions_ = new dialogs::FileListOptionsDialog(this);
  procListOptions_ = new dialogs::ProcedureListOptionsDialog(this);
  varsOptions_ = new dialogs::VariablesOptionsDialog(this);
  // The casts give the list one element type; the three pointers differ in type, and the loop
  // could not deduce it otherwise.
  for (dialogs::ListOptionsDialogBase* dialog :
       {static_cast<dialogs::ListOptionsDialogBase*>(fileListOptions_),
        static_cast<dialogs::ListOptionsDialogBase*>(procListOptions_),
        static_cast<dialogs::ListOptionsDialogBase*>(varsOptions_)})
    widgets::SetHelpTopic(dialog, dialog->helpTopic());
  widgets::InstallHelpKey();

  BuildControls();
  BuildMenus();
  ConnectControls();
  elapsedTimer_ = new QTimer(this);
  elapsedTimer_->setObjectName(QStringLiteral("ElapsedTimer"));
  connect(elapsedTimer_, &QTimer::timeout, this, &MainWindow::UpdateElapsedTime);
  // A window registered or removed changes which buttons may be enabled.
  connect(&navigator_, &browse::Navigator::kindsChanged, this, &MainWindow::UpdateBrowseButtons);
  SetDefaultIcon();
  // Clears lists and sets labels, so it has to follow BuildControls.
  EnterEmptyState();
  SetWindowTitle();

  // The context is filled before the browsing windows are registered with it. Registration also
  // comes after kindsChanged is connected, so the buttons follow what it adds.
  browseContext_.analysis = &analysis_;
  browseContext_.settings = &settings_;
  browseContext_.runReport = [this](const browse::ReportJob& job) { RunReportJob(job); };
  browseContext_.mainWindow = this;
  browse::RegisterBrowsingWindows(navigator_, browseContext_);
}

MainWindow::~MainWindow() = default;

// Applies the stored settings first, then the command line, and lays out and shows the window
// last. Opening the project is left to OpenStartProject.
void MainWindow::StartUp(const CommandLine& commandLine) {
  // The settings the window shows.
  const bool gray = settings_.GetFlag(settings::kOutputGray);
  mOutputGray_->setChecked(gray);
  output_->SetDullGray(gray);
  const bool useWord = settings_.GetFlag(settings::kOutputWinWord);
  mOutputUseWord_->setChecked(useWord);
  output_->SetUseWord(useWord);
  // The stored choice is used directly as an index into the menu entries, so it must stay within
  // their number.
  dblClickMode_ = settings_.GetChoice(settings::kOptionsDblClick);
  mOptionsDblClick_[dblClickMode_]->setChecked(true);
  widgets::SetSourceCodePage(settings::GetSourceCodePage(settings_));

  mView_->menuAction()->setVisible(false);
  mReport_->menuAction()->setVisible(false);
  // Destination 0 is the starting choice; a command line that selects the debug window overrides
  // it below.
  SelectOutputDestination(0);
  if (commandLine.showDebugWindow) {
    // Entry 4 is the debug destination in both arrays. With showDebugWindow alone it becomes
    // visible while destination 0 stays selected.
    outputType_[4]->setVisible(true);
    mOutputSwitch_[4]->setVisible(true);
  }
  if (commandLine.selectDebugWindow) {
    outputType_[4]->setChecked(true);
    SelectOutputDestination(4);
  }
  startProjectPath_ = commandLine.projectPath;

  // Tab stops in dialog units: the procedure list one stop, the file list three.
  widgets::SetTabStops(procList_, {100});
  widgets::SetTabStops(fileList_, {70, 140, 170});
  // Applies the style and its font before the list is measured. The size is then settled before
  // centring, which depends on it.
  ensurePolished();
  FitFileListToItsLines();
  adjustSize();
  const bool fitted = FitToScreen();
  widgets::CenterOnScreen(this);
  if (fitted) KeepOnScreen();
  SetWindowTitle();
  show();
}

void MainWindow::OpenStartProject() {
  OpenProjectFile(startProjectPath_);
}

// Closes the other visible top-level windows, the last in Qt's list first. This window is skipped
// because closeEvent calls here while it is already closing.
void MainWindow::ShutDown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (*it != this && (*it)->isVisible()) (*it)->close();
  // Released after the windows are closed, since the browsing windows were registered with a
  // context that points to this analysis.
  analysis_.ReleaseLookupTables();
  widgets::CloseHelp();
}

// The window still handles events during a run, so a second open can be asked for then; it is
// turned down and the running analysis is left alone.
OpenResult MainWindow::OpenProjectFile(const std::string& path) {
  if (analysis_.AnalysisRunning) return OpenResult::NotOpened;
  return OpenProject(analysis_, path, persist::OpenSavedAnalysis);
}

void MainWindow::SetWindowTitle() {
  setWindowTitle(widgets::FromHostPath(WindowTitle(analysis_.ProjectPath, analysis_.files())));
}

void MainWindow::EnterEmptyState() {
  fileList_->clear();
  procRows_->Clear();
  fileRows_.clear();
  // Both flags are cleared before UpdateBrowseButtons reads them, which disables all four buttons.
  fileButtonWanted_ = procButtonsWanted_ = false;
  UpdateBrowseButtons();
  phaseNr_->setText(QStringLiteral("0/2"));
  stopButton_->setVisible(false);
}

// A button needs two things: a state of the window that wants it and a registered window of its
// kind. The three procedure buttons share one flag, so they differ only by what is registered.
void MainWindow::UpdateBrowseButtons() {
  using browse::WindowKind;
  showFileDet_->setEnabled(fileButtonWanted_ && navigator_.Has(WindowKind::FileDetails));
  showProcDet_->setEnabled(procButtonsWanted_ && navigator_.Has(WindowKind::ProcedureDetails));
  showIdentDet_->setEnabled(procButtonsWanted_ && navigator_.Has(WindowKind::VariableList));
  showHypertext_->setEnabled(procButtonsWanted_ && navigator_.Has(WindowKind::Hypertext));
}

// Outside a run a timer tick changes nothing, and the last time shown stays.
void MainWindow::UpdateElapsedTime() {
  if (analysis_.AnalysisRunning) ShowElapsedTime();
}

void MainWindow::ShowElapsedTime() {
  // An invalid clock has not been started, so the label is left as it is. Milliseconds are cut to
  // whole seconds: 61900 gives 61.
  if (runClock_.isValid())
    timeLabel_->setText(QString::fromLatin1(FormatElapsed(runClock_.elapsed() / 1000)));
}

// Serves both a completed and a stopped run. The time is shown once more at the start, so that the
// label has the end of the run and not the last tick. Clearing AnalysisRunning lets
// OpenProjectFile and closeEvent go ahead again.
void MainWindow::FinishAnalysisDisplay(bool completed) {
  ShowElapsedTime();
  analysis_.AnalysisRunning = false;
  mFileOpen_->setEnabled(true);
  stopButton_->setVisible(false);
  elapsedTimer_->stop();
  fileListOptions_->RestoreAfterRun(completed);
  procListOptions_->RestoreAfterRun(completed);
  mReportListProcedures_->setEnabled(true);
  gauge_->ShowStatus(completed ? QStringLiteral("Ready!") : QStringLiteral("User Break"));
}

// With 15 notices waiting, the first 12 are listed and the text ends with "(3 more)". With none,
// no message appears.
void MainWindow::ShowPendingNotices() {
  if (pendingNotices_.empty()) return;
  std::string text;
  for (std::size_t i = 0; i < pendingNotices_.size() && i < kNoticesShown; ++i)
    text += pendingNotices_[i] + "\n";
  if (pendingNotices_.size() > kNoticesShown)
    text += "(" + std::to_string(pendingNotices_.size() - kNoticesShown) + " more)\n";
  // Cleared before the message is shown, so a call made while it is open does not repeat these
  // notices.
  pendingNotices_.clear();
  ShowMessage(Message{text, MessageIcon::Exclamation});
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (analysis_.AnalysisRunning) {
    // The run is inside this event's caller; it stops at its next test and the window
    // closes when the run has ended.
    stopRequested_ = true;
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  // Reached only when no run is going on, so the lookup tables are not released under a working
  // analysis.
  ShutDown();
  event->accept();
}

// Key presses reach the list itself, but Qt's item views get mouse events through their viewport,
// so each is compared with a different object. A handler's result decides whether the event goes
// on to the list: true stops it there.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{fileList_, procList_}) {
    if (watched == list && event->type() == QEvent::KeyPress)
      return HandleListKey(list, static_cast<QKeyEvent*>(event));
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease)
      return HandleListMouseUp(list, static_cast<QMouseEvent*>(event));
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace vexilo::desktop
