// The main window: the project's file and procedure lists, its title and icon, the counters,
// the progress of a run with its Stop button, the report destination, and the menus that
// reach every command. It is the engine's host while a run goes on.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browse/browse_context.h"
#include "browse/navigator.h"
#include "dialogs/display_window.h"
#include "dialogs/printer_output.h"
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/host.h"
#include "platform/program_launcher.h"
#include "report/report_output.h"
#include "report/report_result.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QAbstractItemView;
class QLabel;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vexilo::dialogs {
class FileListOptionsDialog;
class ProcedureListOptionsDialog;
class VariablesOptionsDialog;
}  // namespace vexilo::dialogs

namespace vexilo::settings {
class SettingsFile;
}

namespace vexilo::widgets {
class EngineTextListModel;
}

namespace vexilo::desktop {

class ProgressGauge;
struct CommandLine;

// Where printed reports go: the default printer (a PDF file without one), or always a PDF
// file in pdfDirectory (empty: the documents folder).
struct PrinterChoice {
  dialogs::QtPrinter::Target target = dialogs::QtPrinter::Target::DefaultPrinter;
  QString pdfDirectory;
};

// How a double-click, Enter or a command shows the selection: in its details window, as a
// report, or as the Options menu's double-click entry says.
enum class ShowMode { DetailsWindow, Report, AsOptionsSay };

class MainWindow : public QMainWindow, public EngineHost {
  Q_OBJECT

