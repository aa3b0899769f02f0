// File > Export > "HTML site..." in the real main window: greyed before an analysis, then the
// chosen folder receives the site and the message names its index; a folder that cannot be
// made is a message and no site.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <string>

#include "desktop/html_site_export.h"
#include "support/main_window_fixture.h"
#include "support/temp_project.h"
#include "support/widget_test.h"

namespace vexilo::desktop {

// Each test runs the export through the real menu action with the folder answer queued beforehand,
// then judges it by the recorded messages and, on success, by the files on disk. The order
// matters: the analysis starts first, the message record is cleared next, the folder is queued,
// and only then is the action triggered. Every test builds its own window, but the message record
// is shared between them.
class MainWindowExportTest : public QObject {
  Q_OBJECT

 private slots:
  void htmlSiteIsWrittenToTheChosenFolder() {
    testing::WindowUnderTest demo;
    MainWindow& w = demo.window();
    // The menu is never opened here, so its signal is emitted by hand before the entry's state is
    // read.
    emit testing::Child<QMenu>(&w, "mFile")->aboutToShow();
    QAction* entry = testing::Child<QAction>(&w, "mFileExportHtml");
    QVERIFY(!entry->isEnabled());

    demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
    emit testing::Child<QMenu>(&w, "mFile")->aboutToShow();
    QVERIFY(entry->isEnabled());
    testing::TempProject dir;
    const std::string site = dir.Path("site");
    widgets::ClearMessageRecord();
    QueueSiteFolder(QString::fromStdString(site));
    entry->trigger();
    // A failed QCOMPARE returns from the test, so element 0 is read only when it exists.
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QCOMPARE(widgets::ShownMessages()[0].text, "The site was written to " + site + "/index.html.");
    const std::string index = testing::ReadAll(site + "/index.html");
    // The counters are the window's own labels.
    QVERIFY2(index.find("<tr><th>Source size</th><td>43 kB</td></tr>") != std::string::npos,
             index.c_str());
    QVERIFY(!testing::ReadAll(site + "/9-addrbook-bas.html").empty());
  }

  void aFolderThatCannotBeMadeIsAMessage() {
    testing::WindowUnderTest demo;
    demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
    testing::TempProject dir;
    // A regular file cannot have children, so creating "site" beneath FILE must fail.
    const std::string blocker = dir.Write("FILE", "not a folder");
    widgets::ClearMessageRecord();
    QueueSiteFolder(QString::fromStdString(blocker + "/site"));
    testing::Child<QAction>(&demo.window(), "mFileExportHtml")->trigger();
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QVERIFY2(widgets::ShownMessages()[0].text.starts_with("Cannot create directory '" + blocker),
             widgets::ShownMessages()[0].text.c_str());
  }

  void cancellingWritesNothing() {
    testing::WindowUnderTest demo;
    demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
    widgets::ClearMessageRecord();
    // A null string is also what QFileDialog::getExistingDirectory returns when the user cancels.
    QueueSiteFolder(QString());
    testing::Child<QAction>(&demo.window(), "mFileExportHtml")->trigger();
    QVERIFY(widgets::ShownMessages().empty());
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowExportTest)
#include "main_window_export_test.moc"
