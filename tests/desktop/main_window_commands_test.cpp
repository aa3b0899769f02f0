// The main window's commands as a user drives them: the report destination and its file
// choice, reports to the display, a file and the printer, the double-click option, the two
// lists' mouse and key shortcuts, the Report menu's enabled rules, Find procedure and the dull
// grey display.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <tuple>

#include "browse/browse_window.h"
#include "dialogs/output_format_dialog.h"
#include "report/display_sink.h"
#include "report/report_buffer.h"
#include "settings/settings.h"
#include "support/main_window_fixture.h"
#include "support/temp_project.h"
#include "support/widget_test.h"

namespace vexilo::desktop {
namespace {

// Drives a real main window with clicks, keys and menu actions, then reads the result from the
// output object, the settings file, the display windows and the recorded messages. Dialogs take
// their answers from queues that must be filled before the action that asks. RecordingWindows
// stand in for browsing windows and keep the requests the navigator hands them, while a ModalWatch
// reports dialogs no test expected. Many tests start from DemoWindow, which opens and analyses the
// demo project first. Where a menu's state matters, aboutToShow is emitted before it is read.
const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

using report::OutputDestination;

QAction* Action(MainWindow& w, const QString& name) {
  return testing::Child<QAction>(&w, name);
}

QListWidget* FileList(MainWindow& w) {
  return testing::Child<QListWidget>(&w, QStringLiteral("FileList"));
}

QListView* ProcList(MainWindow& w) {
  return testing::Child<QListView>(&w, QStringLiteral("ProcList"));
}

// The index is also the OutputDestination value: 0 Display, 1 Printer, 2 File, 3 Editor, 4 Debug.
// The tests rely on this when they compare a destination cast to int with a button number.
QRadioButton* OutputType(MainWindow& w, int index) {
  return testing::Child<QRadioButton>(&w, QStringLiteral("OutputType%1").arg(index));
}

// The file list line of a file (its name with extension), -1 when there is none.
int FileRow(MainWindow& w, const QString& name) {
  // A file line has several columns parted by tabs. The text before the first tab is the name, so
  // the other columns do not affect the match.
  QListWidget* list = FileList(w);
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->text().section('\t', 0, 0) == name) return row;
  return -1;
}

// The procedure list line of a procedure, -1 when there is none.
int ProcRow(MainWindow& w, const QString& name) {
  // A procedure line begins with its file, as in "FILEIO.BAS", a tab and "(declarations)".
  // Everything after the first tab is compared, without surrounding blanks. The first match wins,
  // so a name used in several files gives the topmost row.
  QListView* grid = ProcList(w);
  for (int row = 0; row < testing::RowCount(grid); ++row)
    if (testing::RowText(grid, row).section('\t', 1).trimmed() == name) return row;
  return -1;
}

// A view can keep a current row that is no longer selected, for example after clearSelection().
// Both are therefore required, and an empty string means that nothing is selected.
QString SelectedText(const QAbstractItemView* list) {
  const QModelIndex current = list->currentIndex();
  return current.isValid() && list->selectionModel()->isSelected(current)
             ? current.data().toString()
             : QString();
}

void ClickRow(QAbstractItemView* list, int row, Qt::MouseButton button = Qt::LeftButton) {
  // Catches the -1 that FileRow and ProcRow give for a missing line. QVERIFY returns from this
  // helper and not from the calling test, which goes on with the failure recorded.
  QVERIFY(row >= 0);
  QTest::mouseClick(list->viewport(), button, Qt::NoModifier, testing::RowCentre(list, row));
}

// Press, release, double-click, release: QTest's double-click alone is not preceded by the
// press the view needs.
void DoubleClickRow(QAbstractItemView* list, int row) {
  QVERIFY(row >= 0);
  const QPoint at = testing::RowCentre(list, row);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The text display window n shows; empty when it has not been used.
QString DisplayText(MainWindow& w, int n) {
  dialogs::DisplayWindow* window = w.displayWindows().Existing(n);
  return window != nullptr ? window->textBox()->toPlainText() : QString();
}

// A file that cannot be opened gives an empty array, so a check for expected content fails without
// a separate test for the file.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the file on disk and not the settings object, so a test can tell that a choice has already
// been written.
QByteArray SettingsText(testing::WindowUnderTest& w) {
  return FileBytes(QString::fromStdString(w.settings().path()));
}

// Comparing the whole vector checks the number, order and wording of the messages in one step.
std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const Message& message : widgets::ShownMessages()) texts.push_back(message.text);
  return texts;
}

// The check marks of the Output menu as it opens: which of its five entries carry one.
QList<int> OutputChecks(MainWindow& w) {
  // Emitting aboutToShow takes the place of opening the menu, so that whatever is connected to it
  // has run before the marks are read.
  emit testing::Child<QMenu>(&w, QStringLiteral("mOutput"))->aboutToShow();
  QList<int> checked;
  for (int i = 0; i < 5; ++i)
    if (Action(w, QStringLiteral("mOutputSwitch%1").arg(i))->isChecked()) checked << i;
  return checked;
}

// All five buttons are collected, so a comparison with a one-element list also fails when two are
// checked or none is.
QList<int> CheckedOutputTypes(MainWindow& w) {
  QList<int> checked;
  for (int i = 0; i < 5; ++i)
    if (OutputType(w, i)->isChecked()) checked << i;
  return checked;
}

// Answers for the file-type dialog (-1 cancels) and the save-as dialog ("" cancels).
void QueueFileChoice(int type, const QString& fileName = {}) {
  dialogs::OutputFormatDialog::QueueAnswer(type < 0 ? std::nullopt : std::optional<int>(type));
  // A cancelled file type is not followed by a save-as dialog. A name queued for it would stay
  // behind and answer a later dialog.
  if (type >= 0) widgets::SaveAsDialog::QueueFileName(fileName);
}

// How many queued save-as answers are left untaken; empties the queue.
int UntakenFileNames() {
  // The probe goes in behind the answers still waiting, and asking until it comes back counts
  // them. With two left, the first two calls return those, the third returns the probe, and the
  // result is 2. Cancelling answers, which are empty names, are counted too.
  const QString probe = QStringLiteral("<probe>");
  widgets::SaveAsDialog::QueueFileName(probe);
  int left = 0;
  while (widgets::SaveAsDialog::Ask(nullptr, QString(), report::OutputFormat::Text) != probe)
    ++left;
  return left;
}

using testing::ModalWatch;