 public:
  // files and settings must outlive the window.
  MainWindow(const platform::HostFiles& files, settings::SettingsFile& settings,
             const PrinterChoice& printer = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  Analysis& analysis() { return analysis_; }
  report::ReportOutput& output() { return *output_; }
  dialogs::DisplayWindows& displayWindows() { return displays_; }
  dialogs::QtPrinter& printer() { return *printer_; }
  // Where the browsing windows and tools register; the commands that open them go through it.
  browse::Navigator& navigator() { return navigator_; }

  // Start-up after the window is made: the settings it shows, the command line's switches,
  // centring, the title; then shows the window. The project is opened by OpenStartProject.
  void StartUp(const CommandLine& commandLine);
  // Opens the command line's project, or asks for one when it named none.
  void OpenStartProject();
  // Closes every other window, releases the lookup tables and closes help.
  void ShutDown();

  // Runs a report to the report destination; a refused one shows its message.
  void RunReportJob(const browse::ReportJob& job) { RunReport(job, false); }
  const browse::BrowseContext& browseContext() const { return browseContext_; }

  // The project-opening routine: an empty path shows the "Open Project" dialog.
  OpenResult OpenProjectFile(const std::string& path);

  // Shared routines of the window.
  void ShowSelectedFile(ShowMode mode);
  void ShowSelectedProcedure(ShowMode mode);
  void ShowSelectedHypertext();
  void FindAndSelectProcedure();
  void SelectOutputDestination(int index);
  void SetWindowTitle();
  void FinishAnalysisDisplay(bool completed);

  // The file selected in the file list (its Files index), 0 for none; the selected
  // procedure (its Procs index), 0 for none.
  int32_t SelectedFile() const;
  int32_t SelectedProc() const;
  // The line of the file list whose item data is fileIdx.
  void SelectFileLine(int32_t fileIdx);

  // EngineHost.
  MessageAnswer ShowMessage(const Message& message) override;
  void ShowNotice(const std::string& text) override;
  void FileListed(int fileIdx) override;
  void FileUnlisted(int fileIdx) override;
  void FileKindKnown(int fileIdx, bool binary) override;
  void BinaryFileFound() override;
  void SetCounter(Counter counter, long long value) override;
  void ResetCounters() override;
  void SetProjectTitle(const std::string& title) override;
  void ProjectClosed() override;
  void ProcsListed() override;
  void SetBusy(bool busy) override;
  std::string AskProjectFile(const FileDialogRequest& request) override;
  void BeginRun() override;
  void ShowProjectPath(const std::string& path) override;
  void ProjectFileRead() override;
  void ShowProjectIcon(int formFileIdx) override;
  void PhaseOneCompleted() override;
  void FinishRun(RunEnd end) override;
  void SetPhaseText(const std::string& text) override;
  void SetProgress(long long done, long long total) override;
  bool StopRequested() override { return stopRequested_; }
  void Yield() override;
  void YieldWhileWaiting() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building (main_window_layout.cpp, main_window_menus.cpp).
  void BuildControls();
  QWidget* BuildDestinationFrame();
  QWidget* BuildCounters();
  // The file list widens when its widest line would reach under the scroll bar.
  void FitFileListToItsLines();
  // On a screen too small for the window its contents scroll; true when it had to be cut.
  bool FitToScreen();
  void KeepOnScreen();
  QMargins FrameMargins() const;
  void BuildMenus();
  void BuildFileMenu();
  void BuildViewMenu();
  void BuildReportMenu();
  void BuildOutputMenu(QMenu* report);
  void BuildOptionsAndHelpMenus();
  void ConnectControls();

  // The menus' enabled rules when they open.
  void OnFileMenuShown();
  // File > Export > HTML site.
  void ExportHtml();
  void OnViewMenuShown();
  void OnReportMenuShown();
  void OnOutputMenuShown();
  void OnOutputSwitch(int index);
  void OnDoubleClickOption(int index);
  // Options > "Source code page...": stores the choice and shows the sources' texts anew.
  void OnSourceCodePage();
  void OnGrayToggled(bool on);
  void OnUseWordToggled(bool on);
  void SaveSetting(bool written, const std::string& error);

  // List events (main_window_lists.cpp).
  void OnFileListClick();
  void OnProcListClick();
  bool HandleListKey(QAbstractItemView* list, QKeyEvent* key);
  bool HandleListMouseUp(QAbstractItemView* list, QMouseEvent* mouse);
  // Makes row `row` of the procedure list current and its one selection.
  void SetCurrentProcRow(int row);
  int ProcRowCount() const;
  void ShowFileHypertextFromKey();
  // The lists' lines and the project title decoded again from their source bytes.
  void RefreshSourceTexts();
  // The mode a double-click or Enter has, as the Options menu's double-click entry says.
  ShowMode ResolveShowMode(ShowMode mode) const;

  // Reports (main_window_reports.cpp).
  void RunReport(const std::function<report::ReportResult(report::ReportWriter&)>& write,
                 bool beepWithoutSelection);
  void ReportFileDetails();
  void ReportProcedureDetails();
  void ReportProcedureTree(browse::CallTreeScope scope);
  void ReportFileTree();
  void ListFiles();
  void ListProcedures();
  void ListVariables();
  void ReportLocalDefinitions();
  void ReportProblems();
  void ReportSummary();
  void OnDestinationChangedByEngine(report::OutputDestination destination);
  void OnOutputTypeClicked(int index);
  void OnDisplayNumberClicked(int number);
  void SaveAnalysis();
  // The exports (main_window_exports.cpp).
  void ExportSarif();
  void ExportGraph();

  // State of the controls (main_window.cpp).
  void EnterEmptyState();
  void UpdateBrowseButtons();
  // The timer's tick shows the elapsed time while a run goes on; the run's end shows it
  // once more.
  void UpdateElapsedTime();
  void ShowElapsedTime();
  void ShowPendingNotices();
  // Shows the counter values a run has set since events were last processed.
  void FlushCounters();
  void SetDefaultIcon();

  settings::SettingsFile& settings_;
  browse::Navigator navigator_;
  browse::BrowseContext browseContext_;

  dialogs::DisplayWindows displays_;
  std::unique_ptr<dialogs::QtPrinter> printer_;
  std::unique_ptr<platform::ProgramLauncher> launcher_;
  std::unique_ptr<report::ReportOutput> output_;
  dialogs::FileListOptionsDialog* fileListOptions_ = nullptr;
  dialogs::ProcedureListOptionsDialog* procListOptions_ = nullptr;
  dialogs::VariablesOptionsDialog* varsOptions_ = nullptr;

  // Controls, named as the object names say.
  QListWidget* fileList_ = nullptr;
  QListView* procList_ = nullptr;
  // The procedure rows as the engine wrote them, decoded as the view shows them: tens of
  // thousands of list items took most of the time a big project's run spent in the window.
  widgets::EngineTextListModel* procRows_ = nullptr;
  QPushButton* showFileDet_ = nullptr;
  QPushButton* showProcDet_ = nullptr;
  QPushButton* showIdentDet_ = nullptr;
  QPushButton* showHypertext_ = nullptr;
  QLabel* projectIcon_ = nullptr;
  QLabel* projectTitle_ = nullptr;
  std::array<QRadioButton*, 5> outputType_{};
  std::array<QRadioButton*, 3> displayNr_{};
  QButtonGroup* outputGroup_ = nullptr;
  QButtonGroup* displayGroup_ = nullptr;
  std::array<QLabel*, 8> counters_{};  // by Counter
  // While a run goes on, counter values wait here for the next time events are processed:
  // nothing is painted before then, and a run sets a counter thousands of times.
  std::array<std::optional<long long>, 8> pendingCounters_{};
  QLabel* binaryFilesLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* phaseNr_ = nullptr;
  ProgressGauge* gauge_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QTimer* elapsedTimer_ = nullptr;

  // Menus and their entries.
  QMenu* mView_ = nullptr;
  QMenu* mReport_ = nullptr;
  QMenu* mOutput_ = nullptr;
  QAction* mFileOpen_ = nullptr;
  QAction* mFileSaveAnalysis_ = nullptr;
  QAction* mFileConstants_ = nullptr;
  QAction* mFileArchive_ = nullptr;
  QAction* mFileExportHtml_ = nullptr;
  QAction* mFileExportSarif_ = nullptr;
  QAction* mFileExportGraph_ = nullptr;
  QAction* mViewFind_ = nullptr;
  QAction* mViewFile_ = nullptr;
  QAction* mViewProcedure_ = nullptr;
  QAction* mViewIdents_ = nullptr;
  QAction* mViewFileTree_ = nullptr;
  QAction* mViewCallTree_ = nullptr;
  QAction* mViewHypertext_ = nullptr;
  QAction* mViewGraph_ = nullptr;
  QAction* mReportProcedure_ = nullptr;
  QAction* mReportFileTree_ = nullptr;
  QAction* mReportProcTree_ = nullptr;
  QAction* mReportListProcedures_ = nullptr;
  QAction* mReportListVars_ = nullptr;
  QAction* mReportProject_ = nullptr;
  std::array<QAction*, 5> mOutputSwitch_{};
  QAction* mOutputGray_ = nullptr;
  QAction* mOutputUseWord_ = nullptr;
  std::array<QAction*, 2> mOptionsDblClick_{};
  QAction* mOptionsCodePage_ = nullptr;

  // Wanted enabled states of the four buttons by the run's progress; shown enabled only when
  // the navigator has a window of their kind.
  bool fileButtonWanted_ = false;
  bool procButtonsWanted_ = false;

  QHash<int, QListWidgetItem*> fileRows_;
  bool stopRequested_ = false;
  bool closeAfterRun_ = false;
  // Set while a cancelled file choice goes back to the previous destination.
  bool retryingDestination_ = false;
  int dblClickMode_ = 1;
  std::string projectTitleBytes_;  // as the project file holds it
  QElapsedTimer runClock_;
  QElapsedTimer yieldClock_;
  unsigned yieldCalls_ = 0;
  std::vector<std::string> pendingNotices_;
  std::string startProjectPath_;
  // Last: the analysis resets the counters while it is made, so the controls' pointers
  // must be set (to null) before.
  Analysis analysis_;
};

}  // namespace vexilo::desktop
