// The main window's start-up, its runs and their end: the command line, the Open Project
// dialog, what a completed or stopped run leaves on screen, the counters and lists against
// the console program, and the settings read at start-up.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "desktop/progress_gauge.h"
#include "dialogs/list_options_dialogs.h"
#include "support/main_window_fixture.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/help_key.h"
#include "widgets/help_window.h"

namespace vexilo::desktop {
namespace {

// The examples directory arrives as a string-literal macro, so the path is joined at compile time.
// Tests open this project in place; the one that makes the console program save an analysis first
// copies the directory, because the saved file lands beside the project.
const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

QString Text(MainWindow& w, const char* label) {
  return testing::Child<QLabel>(&w, label)->text();
}

// Asks the menu's action, not the menu: a QMenu is a popup that stays hidden until it is opened,
// so its own isVisible() would be false even while its title stands in the menu bar.
bool MenuVisible(MainWindow& w, const char* name) {
  return testing::Child<QMenu>(&w, name)->menuAction()->isVisible();
}

QStringList Lines(const QAbstractItemView* list) {
  return testing::Rows(list);
}

// Unlike FileList, this is a plain QListView without count(), so tests count its rows with
// testing::RowCount and watch its model for changes.
QListView* ProcList(MainWindow& w) {
  return testing::Child<QListView>(&w, "ProcList");
}

// What vexilo-cli prints for these arguments.
std::string RunConsole(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // Runs the console program inside the test process. Its result and error text are dropped, so a
  // failing command shows up later, as a missing counter, as text that does not parse or as a file
  // that was not written.
  cli::RunCli(args, cli::Console{out, err});
  return out.str();
}

// "Name: value" lines of vexilo-cli analyze.
std::map<std::string, std::string> ConsoleCounters(const std::string& summary) {
  std::map<std::string, std::string> counters;
  std::istringstream in(summary);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first colon and blank, so "Phase: 2/2" becomes the key "Phase" with the value
    // "2/2". Lines without that pair are skipped, and a repeated name keeps its last value.
    const auto colon = line.find(": ");
    if (colon != std::string::npos) counters[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return counters;
}

}  // namespace

// Qt Test calls the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot it is named after. A name queued with QueueProjectFileName answers the next Open
// Project dialog, so it must be queued before the call that opens the dialog. Start returns after
// the run has ended, so checks can follow it directly, while anything meant to act during a run
// must be connected beforehand.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startWithoutArgumentsAsksAndLeavesAnEmptyWindow() {
    testing::WindowUnderTest w;
    // An empty name stands for a dialog left without a choice: the dialog is counted, but no
    // project is opened and the title stays bare.
    widgets::QueueProjectFileName(QString());
    w.Start({});
    MainWindow& window = w.window();
    QCOMPARE(widgets::ProjectFileDialogCount(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Vexilo 2.1.05"));
    QVERIFY(!MenuVisible(window, "mView"));
    QVERIFY(!MenuVisible(window, "mReport"));
    QCOMPARE(testing::Child<QListWidget>(&window, "FileList")->count(), 0);
    QCOMPARE(testing::RowCount(ProcList(window)), 0);
    // The label shows the phase being worked on out of two, here none yet. It differs from
    // analysis().AnalysisPhase, which holds the last phase completed: a run stopped in phase 1
    // shows "1/2" while AnalysisPhase is 0.
    QCOMPARE(Text(window, "PhaseNr"), QStringLiteral("0/2"));
    QVERIFY(!testing::Child<QPushButton>(&window, "StopButton")->isVisible());
    for (const char* button : {"ShowFileDet", "ShowProcDet", "ShowIdentDet", "ShowHypertext"})
      QVERIFY(!testing::Child<QPushButton>(&window, button)->isEnabled());
    QVERIFY(widgets::ShownMessages().empty());
    // Equal minimum and maximum sizes are what make the window fixed in size.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // A screen large enough shows the design as it is, without scrolling.
    QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("Vexilo"));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
  }

  void theDialogsChoiceIsOpened() {
    testing::WindowUnderTest w;
    widgets::QueueProjectFileName(QString::fromStdString(kDemo));
    w.Start({});
    QCOMPARE(w.window().windowTitle(), QStringLiteral("Vexilo 2.1.05 - DEMO.MAK"));
    QCOMPARE(w.window().analysis().AnalysisPhase, 2);
  }