// The demo project opened and analysed in a shown window, the records emptied.
struct DemoWindow {
  // The member w is built before this body runs. Opening the project may leave messages behind, so
  // the record is cleared and a test sees those of its own actions.
  DemoWindow() {
    w.Start({kDemo});
    widgets::ClearMessageRecord();
  }
  MainWindow& window() { return w.window(); }

  // Held by value, so the window lives as long as the DemoWindow. Tests also reach the settings
  // and the PDF directory through it.
  testing::WindowUnderTest w;
};

// A module of `count` procedures that nothing calls, so the problem report lists them all.
std::string ManyProceduresProject(testing::TempProject& project, int count) {
  std::string module = "Option Explicit\n";
  for (int i = 1; i <= count; ++i) {
    // Adding 10000 and dropping the first digit pads the number to four digits: 7 becomes "10007"
    // and then "0007". This holds for counts up to 9999 and gives each name the same length.
    const std::string name = "Dead_Procedure_Number_" + std::to_string(10000 + i).substr(1);
    module += "Sub " + name + " ()\n    Beep\nEnd Sub\n\n";
  }
  project.Write("MANY.BAS", module);
  // The path of the project file is returned, ready to be passed to Start().
  return project.Write("MANY.MAK", "MANY.BAS\nTitle=\"Many\"\n");
}

// A browsing window that notes whether it was enabled at points of a run.
class RunWatchingWindow : public browse::BrowseWindow {
 public:
  explicit RunWatchingWindow(browse::Navigator& navigator)
      : BrowseWindow(navigator, widgets::HelpTopic::None) {}
  // Filled from outside: the test's dataChanged handler adds isEnabled() each time the file list
  // changes.
  std::vector<bool> enabledDuringRun;
  int refreshes = 0;

 protected:
  // Counts the calls instead of reading tables, so the test can tell one refresh at the end of a
  // run from none or several.
  void Refresh() override { ++refreshes; }
};

}  // namespace

