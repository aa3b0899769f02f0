// File > "Archive project files..." in the real main window: it opens the archive window
// modally over the analysed project, and a list file written from it holds the project's
// selection.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <string>

#include "support/main_window_fixture.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/file_dialogs.h"

namespace vexilo::desktop {

// Triggers the archive command and works the window it opens from inside a ModalWatch callback,
// because trigger() does not return while a modal window is up. The callback notes the title and
// row count, then clicks through to a list file. The checks follow once trigger() is back, on the
// noted values and on the file.
class MainWindowArchiveTest : public QObject {
  Q_OBJECT

 private slots:
  void archiveEntryOpensThePackerModally() {
    testing::WindowUnderTest demo;
    demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
    MainWindow& w = demo.window();
    emit testing::Child<QMenu>(&w, "mFile")->aboutToShow();
    QAction* entry = testing::Child<QAction>(&w, "mFileArchive");
    QVERIFY(entry->isEnabled());

    testing::TempProject dir;
    const std::string listFile = dir.Path("DEMO.LST");
    widgets::SaveAsDialog::ClearFileNames();
    // The answer is queued before the command runs, since SelectListFile asks for its name while
    // the modal window is open.
    widgets::SaveAsDialog::QueueFileName(QString::fromStdString(listFile));
    // These are copied out in the callback, as the window may be gone when the checks run.
    QString title;
    int rows = 0;
    testing::ModalWatch watch([&](QWidget* window) {
      title = window->windowTitle();
      rows = testing::Child<QListWidget>(window, "FileList")->count();
      testing::Click(testing::Child<QPushButton>(window, "SelectListFile"));
      testing::Click(testing::Child<QPushButton>(window, "ListFilesOnly"));
    });
    entry->trigger();
    QCOMPARE(watch.acted(), 1);
    QCOMPARE(title, QStringLiteral("Pack Project Files"));
    QCOMPARE(rows, w.analysis().NumFiles + 1);
    const std::string text = testing::ReadAll(listFile);
    QVERIFY2(text.find("/demo/MAINFORM.FRM\n") != std::string::npos, text.c_str());
    QVERIFY2(text.find("/demo/DEMO.MAK\n") != std::string::npos, text.c_str());
    QVERIFY(widgets::ShownMessages().empty());
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowArchiveTest)
#include "main_window_archive_test.moc"
