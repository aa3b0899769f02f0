// The procedure details window on real tables: browsing to a caller and back through the
// history, the caption and figure rules of each kind of procedure, the window before phase 2
// and after a run, a source file that cannot be read, and the window as the main window's
// navigator opens it.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "browse/browsing_windows.h"
#include "browse/list_routines.h"
#include "browse/procedure_details_window.h"
#include "dialogs/display_window.h"
#include "support/browsing_project.h"
#include "support/main_window_fixture.h"
#include "support/recording_host.h"
#include "support/temp_project.h"
#include "support/widget_test.h"

namespace vexilo::browse {
namespace {

using testing::Child;
using testing::Rows;

// The demo (or another project) with the program's browsing windows over it.
class Browsing : public testing::BrowsingProject {
 public:
  explicit Browsing(const std::string& project = testing::kDemoProject,
                    RunDepth depth = RunDepth::Complete)
      : BrowsingProject(project, depth) {}

  // The one procedure details window; null while there is none.
  ProcedureDetailsWindow* window() const {
    const std::vector<BrowseWindow*> windows = navigator.Windows();
    return windows.size() == 1 ? qobject_cast<ProcedureDetailsWindow*>(windows[0]) : nullptr;
  }
  ProcedureDetailsWindow* Show(const std::string& name) {
    navigator.ShowProcedure(Proc(name));
    return window();
  }
};

QString Text(QWidget* window, const char* label) {
  return Child<QLabel>(window, label)->text();
}

QListWidget* List(QWidget* window, const char* name) {
  return Child<QListWidget>(window, name);
}

// The history's names, top first.
QStringList HistoryNames(QWidget* window) {
  QStringList names;
  for (const QString& row : Rows(List(window, "HistoryList"))) names << row.section('\t', 0, 0);
  return names;
}

int RowOf(QListWidget* list, const QString& name) {
  const QStringList rows = Rows(list);
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].section('\t', 0, 0) == name) return i;
  return -1;
}

bool IsGrey(QListWidget* list) {
  return !list->isEnabled() && list->palette().color(QPalette::Base) ==
                                   QColor(kDisabledListGrey, kDisabledListGrey, kDisabledListGrey);
}

}  // namespace

class ProcedureDetailsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { widgets::ClearMessageRecord(); }

  // From FindCard to its caller and on to a procedure the caller calls; a history line
  // double-clicked is shown where it stands, one chosen with Enter goes on top, and the
  // procedure already on top is not pushed again. Every request reuses the one window.
  void browseToACallerAndBackThroughTheHistory() {
    Browsing b;
    QVERIFY(b.completed);
    for (const int32_t nothing : {0, -3}) b.navigator.ShowProcedure(nothing);
    QVERIFY(b.window() == nullptr);

    ProcedureDetailsWindow* w = b.Show("FindCard");
    QVERIFY(w != nullptr && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Function: FindCard"));
    QListWidget* calledBy = List(w, "CalledByList");
    QCOMPARE(Rows(calledBy), QStringList{"mnuEditFindNext_Click\tSub\tMAINFORM.FRM"});
    testing::DoubleClickRow(calledBy, 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Event: mnuEditFindNext_Click"));
    QCOMPARE(Rows(List(w, "CallsList")),
             (QStringList{"FindCard\tFunction\tADDRBOOK.BAS", "Warn\tSub\tADDRBOOK.BAS",
                          "NewCardWindow\tSub\t"}));
    QListWidget* calls = List(w, "CallsList");
    testing::ClickRow(calls, RowOf(calls, "NewCardWindow"));
    QTest::keyClick(calls, Qt::Key_Return);
    QCOMPARE(w->currentProc(), b.Proc("NewCardWindow"));
    QCOMPARE(HistoryNames(w), (QStringList{"NewCardWindow", "mnuEditFindNext_Click", "FindCard"}));
    QCOMPARE(Rows(List(w, "HistoryList"))[0], QStringLiteral("NewCardWindow\tMAINFORM.FRM"));

    QListWidget* history = List(w, "HistoryList");
    testing::DoubleClickRow(history, 2);
    QCOMPARE(w->currentProc(), b.Proc("FindCard"));
    QCOMPARE(HistoryNames(w), (QStringList{"NewCardWindow", "mnuEditFindNext_Click", "FindCard"}));
    testing::ClickRow(history, 1);
    QTest::keyClick(history, Qt::Key_Return);
    QCOMPARE(w->currentProc(), b.Proc("mnuEditFindNext_Click"));
    QCOMPARE(HistoryNames(w), (QStringList{"mnuEditFindNext_Click", "NewCardWindow",
                                           "mnuEditFindNext_Click", "FindCard"}));
    // Already on top: nothing is pushed, by Enter or by another request.
    testing::ClickRow(history, 0);
    QTest::keyClick(history, Qt::Key_Return);
    b.navigator.ShowProcedure(b.Proc("mnuEditFindNext_Click"));
    QCOMPARE(history->count(), 4);
    QCOMPARE(b.navigator.Windows().size(), std::size_t{1});
    QVERIFY(b.host.messages.empty());
  }

  void kindsOfProcedure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("declaration");  // empty: the declaration line is hidden
    QTest::addColumn<QString>("dead");
    QTest::addColumn<QString>("complexity");
    QTest::addColumn<QString>("codeLines");
    QTest::addColumn<QString>("firstCall");  // empty: no callee
    QTest::addColumn<bool>("callsEnabled");
    const auto row = [](const char* name, const char* caption, const char* file,
                        const char* declaration, const char* dead, const char* complexity,
                        const char* codeLines, const char* firstCall, bool callsEnabled) {
      QTest::newRow(name) << name << caption << file << declaration << dead << complexity
                          << codeLines << firstCall << callsEnabled;
    };
    row("(declarations of form frmMain)", "(declarations of form frmMain)", "MAINFORM.FRM", "",
        "N/A (declarations)", "0", "11", "", true);
    row("cmdTool_Click", "Event: cmdTool_Click", "MAINFORM.FRM",
        "Sub cmdTool_Click (Index As Integer)", "No", "4", "12", "mnuFileNew_Click\tSub\t", true);
    row("OpenBook", "Function: OpenBook", "MAINFORM.FRM",
        "Function OpenBook (ByVal FileName As String) As Integer", "No", "3", "10",
        "LoadCards\tFunction\tFILEIO.BAS", true);
    row("ShowCardCount", "Sub: ShowCardCount", "MAINFORM.FRM", "Sub ShowCardCount ()", "Yes", "1",
        "4", "", true);
    row("GetTickCount", "DLL Function: GetTickCount", "USER", "", "No", "N/A", "N/A",
        "DLL procedures cannot be analyzed", false);
    row("MessageBeep", "DLL Sub: MessageBeep", "USER", "", "No", "N/A", "N/A",
        "DLL procedures cannot be analyzed", false);
  }

  // The caption, the facts and the calls list of each kind; a DLL procedure has no
  // declaration line, no figures of its own, and no hypertext even with a hypertext window.
  void kindsOfProcedure() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    QFETCH(QString, declaration);
    QFETCH(QString, dead);
    QFETCH(QString, complexity);
    QFETCH(QString, codeLines);
    QFETCH(QString, firstCall);
    QFETCH(bool, callsEnabled);
    Browsing b;
    testing::RecordingWindows hypertext(b.navigator, {WindowKind::Hypertext});
    ProcedureDetailsWindow* w = b.Show(name.toStdString());
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(Text(w, "ProcName"), name);
    QCOMPARE(Child<QPushButton>(w, "Filename")->text(), file);
    QCOMPARE(Child<QLabel>(w, "DeclarationLabel")->isVisibleTo(w), !declaration.isEmpty());
    QCOMPARE(Text(w, "Declaration"), declaration);
    QCOMPARE(Text(w, "Dead"), dead);
    QCOMPARE(Text(w, "Complexity"), complexity);
    QCOMPARE(Text(w, "CodeLines"), codeLines);
    QListWidget* calls = List(w, "CallsList");
    QCOMPARE(calls->isEnabled(), callsEnabled);
    QCOMPARE(Rows(calls).value(0), firstCall);
    QVERIFY(List(w, "CalledByList")->isEnabled());
    const bool dll = caption.startsWith(QStringLiteral("DLL "));
    QCOMPARE(IsGrey(calls), dll);
    emit Child<QMenu>(w, "mView")->aboutToShow();
    QCOMPARE(Child<QAction>(w, "mViewHypertext")->isEnabled(), !dll);
    if (!dll) {
      Child<QAction>(w, "mViewHypertext")->trigger();
      QCOMPARE(hypertext.shown.size(), std::size_t{1});
      QCOMPARE(hypertext.shown[0].request.procIdx, w->currentProc());
      QCOMPARE(hypertext.shown[0].request.fileIdx, b.a.Procs[w->currentProc()].FileIdx);
    }
    QVERIFY(b.host.messages.empty());
  }

  // After phase 1 the figures wait and the lists are greyed with their note; the run that
  // completes the analysis refreshes the window. Without a hypertext window the hypertext
  // commands stay disabled.
  void beforePhaseTwoAndAfterTheRun() {
    Browsing b(testing::kDemoProject, RunDepth::PhaseOne);
    QVERIFY(b.completed);
    QCOMPARE(b.a.AnalysisPhase, 1);
    b.navigator.Unregister(WindowKind::Hypertext);
    ProcedureDetailsWindow* w = b.Show("cmdTool_Click");
    QCOMPARE(Text(w, "Dead"), QStringLiteral("Wait..."));
    QCOMPARE(Text(w, "Complexity"), QStringLiteral("Wait..."));
    QCOMPARE(Text(w, "Declaration"), QStringLiteral("Sub cmdTool_Click (Index As Integer)"));
    for (const char* name : {"CallsList", "CalledByList"}) {
      QVERIFY2(IsGrey(List(w, name)), name);
      QCOMPARE(Rows(List(w, name)), QStringList{"Not analyzed yet"});
    }
    QVERIFY(!Child<QPushButton>(w, "ShowHypertext")->isEnabled());
    QVERIFY(!Child<QAction>(w, "mViewHypertext")->isEnabled());

    b.navigator.RunStarted();
    QCOMPARE(OpenProject(b.a, testing::kDemoProject, nullptr), OpenResult::Completed);
    b.navigator.RunFinished(true);
    QCOMPARE(Text(w, "Dead"), QStringLiteral("No"));
    QCOMPARE(Text(w, "Complexity"), QStringLiteral("4"));
    QVERIFY(List(w, "CallsList")->isEnabled());
    QCOMPARE(List(w, "CallsList")->count(), 4);
    QCOMPARE(List(w, "HistoryList")->count(), 1);
  }

  // The declaration line's file is gone: its message, and everything else still filled.
  void anUnreadableSourceFile() {
    testing::TempProject project;
    project.Write("MOD.BAS", "Sub Caller ()\n  Target\nEnd Sub\nSub Target ()\nEnd Sub\n");
    Browsing b(project.Write("P.MAK", "MOD.BAS\n"));
    QVERIFY(b.completed);
    std::filesystem::remove(project.Path("MOD.BAS"));
    ProcedureDetailsWindow* w = b.Show("Target");
    QCOMPARE(b.host.messages.size(), std::size_t{1});
    QCOMPARE(b.host.messages[0].title, std::string("Cannot read file MOD.BAS"));
    QCOMPARE(b.host.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(!b.host.messages[0].text.empty());
    QVERIFY(Text(w, "Declaration").isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Sub: Target"));
    QCOMPARE(Text(w, "Dead"), QStringLiteral("Yes"));
    QCOMPARE(Text(w, "CodeLines"), QStringLiteral("1"));
    QCOMPARE(Rows(List(w, "CalledByList")), QStringList{"Caller\tSub\t"});
    QCOMPARE(HistoryNames(w), QStringList{"Target"});
  }

  // The main window's Procedure Details button opens the window for the selected procedure;
  // its file button, its Report and its Find procedure entry go where they should, and Close
  // ends it.
  void theMainWindowOpensItForTheSelectedProcedure() {
    testing::WindowUnderTest under;
    under.Start({testing::kDemoProject});
    desktop::MainWindow& main = under.window();
    QListView* procs = Child<QListView>(&main, "ProcList");
    int row = 0;
    while (row < testing::RowCount(procs) &&
           !testing::RowText(procs, row).contains(QStringLiteral("FindCard")))
      ++row;
    testing::ClickRow(procs, row);
    Child<QPushButton>(&main, "ShowProcDet")->click();
    const std::vector<BrowseWindow*> windows = main.navigator().Windows();
    QCOMPARE(windows.size(), std::size_t{1});
    auto* w = qobject_cast<ProcedureDetailsWindow*>(windows[0]);
    QVERIFY(w != nullptr && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Function: FindCard"));
    QCOMPARE(w->currentProc(), main.SelectedProc());

    Child<QPushButton>(w, "Report")->click();
    dialogs::DisplayWindow* display = main.displayWindows().Existing(1);
    QVERIFY(display != nullptr);
    QVERIFY(display->textBox()->toPlainText().contains(QStringLiteral("FindCard")));

    {
      testing::RecordingWindows fileDetails(main.navigator(), {WindowKind::FileDetails});
      Child<QPushButton>(w, "Filename")->click();
      QCOMPARE(fileDetails.shown.size(), std::size_t{1});
      QCOMPARE(fileDetails.shown[0].request.fileIdx,
               main.analysis().Procs[w->currentProc()].FileIdx);
    }

    testing::ModalWatch find([](QWidget* dialog) {
      QTest::keyClicks(Child<QLineEdit>(dialog, "Text"), QStringLiteral("confirm"));
      Child<QPushButton>(dialog, "Find")->click();
      Child<QPushButton>(dialog, "ShowIt")->click();
    });
    Child<QAction>(w, "mFindProcedure")->trigger();
    QCOMPARE(find.acted(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Function: Confirm"));
    QCOMPARE(HistoryNames(w), (QStringList{"Confirm", "FindCard"}));

    const QPointer<ProcedureDetailsWindow> guard(w);
    Child<QPushButton>(w, "Cancel")->click();
    QTRY_VERIFY(guard.isNull());
    QVERIFY(main.navigator().Windows().empty());
    QVERIFY(widgets::ShownMessages().empty());
  }
};

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::ProcedureDetailsWindowTest)
#include "procedure_details_window_test.moc"