  // switches() runs once for each row. QFETCH finds a column by its name and needs the same type,
  // so a column renamed or retyped here must be changed there too. A row with debugSelected true
  // also has debugVisible true, since an output choice that is selected must be on show.
  void switches_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("debugVisible");
    QTest::addColumn<bool>("debugSelected");
    QTest::newRow("none") << QStringList{} << false << false;
    QTest::newRow("/DEBUGWIN") << QStringList{"/DEBUGWIN"} << true << false;
    QTest::newRow("lower case") << QStringList{"/debugwin"} << true << false;
    // This switch does two things: it shows the debug choice and also selects it, where /DEBUGWIN
    // leaves the display selected. The mixed case checks that the spelling of a switch does not
    // matter.
    QTest::newRow("/USEDEBUGWIN") << QStringList{"/UseDebugWin"} << true << true;
    QTest::newRow("3-D switches") << QStringList{"/NOCTL3D", "/CTL3D"} << false << false;
    QTest::newRow("unknown") << QStringList{"/WHATEVER"} << false << false;
  }

  void switches() {
    QFETCH(QStringList, words);
    QFETCH(bool, debugVisible);
    QFETCH(bool, debugSelected);
    testing::WindowUnderTest w;
    std::vector<std::string> args;
    for (const QString& word : words) args.push_back(word.toStdString());
    // The project follows the switches, so a path is present in each row and the dialog must not
    // appear.
    args.push_back(kDemo);
    w.Start(args);
    MainWindow& window = w.window();
    QCOMPARE(widgets::ProjectFileDialogCount(), 0);
    QCOMPARE(window.analysis().AnalysisPhase, 2);
    // The radio button and the menu entry offer the same output choice, so a switch has to show or
    // hide both. The window is already shown at this point; otherwise isVisible() would be false
    // for the button whatever the switch did.
    QCOMPARE(testing::Child<QRadioButton>(&window, "OutputType4")->isVisible(), debugVisible);
    QCOMPARE(testing::Child<QAction>(&window, "mOutputSwitch4")->isVisible(), debugVisible);
    QCOMPARE(testing::Child<QRadioButton>(&window, "OutputType4")->isChecked(), debugSelected);
    QCOMPARE(testing::Child<QRadioButton>(&window, "OutputType0")->isChecked(), !debugSelected);
    QCOMPARE(window.output().destination(),
             debugSelected ? report::OutputDestination::Debug : report::OutputDestination::Display);
  }

  void theLastProjectPathWins() {
    testing::WindowUnderTest w;
    w.Start({"NOPE.MAK", kDemo});
    QCOMPARE(w.window().windowTitle(), QStringLiteral("Vexilo 2.1.05 - DEMO.MAK"));
    // A project that cannot be found brings up a message, so an empty list shows that NOPE.MAK was
    // passed over and not tried first.
    QVERIFY(widgets::ShownMessages().empty());
  }

  // Each argv word is one path, hyphens and all; a relative one is taken from the directory
  // the program was started in.
  void pathsStayWholeAndRelativeToTheCurrentDirectory() {
    testing::TempProject project;
    for (const auto& entry :
         std::filesystem::directory_iterator(VEXILO_FIXTURES_DIR "/reports/forms")) {
      // copy_file fails on a directory, so only regular files are copied. The project file gets a
      // hyphenated name on the way; the files it lists keep theirs.
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      std::filesystem::copy_file(entry.path(),
                                 project.dir() / (name == "FORMS.MAK" ? "MY-PROJ.MAK" : name));
    }
    testing::WindowUnderTest w;
    w.SetStartDirectory(project.dir().string());
    // The argument is in lower case while the file on disk is MY-PROJ.MAK. The run must still find
    // it, and the title must show the name from the disk.
    w.Start({"my-proj.mak"});
    QCOMPARE(w.window().windowTitle(), QStringLiteral("Vexilo 2.1.05 - MY-PROJ.MAK"));
    QCOMPARE(w.window().analysis().AnalysisPhase, 2);
  }

  void aMissingProjectIsReportedAndLeavesNoRun() {
    testing::WindowUnderTest w;
    w.Start({"/tmp/no-such-dir-for-vexilo/NONE.MAK"});
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QVERIFY(widgets::ShownMessages()[0].text.find("NONE.MAK") != std::string::npos);
    QVERIFY(!testing::Child<QPushButton>(&w.window(), "StopButton")->isVisible());
    QVERIFY(testing::Child<QAction>(&w.window(), "mFileOpen")->isEnabled());
  }