// A slot whose name ends in _data supplies rows for the slot of the same name without it. QTest
// runs that slot once for each row, with init() before each run, so no row may depend on what an
// earlier one left in the window.
class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The queues are static and outlive the window. Answers left over from a failed test would
    // otherwise be taken by the next one.
    dialogs::OutputFormatDialog::ClearAnswers();
    widgets::SaveAsDialog::ClearFileNames();
  }

  // --- The report destination ---

  void outputChecksFollowTheDestination_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("viaMenu");
    // Stops at 3, because option 4 needs the debug window, which the next test starts the program
    // with.
    for (int i = 0; i < 4; ++i) {
      QTest::addRow("option %d", i) << i << false;
      QTest::addRow("menu %d", i) << i << true;
    }
  }

  void outputChecksFollowTheDestination() {
    QFETCH(int, index);
    QFETCH(bool, viaMenu);
    testing::TempProject dir;
    DemoWindow demo;
    MainWindow& w = demo.window();
    // Created before the first click, so that it is there for any dialog the clicks bring up. The
    // final check on unexpected shows that the queued answers covered them all.
    ModalWatch watch;
    // From another destination, so that every row changes it.
    OutputType(w, index == 1 ? 0 : 1)->click();
    // File (2) and Editor (3) ask for a file type and then a name. Display and Printer ask
    // nothing, and answers queued for them would be left over.
    if (index >= 2) QueueFileChoice(0, QString::fromStdString(dir.Path("out.txt")));
    if (viaMenu)
      Action(w, QStringLiteral("mOutputSwitch%1").arg(index))->trigger();
    else
      OutputType(w, index)->click();
    QCOMPARE(static_cast<int>(w.output().destination()), index);
    // The option buttons and the menu marks must agree whichever of the two made the change, so
    // both are read on each row.
    QCOMPARE(CheckedOutputTypes(w), QList<int>{index});
    QCOMPARE(OutputChecks(w), QList<int>{index});
    QVERIFY2(watch.unexpected.isEmpty(), qPrintable(watch.unexpected.join(", ")));
  }

  void fromTheDebugWindowBackToDisplay() {
    testing::WindowUnderTest w;
    ModalWatch watch;
    // This switch makes the debug option visible but does not select it, so the test clicks the
    // option itself.
    w.Start({"/DEBUGWIN"}, false);
    MainWindow& window = w.window();
    QVERIFY(OutputType(window, 4)->isVisible());
    OutputType(window, 4)->click();
    QCOMPARE(window.output().destination(), OutputDestination::Debug);
    QCOMPARE(OutputChecks(window), QList<int>{4});

    Action(window, QStringLiteral("mOutputSwitch0"))->trigger();
    QCOMPARE(window.output().destination(), OutputDestination::Display);
    QCOMPARE(CheckedOutputTypes(window), QList<int>{0});
    QCOMPARE(OutputChecks(window), QList<int>{0});
    QVERIFY(watch.unexpected.isEmpty());
  }

  // A cancelled file choice goes back to the previous destination, which asks for its file
  // again when it was File or Editor; cancelling that too ends at Display.
  void cancellingTheFileChoice_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("types");   // answers of the file-type dialogs, -1 cancels
    QTest::addColumn<QStringList>("names");  // answers of the save-as dialogs, "" cancels
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("outFile");  // relative to the test's directory

    // The type is answered but the name is not, so the choice is dropped and Display stays. With
    // an empty outFile the name is not checked.
    QTest::newRow("File from Display, save-as cancelled")
        << 0 << 2 << QList<int>{0} << QStringList{""} << 0 << "";
    // Cancelling at the file type means that no save-as dialog follows, hence the empty name list.
    QTest::newRow("File from Printer, file type cancelled")
        << 1 << 2 << QList<int>{-1} << QStringList{} << 1 << "";
    QTest::newRow("Editor from Printer, save-as cancelled")
        << 1 << 3 << QList<int>{2} << QStringList{""} << 1 << "";
    // File with a.txt is the start. Type 0 and an empty name cancel Editor, and the return to File
    // asks again: the second 0 and b.txt are taken. The destination is File, now with b.txt in
    // place of a.txt.
    QTest::newRow("Editor from File: the file is asked for again")
        << 2 << 3 << QList<int>{0, 0} << QStringList{"", "b.txt"} << 2 << "b.txt";
    // Type 0 and an empty name cancel the new choice. The return to File asks again and -1 cancels
    // at the type, so one name serves two type answers. The destination falls to Display, while
    // OutFileName() still gives a.txt.
    QTest::newRow("File again from File, then cancelled twice")
        << 2 << 2 << QList<int>{0, -1} << QStringList{""} << 0 << "a.txt";
  }

  void cancellingTheFileChoice() {
    QFETCH(int, previous);
    QFETCH(int, chosen);
    QFETCH(QList<int>, types);
    QFETCH(QStringList, names);
    QFETCH(int, destination);
    QFETCH(QString, outFile);
    testing::TempProject dir;
    // An empty name has to stay empty because it stands for cancelling. Put behind the directory
    // it would become a path and count as an answer.
    auto path = [&](const QString& name) {
      return name.isEmpty() ? name : QString::fromStdString(dir.Path(name.toStdString()));
    };
    DemoWindow demo;
    MainWindow& w = demo.window();
    ModalWatch watch;
    // Getting to File takes a pair of answers of its own. The click below uses them up before the
    // row's answers are queued, so the two sets cannot mix.
    if (previous == 2) QueueFileChoice(0, path(QStringLiteral("a.txt")));
    OutputType(w, previous)->click();
    QCOMPARE(static_cast<int>(w.output().destination()), previous);

    // Types and names are queued separately, since a row can have more types than names when a
    // type dialog is cancelled.
    for (int type : types)
      dialogs::OutputFormatDialog::QueueAnswer(type < 0 ? std::nullopt : std::optional<int>(type));
    for (const QString& name : names) widgets::SaveAsDialog::QueueFileName(path(name));
    OutputType(w, chosen)->click();

    QCOMPARE(static_cast<int>(w.output().destination()), destination);
    QCOMPARE(CheckedOutputTypes(w), QList<int>{destination});
    QCOMPARE(OutputChecks(w), QList<int>{destination});
    if (!outFile.isEmpty())
      QCOMPARE(QString::fromStdString(w.output().OutFileName()), path(outFile));
    // A name left over would mean that fewer save-as dialogs were opened than the row expects,
    // even if the destination came out right.
    QCOMPARE(UntakenFileNames(), 0);
    QVERIFY2(watch.unexpected.isEmpty(), qPrintable(watch.unexpected.join(", ")));
  }

  // Each choice of File asks for the file, from the option as from the menu, and the file
  // type chosen becomes the setting.
  void everyChoiceOfFileAsksForTheFile() {
    testing::TempProject dir;
    DemoWindow demo;
    MainWindow& w = demo.window();
    ModalWatch watch;
    const QString first = QString::fromStdString(dir.Path("first.rtf"));
    const QString second = QString::fromStdString(dir.Path("second.txt"));
    const QString third = QString::fromStdString(dir.Path("third.txt"));

    // Type 2 is RTF, as the suffix and format checks below confirm, and the same number is what
    // the settings keep.
    QueueFileChoice(2, first);
    OutputType(w, 2)->click();
    QCOMPARE(widgets::SaveAsDialog::LastRequest().title, QStringLiteral("Choose File Type"));
    QCOMPARE(widgets::SaveAsDialog::LastRequest().defaultSuffix, QStringLiteral("rtf"));
    QCOMPARE(UntakenFileNames(), 0);
    QCOMPARE(QString::fromStdString(w.output().OutFileName()), first);
    QCOMPARE(w.output().format(), report::OutputFormat::Rtf);
    QCOMPARE(demo.w.settings().GetChoice(settings::kOutputFileType), 2);
    QVERIFY(SettingsText(demo.w).contains("[Output]"));
    QVERIFY(SettingsText(demo.w).contains("File type=2"));

    // File is already the destination here. That the second name replaces the first shows that the
    // entry asks again instead of ignoring the choice.
    QueueFileChoice(0, second);
    Action(w, QStringLiteral("mOutputSwitch2"))->trigger();
    QCOMPARE(UntakenFileNames(), 0);
    QCOMPARE(QString::fromStdString(w.output().OutFileName()), second);
    QCOMPARE(demo.w.settings().GetChoice(settings::kOutputFileType), 0);

    // The button is already checked, and clicking it again does not toggle it. The question must
    // therefore come from the click and not from a change of state.
    QueueFileChoice(0, third);
    OutputType(w, 2)->click();
    QCOMPARE(UntakenFileNames(), 0);
    QCOMPARE(QString::fromStdString(w.output().OutFileName()), third);
    QCOMPARE(w.output().destination(), OutputDestination::File);

    QueueFileChoice(0, second);
    OutputType(w, 3)->click();
    QCOMPARE(widgets::SaveAsDialog::LastRequest().title,
             QStringLiteral("Choose Editor and File Type"));
    QCOMPARE(w.output().destination(), OutputDestination::Editor);
    QVERIFY2(watch.unexpected.isEmpty(), qPrintable(watch.unexpected.join(", ")));
  }

  // --- Reports to each destination ---

  // The file holds the report as the display shows it; a second report is appended.
  void aReportToATextFile() {
    testing::TempProject dir;
    DemoWindow demo;
    MainWindow& w = demo.window();
    ModalWatch watch;
    QAction* problems = Action(w, QStringLiteral("mReportProblems"));
    problems->trigger();
    // The display's text serves as the reference: the file must later match it byte for byte, line
    // ends included.
    const QByteArray report = QByteArray::fromStdString(w.output().ReportBufferText());
    QVERIFY(report.startsWith("Vexilo 2.1.05\r\n"));
    QVERIFY(report.contains("PROJECT: DEMO.MAK\tPROBLEM REPORT\r\n"));
    QVERIFY(report.contains("Dead Procedures\t\r\n"));
    dialogs::DisplayWindow* display = w.displayWindows().Existing(1);
    // Hidden on purpose. If a report meant for the file also went to the display, the window could
    // show itself again, and the check below would see it.
    display->hide();

    const QString out = QString::fromStdString(dir.Path("problems.txt"));
    QueueFileChoice(0, out);
    OutputType(w, 2)->click();
    problems->trigger();
    QCOMPARE(FileBytes(out), report);
    problems->trigger();
    QCOMPARE(FileBytes(out), report + report);
    QVERIFY(!display->isVisible());
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(watch.unexpected.isEmpty());
  }

  // The display collects at most 32000 characters: the line that passes the limit is the
  // last, the mark follows, and the message comes once.
  void anOverlongDisplayReportIsTruncated() {
    testing::TempProject project;
    // Each procedure's line holds a 26-character name, a tab and the 8 characters of MANY.BAS.
    // That is 35 characters without the line end, so 1200 lines make at least 42000 and pass the
    // limit of 32000.
    const std::string mak = ManyProceduresProject(project, 1200);
    testing::WindowUnderTest w;
    ModalWatch watch;
    w.Start({mak});
    MainWindow& window = w.window();
    QCOMPARE(window.analysis().AnalysisPhase, 2);
    widgets::ClearMessageRecord();

    Action(window, QStringLiteral("mReportProblems"))->trigger();
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QCOMPARE(widgets::ShownMessages()[0].text, std::string(report::kOutOfStringSpaceMessage));
    QCOMPARE(widgets::ShownMessages()[0].icon, MessageIcon::Stop);

    const std::string& collected = window.output().ReportBufferText();
    const std::string mark = std::string(report::kTruncationMark) + "\r\n";
    QVERIFY(collected.size() > mark.size());
    QCOMPARE(collected.substr(collected.size() - mark.size()), mark);
    // What remains without the mark ends with the line end of the last report line.
    const std::size_t kept = collected.size() - mark.size();
    // The last line's own "\r\n" starts at kept - 2, so the backward search begins one place
    // before it and finds the end of the line above. Adding 2 steps over that to the start of the
    // last line. With kept at 32010, the search starts at 32007.
    const std::size_t lastLineStart = collected.rfind("\r\n", kept - 3) + 2;
    // Together with the next check this pins down the cut: the text runs past the limit, but its
    // last line began at or before it. The line that crosses the limit is kept whole, and no
    // further one is added.
    QVERIFY(kept > report::kReportBufferLimit);
    QVERIFY(lastLineStart <= report::kReportBufferLimit);

    const QString shown = DisplayText(window, 1);
    // The text box uses "\n" where the buffer has "\r\n", so the line ends are evened out first.
    // Blanks at both ends are left out of the comparison.
    QCOMPARE(shown.trimmed(), QString::fromLatin1(collected).replace("\r\n", "\n").trimmed());
    QVERIFY(shown.trimmed().endsWith(QStringLiteral("\n<truncated>")));
    QVERIFY(shown.contains(QStringLiteral("Dead_Procedure_Number_0001\tMANY.BAS")));
    QVERIFY(!shown.contains(QStringLiteral("Dead_Procedure_Number_1200")));

    // The next report starts untruncated.
    Action(window, QStringLiteral("mReportProject"))->trigger();
    // Still one message in the record: the short report brought no second one.
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QVERIFY(!DisplayText(window, 1).contains(QStringLiteral("<truncated>")));
    QVERIFY(DisplayText(window, 1).contains(QStringLiteral("PROJECT: MANY.MAK\tSUMMARY")));
    QVERIFY(watch.unexpected.isEmpty());
  }

  void aReportToThePrinter() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    ModalWatch watch;
    OutputType(w, 1)->click();
    QCOMPARE(w.output().destination(), OutputDestination::Printer);
    Action(w, QStringLiteral("mReportProblems"))->trigger();

    const QString pdf = w.printer().lastPdfPath();
    QVERIFY(!pdf.isEmpty());
    QVERIFY(pdf.startsWith(demo.w.pdfDir()));
    QCOMPARE(MessageTexts(), std::vector<std::string>{"The report was saved as the PDF file " +
                                                      pdf.toStdString() + "."});
    QProcess pdftotext;
    // Needs the pdftotext program on the search path. The -layout option keeps the columns in
    // place, and "-" sends the text to standard output, where it is read back.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    // False if the program could not be started or takes longer than 30 seconds, so a missing tool
    // fails here and not at the text checks.
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("PROBLEM REPORT")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("PROJECT: DEMO.MAK")));
    QVERIFY(text.contains(QStringLiteral("SEARCH.FRM")));
    // No display window was ever made, so the report went to the printer alone.
    QVERIFY(w.displayWindows().Existing(1) == nullptr);
    QVERIFY(watch.unexpected.isEmpty());
  }

  // "Dull gray Display forms" is written at once and greys the next display report.
  void dullGray() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    QAction* gray = Action(w, QStringLiteral("mOutputGray"));
    QVERIFY(!gray->isChecked());
    gray->trigger();
    QVERIFY(gray->isChecked());
    // The setting is written as -1 for on and 0 for off, and the file is read right after the
    // trigger to show that it is not held back until the program closes.
    QVERIFY(SettingsText(demo.w).contains("Gray=-1"));
    Action(w, QStringLiteral("mReportProject"))->trigger();
    QCOMPARE(w.displayWindows().Existing(1)->backColour(), report::kDullGrayBackColour);

    gray->trigger();
    QVERIFY(SettingsText(demo.w).contains("Gray=0"));
    // Display 2 has not been used yet, so its colour comes from this report and not from the grey
    // one before. The colour array counts from 0, hence element 1.
    testing::Child<QRadioButton>(&w, QStringLiteral("DisplayNr2"))->click();
    Action(w, QStringLiteral("mReportProject"))->trigger();
    QCOMPARE(w.displayWindows().Existing(2)->backColour(), report::kDisplayBackColours[1]);
  }

  // --- The double-click option ---

  void doubleClickOnAProcedure_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("recording");  // a recording window stands in for the details window
    QTest::addColumn<bool>("report");
    QTest::newRow("report") << 0 << false << true;
    QTest::newRow("report although a detail window is there") << 0 << true << true;
    QTest::newRow("detail window") << 1 << true << false;
    QTest::newRow("the program's own detail window") << 1 << false << false;
  }

  void doubleClickOnAProcedure() {
    QFETCH(int, option);
    QFETCH(bool, recording);
    QFETCH(bool, report);
    DemoWindow demo;
    MainWindow& w = demo.window();
    // Empty on the rows without a recorder, so the program's own details window stays registered
    // there. Otherwise the recorder takes its place until the end of the test.
    std::unique_ptr<testing::RecordingWindows> details;
    if (recording)
      details = std::make_unique<testing::RecordingWindows>(
          w.navigator(), std::vector{browse::WindowKind::ProcedureDetails});
    // The other entry first, so that the row's choice is a change.
    Action(w, QStringLiteral("mOptionsDblClick%1").arg(1 - option))->trigger();
    Action(w, QStringLiteral("mOptionsDblClick%1").arg(option))->trigger();
    QVERIFY(Action(w, QStringLiteral("mOptionsDblClick%1").arg(option))->isChecked());
    QVERIFY(!Action(w, QStringLiteral("mOptionsDblClick%1").arg(1 - option))->isChecked());
    // The choice is checked in the settings object here and in the file on the next line, since
    // one could change without the other.
    QCOMPARE(demo.w.settings().GetChoice(settings::kOptionsDblClick), option);
    QVERIFY(SettingsText(demo.w).contains(QStringLiteral("DblClick=%1").arg(option).toLatin1()));

    const int row = ProcRow(w, QStringLiteral("FindCard"));
    DoubleClickRow(ProcList(w), row);
    if (report) {
      QVERIFY(DisplayText(w, 1).contains(QStringLiteral("FindCard")));
    } else {
      QVERIFY(w.displayWindows().Existing(1) == nullptr);
    }
    if (details) {
      QCOMPARE(details->shown.size(), report ? std::size_t{0} : std::size_t{1});
      // List rows count from 0 and procedure indices from 1, so row 0 is procedure 1.
      if (!report) QCOMPARE(details->shown[0].request.procIdx, row + 1);
    }
    // findChild() gives null when the window was never made, which counts as not visible. The
    // program's own window may appear on just one row: the detail option without a recorder.
    QWidget* own = w.findChild<QWidget*>(QStringLiteral("ProcData"));
    QCOMPARE(own != nullptr && own->isVisible(), !report && !recording);
    if (own != nullptr && !report && !recording)
      QCOMPARE(own->windowTitle(), QStringLiteral("Function: FindCard"));
    QVERIFY(widgets::ShownMessages().empty());
  }

  // --- The lists' mouse and key shortcuts ---

  void showingAFileLine_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("enter");  // Enter instead of a double-click
    QTest::addColumn<QString>("message");
    const QString binary =
        "Please switch to Visual Basic, save this file in text format and try again.";
    const QString vbx = "Sorry, no information available about VBX files!";
    QTest::newRow("binary form, double-click") << "SEARCH.FRM" << false << binary;
    QTest::newRow("binary form, Enter") << "SEARCH.FRM" << true << binary;
    QTest::newRow("VBX, double-click") << "CMDIALOG.VBX" << false << vbx;
    QTest::newRow("VBX, Enter") << "CMDIALOG.VBX" << true << vbx;
    // With the report option a text module shows its file report.
    QTest::newRow("text module, double-click") << "FILEIO.BAS" << false << "";
    QTest::newRow("text module, Enter") << "FILEIO.BAS" << true << "";
  }

  void showingAFileLine() {
    QFETCH(QString, file);
    QFETCH(bool, enter);
    QFETCH(QString, message);
    DemoWindow demo;
    MainWindow& w = demo.window();
    // The text module rows expect a report, so the report option is set here and does not depend
    // on the default.
    Action(w, QStringLiteral("mOptionsDblClick0"))->trigger();
    const int row = FileRow(w, file);
    if (enter) {
      // Return acts on the current line, so the line is clicked first. That click alone must not
      // show anything, or the message count below would be wrong.
      ClickRow(FileList(w), row);
      QTest::keyClick(FileList(w), Qt::Key_Return);
    } else {
      DoubleClickRow(FileList(w), row);
    }
    if (message.isEmpty()) {
      QVERIFY(widgets::ShownMessages().empty());
      QVERIFY(DisplayText(w, 1).contains("FILE: " + file));
    } else {
      QCOMPARE(MessageTexts(), std::vector<std::string>{message.toStdString()});
      QCOMPARE(widgets::ShownMessages()[0].icon, MessageIcon::Information);
      QVERIFY(w.displayWindows().Existing(1) == nullptr);
    }
  }

  // A resource file line opens the inspector on it; without an inspector it only beeps.
  void doubleClickOnAResourceFileOpensTheInspector() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    const int row = FileRow(w, QStringLiteral("MAINFORM.FRX"));
    {
      // The recorder is registered for this block. When it goes out of scope no inspector is left,
      // which is what the second double-click needs in order to beep.
      testing::RecordingWindows inspector(w.navigator(), {browse::WindowKind::FrxInspector});
      DoubleClickRow(FileList(w), row);
      QCOMPARE(inspector.shown.size(), std::size_t{1});
      // A file line carries the file's index in the analysis as Qt::UserRole data. It is compared
      // with that and not with the row number.
      QCOMPARE(inspector.shown[0].request.fileIdx,
               FileList(w)->item(row)->data(Qt::UserRole).toInt());
      QVERIFY(QString::fromStdString(inspector.shown[0].request.path)
                  .endsWith(QStringLiteral("MAINFORM.FRX")));
    }
    QCOMPARE(widgets::BeepCount(), 0);
    DoubleClickRow(FileList(w), row);
    QCOMPARE(widgets::BeepCount(), 1);
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(w.displayWindows().Existing(1) == nullptr);
  }

  // Before any analysis the hypertext shortcut only beeps: in an empty window, and with the
  // file lines of a run stopped in phase 1.
  void rightClickBeforeAnyAnalysis_data() {
    QTest::addColumn<bool>("stoppedRun");
    QTest::newRow("empty window") << false;
    QTest::newRow("run stopped in phase 1") << true;
  }

  void rightClickBeforeAnyAnalysis() {
    QFETCH(bool, stoppedRun);
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    // With no kinds named, the recorder covers them all, so an empty record at the end shows that
    // the right click asked for no window.
    testing::RecordingWindows windows(window.navigator());
    if (stoppedRun) {
      auto* stop = testing::Child<QPushButton>(&window, QStringLiteral("StopButton"));
      // Connected before Start(), because the run takes place inside that call. The first change
      // to a file line while the Stop button is visible presses it, which ends the run in phase 1.
      QObject::connect(FileList(window)->model(), &QAbstractItemModel::dataChanged, stop, [stop] {
        if (stop->isVisible()) stop->click();
      });
      w.Start({kDemo});
      // A phase counts once it is complete, so stopping in phase 1 leaves 0.
      QCOMPARE(window.analysis().AnalysisPhase, 0);
      // The lines are already there although nothing has been analysed. This is the case that
      // could wrongly open a window.
      QVERIFY(FileList(window)->count() > 0);
    } else {
      // An empty name cancels the project dialog, so the window comes up with no project.
      widgets::QueueProjectFileName(QString());
      w.Start({});
    }
    widgets::ClearMessageRecord();
    QListWidget* list = FileList(window);
    // An empty list has no row to aim at, so a point near the top left corner of the view is used.
    const QPoint at = list->count() > 0 ? testing::RowCentre(list, 0) : QPoint(10, 10);
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(widgets::BeepCount(), 1);
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(windows.shown.empty());
    QVERIFY(window.displayWindows().Existing(1) == nullptr);
  }

  // A file line selects the file's first procedure: a text module's first line of the
  // procedure list, a library's first declared procedure; other files leave the list as is.
  void fileListClickSelectsTheFirstProcedure_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("procLine");  // "" leaves the selection unchanged
    QTest::newRow("text module") << "FILEIO.BAS"
                                 << "FILEIO.BAS\t(declarations)";
    QTest::newRow("library") << "KERNEL"
                             << "KERNEL\tGetPrivateProfileString";
    QTest::newRow("binary form") << "SEARCH.FRM"
                                 << "";
    QTest::newRow("VBX") << "CMDIALOG.VBX"
                         << "";
  }

  void fileListClickSelectsTheFirstProcedure() {
    QFETCH(QString, file);
    QFETCH(QString, procLine);
    DemoWindow demo;
    MainWindow& w = demo.window();
    // A procedure of another file is selected first.
    ClickRow(ProcList(w), ProcRow(w, QStringLiteral("cmdOK_Click")));
    // The full line is kept, so rows with an empty procLine can check that the selection has not
    // moved at all.
    const QString before = SelectedText(ProcList(w));
    QVERIFY(before.endsWith(QStringLiteral("cmdOK_Click")));
    ClickRow(FileList(w), FileRow(w, file));
    QCOMPARE(SelectedText(FileList(w)).section('\t', 0, 0), file);
    QCOMPARE(SelectedText(ProcList(w)), procLine.isEmpty() ? before : procLine);
    QVERIFY(widgets::ShownMessages().empty());
  }

  void gridClickSelectsTheProceduresFile() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    // The three procedures belong to three different files, so the file selection has to move on
    // each pass and cannot be right by being left over.
    for (const auto& [proc, file] :
         {std::pair{"ImportOldFormat", "FILEIO.BAS"}, std::pair{"FindCard", "ADDRBOOK.BAS"},
          std::pair{"ShowCard", "CARDFORM.FRM"}}) {
      ClickRow(ProcList(w), ProcRow(w, QString::fromLatin1(proc)));
      QCOMPARE(SelectedText(FileList(w)).section('\t', 0, 0), QString::fromLatin1(file));
      QVERIFY(SelectedText(ProcList(w)).endsWith(QString::fromLatin1(proc)));
    }
  }

  // Ctrl+H on a file line without a selected procedure: the hypertext view at the file's
  // first procedure, which becomes the selected one.
  void ctrlHShowsTheFilesHypertext() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    testing::RecordingWindows hypertext(w.navigator(), {browse::WindowKind::Hypertext});
    const int row = FileRow(w, QStringLiteral("ADDRBOOK.BAS"));
    ClickRow(FileList(w), row);
    // Clicking the file line has also selected its first procedure, so that is undone here. The
    // current row stays where it was, which is why the checks below ask for isSelected() as well.
    ProcList(w)->clearSelection();
    const int fileIdx = FileList(w)->item(row)->data(Qt::UserRole).toInt();
    const int firstProc = w.analysis().Files[fileIdx].FirstProc;
    // Procedure indices start at 1, so this makes sure that the file has a procedure to jump to
    // before the key is pressed.
    QVERIFY(firstProc >= 1);

    QTest::keyClick(FileList(w), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(hypertext.shown.size(), std::size_t{1});
    QCOMPARE(hypertext.shown[0].request.fileIdx, fileIdx);
    QCOMPARE(hypertext.shown[0].request.procIdx, firstProc);
    // The procedure index becomes a list row by taking away 1.
    QCOMPARE(ProcList(w)->currentIndex().row(), firstProc - 1);
    QVERIFY(ProcList(w)->selectionModel()->isSelected(ProcList(w)->currentIndex()));
    QVERIFY(widgets::ShownMessages().empty());
  }

  void middleButtonOnProcListReportsTheCallTree() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    const int row = ProcRow(w, QStringLiteral("FindCard"));
    // The left click selects the procedure first, so the middle click that follows has a selection
    // to report on.
    ClickRow(ProcList(w), row);
    ClickRow(ProcList(w), row, Qt::MiddleButton);
    const QString text = DisplayText(w, 1);
    QVERIFY2(text.contains(QStringLiteral("PROCEDURE: FindCard\tCALL TREE")), qPrintable(text));
    QVERIFY(widgets::ShownMessages().empty());
  }

  // --- The browsing windows, reached through the navigator ---

  // With a window registered for every kind, each command is enabled and hands its window
  // the selection (FindCard of ADDRBOOK.BAS).
  void commandsReachTheirWindows_data() {
    QTest::addColumn<QString>("command");    // a button, or a menu entry
    QTest::addColumn<QString>("menu");       // the menu whose opening enables it; "" a button
    QTest::addColumn<QString>("enabledBy");  // the control whose enabled state gates it
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("file");  // the request carries the selected file
    QTest::addColumn<bool>("proc");  // ... the selected procedure
    using K = browse::WindowKind;
    using S = browse::CallTreeScope;
    // Adds one row. The enum values are stored as int to match the columns, and the scope is
    // AllProcedures unless a row gives another, so it is compared for the other windows too.
    const auto row = [](const char* name, const char* command, const char* menu,
                        const char* enabledBy, K kind, bool file, bool proc,
                        S scope = S::AllProcedures) {
      QTest::newRow(name) << command << menu << enabledBy << static_cast<int>(kind)
                          << static_cast<int>(scope) << file << proc;
    };
    row("File Details", "ShowFileDet", "", "ShowFileDet", K::FileDetails, true, false);
    row("Procedure Details", "ShowProcDet", "", "ShowProcDet", K::ProcedureDetails, false, true);
    row("Vars && consts", "ShowIdentDet", "", "ShowIdentDet", K::VariableList, false, false);
    row("Hypertext button", "ShowHypertext", "", "ShowHypertext", K::Hypertext, true, true);
    row("View File details", "mViewFile", "mView", "mViewFile", K::FileDetails, true, false);
    row("View Procedure details", "mViewProcedure", "mView", "mViewProcedure", K::ProcedureDetails,
        false, true);
    row("View Variable list", "mViewIdents", "mView", "mViewIdents", K::VariableList, false, false);
    row("View File call tree", "mViewFileTree", "mView", "mViewFileTree", K::FileCallTree, false,
        false);
    // The three call tree entries are gated by mViewCallTree, so the enabled check looks at that
    // action while the trigger goes to the entry itself.
    row("View call tree, all", "mViewProcTree0", "mView", "mViewCallTree", K::ProcedureCallTree,
        true, true, S::AllProcedures);
    row("View call tree, file", "mViewProcTree1", "mView", "mViewCallTree", K::ProcedureCallTree,
        true, true, S::SelectedFile);
    row("View call tree, procedure", "mViewProcTree2", "mView", "mViewCallTree",
        K::ProcedureCallTree, true, true, S::SelectedProcedure);
    row("View Hypertext", "mViewHypertext", "mView", "mViewHypertext", K::Hypertext, true, true);
    row("Constants module", "mFileConstants", "mFile", "mFileConstants", K::ConstantsModule, false,
        false);
    row("Archive", "mFileArchive", "mFile", "mFileArchive", K::Archive, false, false);
  }

  void commandsReachTheirWindows() {
    QFETCH(QString, command);
    QFETCH(QString, menu);
    QFETCH(QString, enabledBy);
    QFETCH(int, kind);
    QFETCH(int, scope);
    QFETCH(bool, file);
    QFETCH(bool, proc);
    DemoWindow demo;
    MainWindow& w = demo.window();
    ClickRow(ProcList(w), ProcRow(w, QStringLiteral("FindCard")));
    const int32_t procIdx = w.SelectedProc();
    const int32_t fileIdx = w.SelectedFile();
    // Clicking the procedure has also moved the file selection. This is checked here because the
    // rows that expect a file index depend on it.
    QCOMPARE(w.analysis().Procs[procIdx].FileIdx, fileIdx);
    // Registered after the click on the list, so the record starts with the command under test.
    testing::RecordingWindows windows(w.navigator());

    if (!menu.isEmpty()) emit testing::Child<QMenu>(&w, menu)->aboutToShow();
    // The name is first looked up as a push button. Menu entries are not buttons, so the lookup
    // gives null and they are handled as actions.
    if (auto* button = w.findChild<QPushButton*>(command)) {
      QVERIFY(button->isEnabled());
      button->click();
    } else {
      QVERIFY(Action(w, enabledBy)->isEnabled());
      Action(w, command)->trigger();
    }
    QCOMPARE(windows.shown.size(), std::size_t{1});
    const testing::RecordingWindows::Shown& shown = windows.shown[0];
    QCOMPARE(static_cast<int>(shown.kind), kind);
    // 0 stands for no file or no procedure. A command that takes no selection must leave it at
    // that, although something is selected.
    QCOMPARE(shown.request.fileIdx, file ? fileIdx : 0);
    QCOMPARE(shown.request.procIdx, proc ? procIdx : 0);
    QCOMPARE(static_cast<int>(shown.request.scope), scope);
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(w.displayWindows().Existing(1) == nullptr);
  }

  // The lists' shortcuts reach the same windows: with the detail-window option a file line's
  // double-click opens its details, Enter on a procedure line its details, the right button
  // the hypertext view of the selection.
  void listShortcutsReachTheirWindows() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    Action(w, QStringLiteral("mOptionsDblClick1"))->trigger();
    testing::RecordingWindows windows(w.navigator());
    DoubleClickRow(FileList(w), FileRow(w, QStringLiteral("ADDRBOOK.BAS")));
    // Read after the double-click, which has selected ADDRBOOK.BAS. FindCard belongs to the same
    // file, so this index also holds for the hypertext request further down.
    const int32_t fileIdx = w.SelectedFile();
    const int row = ProcRow(w, QStringLiteral("FindCard"));
    ClickRow(ProcList(w), row);
    QTest::keyClick(ProcList(w), Qt::Key_Return);
    ClickRow(ProcList(w), row, Qt::RightButton);

    using K = browse::WindowKind;
    // One request for each of the three actions, in the order they were made. The single clicks in
    // between, including the one that leads into the double-click, must not add any.
    const std::vector<std::tuple<K, int32_t, int32_t>> expected = {
        {K::FileDetails, fileIdx, 0},
        {K::ProcedureDetails, 0, row + 1},
        {K::Hypertext, fileIdx, row + 1}};
    QCOMPARE(windows.shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(windows.shown[i].kind, std::get<0>(expected[i]));
      QCOMPARE(windows.shown[i].request.fileIdx, std::get<1>(expected[i]));
      QCOMPARE(windows.shown[i].request.procIdx, std::get<2>(expected[i]));
    }
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(w.displayWindows().Existing(1) == nullptr);
  }

  // Without a window of their kind the commands stay disabled after a completed run; a window
  // registered later enables them, and they are disabled again once it is gone.
  void commandsFollowTheRegisteredWindows() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    const QStringList buttons = {"ShowFileDet", "ShowProcDet", "ShowIdentDet", "ShowHypertext"};
    const std::pair<const char*, QStringList> entries[] = {
        {"mView",
         {"mViewFile", "mViewProcedure", "mViewIdents", "mViewFileTree", "mViewCallTree",
          "mViewHypertext"}},
        {"mFile", {"mFileConstants", "mFileArchive"}}};
    // Buttons are read directly, menu entries after their menu's aboutToShow, since their state is
    // set when the menu opens.
    const auto expectEnabled = [&](bool enabled) {
      for (const QString& button : buttons)
        QVERIFY2(testing::Child<QPushButton>(&w, button)->isEnabled() == enabled,
                 qPrintable(button));
      for (const auto& [menu, names] : entries) {
        emit testing::Child<QMenu>(&w, QString::fromLatin1(menu))->aboutToShow();
        for (const QString& name : names)
          QVERIFY2(Action(w, name)->isEnabled() == enabled, qPrintable(name));
      }
      // The commands without windows of their own do not depend on them.
      QVERIFY(Action(w, QStringLiteral("mViewFind"))->isEnabled());
      QVERIFY(Action(w, QStringLiteral("mFileSaveAnalysis"))->isEnabled());
    };
    // The main window has already registered windows of its own, so each kind is taken out first
    // to reach the state without any.
    for (std::size_t k = 0; k < browse::kWindowKindCount; ++k)
      w.navigator().Unregister(static_cast<browse::WindowKind>(k));
    expectEnabled(false);
    {
      // The block ends the recorder's life before the last check, which then finds the commands
      // disabled again.
      testing::RecordingWindows windows(w.navigator());
      expectEnabled(true);
    }
    expectEnabled(false);
  }

  // The open browsing windows are disabled while a run rebuilds the tables and read them
  // again at its end.
  void aRunDisablesTheBrowsingWindows() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    // Declared after demo, so it is destroyed first, while the navigator it refers to still
    // exists.
    RunWatchingWindow browsing(w.navigator());
    // The file list changes while a run goes on, so each change is a moment to note the state.
    // Passing the window as context drops the connection when it is destroyed.
    QObject::connect(FileList(w)->model(), &QAbstractItemModel::dataChanged, &browsing,
                     [&browsing] { browsing.enabledDuringRun.push_back(browsing.isEnabled()); });
    widgets::QueueProjectFileName(QString::fromStdString(kDemo));
    Action(w, QStringLiteral("mFileOpen"))->trigger();
    QCOMPARE(w.analysis().AnalysisPhase, 2);
    // none_of is true for an empty range, so the next check would prove nothing if no change had
    // been noted.
    QVERIFY(!browsing.enabledDuringRun.empty());
    QVERIFY(std::none_of(browsing.enabledDuringRun.begin(), browsing.enabledDuringRun.end(),
                         [](bool enabled) { return enabled; }));
    QVERIFY(browsing.isEnabled());
    // Exactly one: the window is read again at the end of the run and not after each phase.
    QCOMPARE(browsing.refreshes, 1);

    // A cancelled Open Project dialog starts no run: the windows are left as they are.
    widgets::QueueProjectFileName(QString());
    Action(w, QStringLiteral("mFileOpen"))->trigger();
    QVERIFY(browsing.isEnabled());
    QCOMPARE(browsing.refreshes, 1);
  }

  // --- The Report menu ---

  void reportMenuEnabledRules_data() {
    QTest::addColumn<int>("stopAt");  // 0 completed, 1 or 2 stopped in that phase
    QTest::addColumn<bool>("phase1");
    QTest::addColumn<bool>("phase2");
    QTest::newRow("completed") << 0 << true << true;
    QTest::newRow("stopped in phase 2") << 2 << true << false;
    QTest::newRow("stopped in phase 1") << 1 << false << false;
  }

  void reportMenuEnabledRules() {
    QFETCH(int, stopAt);
    QFETCH(bool, phase1);
    QFETCH(bool, phase2);
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    auto* stop = testing::Child<QPushButton>(&window, QStringLiteral("StopButton"));
    // Pressed when the button is visible, so changes to the lists outside a run have no effect.
    const auto press = [stop] {
      if (stop->isVisible()) stop->click();
    };
    if (stopAt == 1)
      QObject::connect(FileList(window)->model(), &QAbstractItemModel::dataChanged, stop, press);
    if (stopAt == 2)
      QObject::connect(ProcList(window)->model(), &QAbstractItemModel::modelReset, stop, [&] {
        // The list is also reset when it is emptied. Rows in it mean that phase 1 has delivered
        // its procedures, so pressing Stop now ends the run in phase 2.
        if (testing::RowCount(ProcList(window)) > 0) press();
      });
    w.Start({kDemo});
    // Stopping in a phase leaves the one before it as the last complete: 2 gives 1, and 1 gives 0.
    // A full run gives 2.
    QCOMPARE(window.analysis().AnalysisPhase, stopAt == 0 ? 2 : stopAt - 1);

    emit testing::Child<QMenu>(&window, QStringLiteral("mReport"))->aboutToShow();
    QCOMPARE(Action(window, QStringLiteral("mReportProcTree"))->isEnabled(), phase2);
    // The next two entries are hidden in all three cases, so they are tested for visibility and
    // not for being enabled.
    QVERIFY(!Action(window, QStringLiteral("mReportFileTree"))->isVisible());
    QVERIFY(!Action(window, QStringLiteral("mReportLocalDef"))->isVisible());
    for (const char* entry : {"mReportListVars", "mReportProject", "mReportProcedure"})
      QCOMPARE(Action(window, QString::fromLatin1(entry))->isEnabled(), phase1);
    QVERIFY(Action(window, QStringLiteral("mReportListProcedures"))->isEnabled());
  }

  void theHiddenFileCallTreeIsNotImplemented() {
    DemoWindow demo;
    // The entry cannot be picked from the menu because it is hidden, so the action is triggered
    // directly.
    Action(demo.window(), QStringLiteral("mReportFileTree"))->trigger();
    QCOMPARE(MessageTexts(), std::vector<std::string>{"Feature not implemented yet."});
    QCOMPARE(widgets::ShownMessages()[0].icon, MessageIcon::Exclamation);
    QVERIFY(demo.window().displayWindows().Existing(1) == nullptr);
  }

  // The Find dialog is modal: it is answered by typing into it once it is up.
  void findProcedureSelectsTheChosenOne() {
    DemoWindow demo;
    MainWindow& w = demo.window();
    // Starts from a different file, so the selection checked at the end must come from the search.
    ClickRow(FileList(w), FileRow(w, QStringLiteral("ABOUT.FRM")));
    emit testing::Child<QMenu>(&w, QStringLiteral("mView"))->aboutToShow();
    QVERIFY(Action(w, QStringLiteral("mViewFind"))->isEnabled());

    bool answered = false;
    // The callback does its work while trigger() below is still waiting for the dialog. It leaves
    // windows without a "Text" field alone, and answered then stays false and fails the test.
    ModalWatch watch([&answered](QWidget* dialog) {
      auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("Text"));
      if (text == nullptr) return;
      // The trailing * matches any ending, so the pattern finds FindCard. Find runs the search,
      // and ShowIt then takes the result back to the main window.
      QTest::keyClicks(text, QStringLiteral("FindC*"));
      testing::Child<QPushButton>(dialog, QStringLiteral("Find"))->click();
      testing::Child<QPushButton>(dialog, QStringLiteral("ShowIt"))->click();
      answered = true;
    });
    Action(w, QStringLiteral("mViewFind"))->trigger();
    QVERIFY(answered);
    QVERIFY(watch.unexpected.isEmpty());
    QCOMPARE(SelectedText(ProcList(w)).section('\t', 1), QStringLiteral("FindCard"));
    QCOMPARE(SelectedText(FileList(w)).section('\t', 0, 0), QStringLiteral("ADDRBOOK.BAS"));
    // The keyboard focus ends in the procedure list, so the list shortcuts work on the found
    // procedure at once.
    QCOMPARE(w.focusWidget(), ProcList(w));
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowCommandsTest)
#include "main_window_commands_test.moc"
