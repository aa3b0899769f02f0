// File > "Changes since saved analysis" in the real main window: enabled once the project
// has an analysis file, the report at the report destination with the console's very text,
// and the message when the analysis file has gone.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli_app.h"
#include "engine/text_utils.h"
#include "support/main_window_fixture.h"
#include "support/temp_project.h"
#include "support/widget_test.h"

namespace vexilo::desktop {

namespace fs = std::filesystem;

namespace {

const std::string kFixture = VEXILO_FIXTURES_DIR "/changes";

bool ChangesEnabled(MainWindow& w) {
  emit testing::Child<QMenu>(&w, "mFile")->aboutToShow();
  return testing::Child<QAction>(&w, "mFileChanges")->isEnabled();
}

std::string ConsoleChanges(const std::string& project) {
  std::ostringstream out, err;
  cli::RunCli({"changes", project}, cli::Console{out, err});
  return out.str();
}

}  // namespace

class MainWindowChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowShowsWhatTheConsolePrints() {
    testing::TempProject dir;
    for (const char* name : {"CHANGES.MAK", "MAIN.FRM", "UTIL.BAS", "OLD.BAS"})
      fs::copy(kFixture + "/" + name, dir.dir() / name);
    const std::string mak = dir.Path("CHANGES.MAK");
    testing::WindowUnderTest under;
    under.Start({mak});
    MainWindow& w = under.window();
    QVERIFY(!ChangesEnabled(w));

    testing::Child<QAction>(&w, "mFileSaveAnalysis")->trigger();
    QVERIFY(fs::exists(dir.Path("CHANGES.anl")));
    QVERIFY(ChangesEnabled(w));
    for (const char* name : {"CHANGES.MAK", "MAIN.FRM", "UTIL.BAS", "NEW.BAS"})
      fs::copy(kFixture + "/edited/" + name, dir.dir() / name,
               fs::copy_options::overwrite_existing);
    fs::remove(dir.Path("OLD.BAS"));

    widgets::ClearMessageRecord();
    testing::Child<QAction>(&w, "mFileChanges")->trigger();
    const std::string shown = w.output().ReportBufferText();
    QCOMPARE(shown, ConsoleChanges(mak));
    QVERIFY(shown.find("Files Added\t\r\n\r\nNEW.BAS\r\n") != std::string::npos);
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(w.displayWindows().Existing(1) != nullptr);
    // The window's own analysis is the one opened, untouched by the comparison.
    QVERIFY(w.analysis().FindFile(ToUpperAscii(dir.Path("OLD.BAS"))) != 0);

    // An analysis file that is not one: the message, and no report.
    dir.WriteBytes("CHANGES.anl", "Not an analysis\r\n");
    QVERIFY(ChangesEnabled(w));
    testing::Child<QAction>(&w, "mFileChanges")->trigger();
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QCOMPARE(widgets::ShownMessages()[0].text,
             "'" + dir.Path("CHANGES.anl") + "' is not an analysis file this version can read.");
    QCOMPARE(w.output().ReportBufferText(), shown);

    fs::remove(dir.Path("CHANGES.anl"));
    QVERIFY(!ChangesEnabled(w));
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowChangesTest)
#include "main_window_changes_test.moc"