  // The box that says so is shown for real: under it the elapsed time stands still, and the
  // run ends with the failure text.
  void aProjectThatCannotBeOpenedEndsNotOpened() {
    testing::WindowUnderTest w;
    w.Start({}, false);
    QTimer* elapsed = testing::Child<QTimer>(&w.window(), "ElapsedTimer");
    // Both flags start at the value that fails the test, so a box that never appears cannot pass
    // for one under which the timer stood still.
    bool boxShown = false;
    bool tickingUnderTheBox = true;
    QTimer watch;
    // OpenProjectFile does not return while the modal box is open, so the test cannot look at the
    // box after the call. The box runs its own event loop, though, and this timer fires inside it:
    // every 10 ms it looks for an active dialog, notes whether the elapsed timer is running, then
    // closes the box. Without the done() call the test would hang.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      boxShown = true;
      tickingUnderTheBox = elapsed->isActive();
      watch.stop();
      box->done(QDialog::Accepted);
    });
    watch.start(10);
    // Automatic answers are off for this one call, so that a real box opens. They are switched on
    // again before the first check, because a failing check leaves the function and later tests
    // would then meet boxes that nobody closes.
    widgets::SetAutoAnswerMessages(false);
    const OpenResult result = w.window().OpenProjectFile("/tmp/no-such-dir-for-vexilo/NONE.MAK");
    widgets::SetAutoAnswerMessages(true);
    QCOMPARE(result, OpenResult::NotOpened);
    QVERIFY(boxShown);
    QVERIFY(!tickingUnderTheBox);
    QVERIFY(!elapsed->isActive());
    QCOMPARE(testing::Child<ProgressGauge>(&w.window(), "Gauge")->statusText(),
             QStringLiteral("Not opened"));
    QVERIFY(!testing::Child<QPushButton>(&w.window(), "StopButton")->isVisible());
  }

  // An analysis file names its project file with "mak"; the title shows the name on disk.
  void anAnalysisFileTitlesTheWindowWithTheProjectFilesName() {
    testing::TempProject project;
    for (const auto& entry : std::filesystem::directory_iterator(VEXILO_EXAMPLES_DIR "/demo"))
      std::filesystem::copy_file(entry.path(), project.dir() / entry.path().filename());
    const std::string mak = (project.dir() / "DEMO.MAK").string();
    // Writes DEMO.anl beside the project, which is why the demo was copied to a temporary
    // directory. RunConsole hides a failure, so the file's existence is checked before the window
    // is asked to open it.
    RunConsole({"save", mak});
    const std::string anl = (project.dir() / "DEMO.anl").string();
    QVERIFY(std::filesystem::exists(anl));
    testing::WindowUnderTest w;
    w.Start({anl});
    QCOMPARE(w.window().windowTitle(), QStringLiteral("Vexilo 2.1.05 - DEMO.MAK"));
    QCOMPARE(w.window().analysis().AnalysisPhase, 2);
  }

  void aCompletedRunMatchesTheConsoleProgram() {
    testing::WindowUnderTest w;
    w.Start({kDemo});
    MainWindow& window = w.window();

    const auto console = ConsoleCounters(RunConsole({"analyze", kDemo}));
    // Pairs the caption printed by the console program with the object name of the label in the
    // window. A caption that is no longer printed makes console.at() throw, so it cannot slip
    // through as an empty value.
    const std::pair<const char*, const char*> labels[] = {{"Files", "AllFiles"},
                                                          {"Source files", "SourceFiles"},
                                                          {"Text files", "TextFiles"},
                                                          {"Binary files", "BinaryFiles"},
                                                          {"Source lines", "SourceLines"},
                                                          {"Procedures", "Procedures"},
                                                          {"Global procs", "GlobalProcedures"},
                                                          {"Phase", "PhaseNr"}};
    for (const auto& [caption, label] : labels)
      QCOMPARE(Text(window, label).toStdString(), console.at(caption));
    // The label holds the bare number, while the console line carries the unit; it is added here
    // so the two texts can be compared.
    QCOMPARE(Text(window, "SourceSize").toStdString() + " kB", console.at("Source size"));

    const auto dump = nlohmann::json::parse(RunConsole({"dump", kDemo}));
    QStringList fileNames;
    for (const auto& file : dump["Files"]) {
      const QString path = QString::fromStdString(file["Path"].get<std::string>());
      // Keeps what follows the last slash. For an entry without one, lastIndexOf gives -1, so
      // mid(0) returns the whole text, for example "KERNEL".
      fileNames << path.mid(path.lastIndexOf('/') + 1);
    }
    QStringList shownNames;
    for (const QString& line : Lines(testing::Child<QListWidget>(&window, "FileList")))
      shownNames << line.section('\t', 0, 0);
    // The dump's order need not be the window's, so the expected names are sorted without regard
    // to case. The shown names are left as they are, which makes this a check of the list's order
    // as well as its contents.
    fileNames.sort(Qt::CaseInsensitive);
    QCOMPARE(shownNames, fileNames);
    const QStringList procLines = Lines(ProcList(window));
    // The counts are compared first, so the loop below can use one index for both lists.
    QCOMPARE(procLines.size(), static_cast<qsizetype>(dump["Procs"].size()));
    for (qsizetype i = 0; i < procLines.size(); ++i)
      QCOMPARE(procLines[i].section('\t', 1),
               QString::fromStdString(dump["Procs"][i]["Name"].get<std::string>()));

    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("Ready!"));
    QVERIFY(!testing::Child<QPushButton>(&window, "StopButton")->isVisible());
    QVERIFY(MenuVisible(window, "mView"));
    QVERIFY(MenuVisible(window, "mReport"));
    QVERIFY(testing::Child<QAction>(&window, "mFileOpen")->isEnabled());
    QVERIFY(testing::Child<QAction>(&window, "mReportListProcedures")->isEnabled());
    QCOMPARE(Text(window, "TimeLabel"), QStringLiteral("00:00"));
    // The demo has a binary-saved form: its counter turns red.
    QCOMPARE(testing::Child<QLabel>(&window, "BinaryFiles")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
  }

  // Alt and a letter reach one thing in the main window: no two menus, buttons, options or
  // list labels share an access key (hidden ones too, as switches show them).
  void accessKeysAreUnique() {
    testing::WindowUnderTest w;
    widgets::QueueProjectFileName(QString());
    w.Start({});
    MainWindow& window = w.window();
    QMap<QChar, QStringList> owners;
    const auto note = [&owners](const QString& caption) {
      // For "Fi&les:" the mnemonic reads "Alt+L" in portable text, and its last character is the
      // key. A caption without an access key gives an empty sequence and is not noted.
      const QString key = QKeySequence::mnemonic(caption).toString(QKeySequence::PortableText);
      if (!key.isEmpty()) owners[key.back().toUpper()] << caption;
    };
    for (QAction* menu : window.menuBar()->actions()) note(menu->text());
    // findChildren also descends into dialogs owned by the main window. Their access keys work in
    // their own window and may repeat those here, so widgets whose window() is another one are
    // left out.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      if (button->window() == &window) note(button->text());
    // A label passes its access key on to its buddy; without a buddy it has no key to clash.
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->window() == &window && label->buddy() != nullptr) note(label->text());
    // Two known keys must have been collected, otherwise the loop below could pass on an empty
    // map.
    QVERIFY(owners.contains(QChar('L')));  // "Fi&les:"
    QVERIFY(owners.contains(QChar('E')));  // "H&elp"
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
      QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(", "))));
  }

  // The largest project's counters (250 files, 50 MB of source) fit in the fixed window:
  // it keeps its size, and no counter label overlaps another or is cut.
  void theLargestCountersFit() {
    testing::WindowUnderTest w;
    w.Start({kDemo});
    MainWindow& window = w.window();
    QApplication::processEvents();
    const QSize before = window.size();
    const std::pair<const char*, const char*> largest[] = {
        {"SourceLines", "99999999"},   {"SourceSize", "99999999"},
        {"AllFiles", "250"},           {"TextFiles", "250"},
        {"TimeLabel", "59:59"},        {"Procedures", "99999"},
        {"GlobalProcedures", "99999"}, {"SourceFiles", "250"},
        {"BinaryFiles", "250"},        {"PhaseNr", "2/2"}};
    // The texts are put straight into the labels, as no project of that size is at hand; only the
    // layout is under test here.
    for (const auto& [name, text] : largest) testing::Child<QLabel>(&window, name)->setText(text);
    QApplication::processEvents();
    // Applies a pending layout now, so the sizes and positions measured below belong to the new
    // texts.
    window.layout()->activate();
    QCOMPARE(window.size(), before);

    QWidget* counters = testing::Child<QLabel>(&window, "SourceLines")->parentWidget();
    const QList<QLabel*> labels = counters->findChildren<QLabel*>();
    for (QLabel* label : labels) {
      QVERIFY2(
          label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
          qPrintable(label->text()));
      QVERIFY(counters->rect().contains(label->geometry()));
      for (QLabel* other : labels)
        if (other != label)
          QVERIFY2(!label->geometry().adjusted(-1, 0, 1, 0).intersects(other->geometry()),
                   qPrintable(label->text() + " / " + other->text()));
    }
    QVERIFY(window.centralWidget()->rect().contains(counters->geometry()));
  }

  // A file line of the largest kind keeps its "Binary" a blank clear of the scroll bar, in
  // the default font and a larger one: the line is painted in a list made wide enough for
  // all of it, and must end inside the list's width.
  void binaryIsNotCutByTheScrollBar_data() {
    QTest::addColumn<int>("pointSize");  // 0 the default font
    QTest::newRow("default font") << 0;
    QTest::newRow("14 point") << 14;
  }

  void binaryIsNotCutByTheScrollBar() {
    QFETCH(int, pointSize);
    // The font belongs to the whole application, so it is kept here and put back right after
    // Start. That comes before the first check, since a failing QVERIFY returns at once and would
    // leave the larger font to later tests.
    const QFont defaultFont = QApplication::font();
    if (pointSize > 0) {
      QFont larger = defaultFont;
      larger.setPointSize(pointSize);
      QApplication::setFont(larger);
    }
    testing::WindowUnderTest w;
    w.Start({kDemo});
    QApplication::setFont(defaultFont);
    auto* list = testing::Child<QListWidget>(&w.window(), "FileList");
    const QString widest = QStringLiteral("WWWWWWWW.FRM\t12/31/2026 23:59\t999 kB\tBinary");
    // Fills the list up to 40 rows, whatever number the demo brought, so that the vertical scroll
    // bar has to appear and take its share of the width.
    for (int i = 0; list->count() < 40; ++i) list->addItem(QStringLiteral("F%1.BAS").arg(i));
    list->addItem(widest);
    QApplication::processEvents();
    QVERIFY(list->verticalScrollBar()->isVisible());
    // The viewport's width excludes the scroll bar, so this is the room a line really has.
    const int shownWidth = list->viewport()->width();

    list->setFixedWidth(4 * shownWidth);
    QApplication::processEvents();
    QListWidgetItem* item = list->findItems(widest, Qt::MatchExactly).value(0);
    QVERIFY(item != nullptr);
    // The image taken below holds just what is in view, so the row has to be scrolled there first.
    // Its rectangle is in viewport coordinates, the same as those of the grabbed image.
    list->scrollToItem(item);
    const QRect row = list->visualItemRect(item);
    const QImage image = list->viewport()->grab().toImage();
    // The list is now four times as wide, so the right end of the row lies beyond the text and
    // gives the plain background colour.
    const QRgb background = image.pixel(row.right() - 1, row.center().y());
    int inkEnd = 0;
    for (int x = 0; x < row.right(); ++x)
      for (int y = row.top(); y <= row.bottom(); ++y)
        if (image.pixel(x, y) != background) inkEnd = x + 1;
    // A row painted without its text would give 0 and pass the width check below, so the ink must
    // reach past half of the shown width first.
    QVERIFY2(inkEnd > shownWidth / 2, qPrintable(QString::number(inkEnd)));
    const int blank = list->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QVERIFY2(inkEnd + blank <= shownWidth,
             qPrintable(QStringLiteral("%1 + %2 > %3").arg(inkEnd).arg(blank).arg(shownWidth)));
  }

  void openingAgainStartsFromEmptyLists() {
    testing::WindowUnderTest w;
    w.Start({kDemo});
    const int files = testing::Child<QListWidget>(&w.window(), "FileList")->count();
    const int procs = testing::RowCount(ProcList(w.window()));
    widgets::QueueProjectFileName(QString::fromStdString(kDemo));
    testing::Child<QAction>(&w.window(), "mFileOpen")->trigger();
    // A second run that added to the old rows would show more of them than the first.
    QCOMPARE(testing::Child<QListWidget>(&w.window(), "FileList")->count(), files);
    QCOMPARE(testing::RowCount(ProcList(w.window())), procs);
  }

  // Stop is pressed while the first file of phase 1 is being read: the run ends after it.
  void stopInPhaseOne() {
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    auto* stop = testing::Child<QPushButton>(&window, "StopButton");
    // Connected before Start, which does not return until the run is over. The slot is called
    // directly from the change to a file row, in the middle of the run; the visibility test limits
    // the click to the time when Stop is on offer.
    QObject::connect(testing::Child<QListWidget>(&window, "FileList")->model(),
                     &QAbstractItemModel::dataChanged, stop, [stop] {
                       if (stop->isVisible()) stop->click();
                     });
    w.Start({kDemo});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("User Break"));
    QCOMPARE(Text(window, "PhaseNr"), QStringLiteral("1/2"));
    QCOMPARE(window.analysis().AnalysisPhase, 0);
    QCOMPARE(testing::RowCount(ProcList(window)), 0);
    QVERIFY(!stop->isVisible());
    QVERIFY(testing::Child<QAction>(&window, "mFileOpen")->isEnabled());
    AssertRunOptionsHeld(window);
  }

  // Stop is pressed as the procedure list fills at the end of phase 1: phase 2 starts and
  // stops at its first test.
  void stopInPhaseTwo() {
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    auto* stop = testing::Child<QPushButton>(&window, "StopButton");
    QObject::connect(ProcList(window)->model(), &QAbstractItemModel::modelReset, stop,
                     [stop, &window] {
                       // A reset can also come from emptying the list, so the click waits until
                       // there are rows.
                       if (stop->isVisible() && testing::RowCount(ProcList(window)) > 0)
                         stop->click();
                     });
    w.Start({kDemo});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("User Break"));
    QCOMPARE(Text(window, "PhaseNr"), QStringLiteral("2/2"));
    QCOMPARE(window.analysis().AnalysisPhase, 1);
    QVERIFY(testing::RowCount(ProcList(window)) > 0);
    AssertRunOptionsHeld(window);

    // The next completed run gives the options back.
    widgets::QueueProjectFileName(QString::fromStdString(kDemo));
    // The connection would press Stop in the next run as well, so it is removed before that run
    // begins.
    QObject::disconnect(ProcList(window)->model(), nullptr, stop, nullptr);
    // An empty path makes the window ask for a project, and the name queued above is the answer.
    window.OpenProjectFile({});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("Ready!"));
    QVERIFY(window.findChild<dialogs::FileListOptionsDialog*>()
                ->findChild<QCheckBox*>(QStringLiteral("Details"))
                ->isEnabled());
  }

  void closingDuringARunStopsItFirst() {
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    QObject::connect(testing::Child<QListWidget>(&window, "FileList")->model(),
                     &QAbstractItemModel::dataChanged, &window, [&window] {
                       // Row changes outside a run must not close the window, so the running flag
                       // is tested first.
                       if (window.analysis().AnalysisRunning) window.close();
                     });
    w.Start({kDemo});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("User Break"));
    // The window need not be hidden yet when Start returns; QTRY_VERIFY keeps handling events
    // until it is, or until its time runs out.
    QTRY_VERIFY(!window.isVisible());
  }

  void settingsReadAtStartUp() {
    testing::WindowUnderTest w;
    const QString dir = w.configDir() + "/vexilo";
    // Opening a QFile for writing does not create missing directories. The file has to be complete
    // and closed before Start, which is when the settings are read.
    QDir().mkpath(dir);
    QFile ini(dir + "/VEXILO.INI");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Output]\r\nGray=1\r\nWinWord=0\r\n[Options]\r\nDblClick=5\r\n");
    ini.close();
    widgets::QueueProjectFileName(QString());
    w.Start({});
    QVERIFY(testing::Child<QAction>(&w.window(), "mOutputGray")->isChecked());
    QVERIFY(!testing::Child<QAction>(&w.window(), "mOutputUseWord")->isChecked());
    // Out of range: the default, the detail window.
    QVERIFY(testing::Child<QAction>(&w.window(), "mOptionsDblClick1")->isChecked());
    QVERIFY(!testing::Child<QAction>(&w.window(), "mOptionsDblClick0")->isChecked());

    // Written when changed, read by the next start.
    testing::Child<QAction>(&w.window(), "mOptionsDblClick0")->trigger();
    // Gray was read as 1, so triggering the checkable action turns it off; the setting must follow
    // at once, before the second start reads it back.
    testing::Child<QAction>(&w.window(), "mOutputGray")->trigger();
    QCOMPARE(w.settings().GetChoice(settings::kOptionsDblClick), 0);
    QVERIFY(!w.settings().GetFlag(settings::kOutputGray));
    w.Make();
    widgets::QueueProjectFileName(QString());
    w.Start({});
    QVERIFY(testing::Child<QAction>(&w.window(), "mOptionsDblClick0")->isChecked());
    QVERIFY(!testing::Child<QAction>(&w.window(), "mOutputGray")->isChecked());
  }

  void helpKeyOpensTheTopicOfWhatHasTheFocus() {
    testing::WindowUnderTest w;
    widgets::QueueProjectFileName(QString());
    w.Start({});
    MainWindow& window = w.window();
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(widgets::HelpWindowInstance() != nullptr);
    QCOMPARE(widgets::HelpWindowInstance()->CurrentPage(), QStringLiteral("contents.html"));

    auto* file = testing::Child<QMenu>(&window, "mFile");
    // With an entry highlighted, the menu's help context is that of the entry, here the Open
    // Project topic.
    file->setActiveAction(testing::Child<QAction>(&window, "mFileOpen"));
    QCOMPARE(widgets::HelpContextFor(file),
             widgets::HelpContextOf(widgets::HelpTopic::OpenProject));
    QCOMPARE(widgets::HelpContextFor(window.findChild<dialogs::FileListOptionsDialog*>()),
             widgets::HelpContextOf(widgets::HelpTopic::ListFiles));
    // The file list has no topic of its own, which is reported as 0.
    QCOMPARE(widgets::HelpContextFor(testing::Child<QListWidget>(&window, "FileList")), 0);
    // The help window is reached through a free function and not through this main window, so it
    // is closed explicitly.
    widgets::CloseHelp();
  }

  // The program finds its settings through XDG_CONFIG_HOME, as it does outside the tests.
  void settingsLiveUnderXdgConfigHome() {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const settings::SettingsEnvironment env = settings::SettingsEnvironment::FromProcess();
    // The variable is put back as soon as the environment has been read, before a check can leave
    // the function. qgetenv returns a null array for a variable that was not set, which differs
    // from one set to empty, so the first is unset again and the second restored.
    if (saved.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", saved);
    const platform::HostFiles files(platform::HostEnvironment::FromProcess());
    settings::SettingsFile settings(files, env);
    QCOMPARE(QString::fromStdString(settings.path()), config.path() + "/vexilo/VEXILO.INI");
    // Declared after the files, the settings and the temporary directory, so it is destroyed
    // before them.
    MainWindow window(files, settings);
    widgets::QueueProjectFileName(QString());
    window.StartUp(CommandLine{});
    window.OpenStartProject();
    window.findChild<QAction*>(QStringLiteral("mOptionsDblClick0"))->trigger();
    QFile ini(config.path() + "/vexilo/VEXILO.INI");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("[Options]\r\nDblClick=0\r\n"));
  }

 private:
  // After a stopped run the options that need phase 2 stay cleared and disabled.
  static void AssertRunOptionsHeld(MainWindow& window) {
    auto* files = window.findChild<dialogs::FileListOptionsDialog*>();
    auto* details = files->findChild<QCheckBox*>(QStringLiteral("Details"));
    // A failing QVERIFY returns from this helper alone. The failure is recorded, but the calling
    // test carries on with its next statement.
    QVERIFY(!details->isEnabled());
    QVERIFY(!details->isChecked());
    auto* procs = window.findChild<dialogs::ProcedureListOptionsDialog*>();
    for (const char* name : {"CallingProcs", "CalledProcs", "Alive", "Dead"})
      QVERIFY(!procs->findChild<QCheckBox*>(QString::fromLatin1(name))->isEnabled());
  }
};

}  // namespace vexilo::desktop

// Supplies main(): it creates the application object that widgets need and runs the test class.
// The .moc include goes with it because a class with Q_OBJECT defined in a source file needs its
// generated code in the same file.
QTEST_MAIN(vexilo::desktop::MainWindowTest)
#include "main_window_test.moc"
