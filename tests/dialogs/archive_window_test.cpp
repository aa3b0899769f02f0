// The archive window over the demo: its controls and selection, files added from one
// multiple selection and again, the list file alone, a ZIP archive packed for real, and the
// archivers that cannot be started or that fail, reported after the window has closed.
#include "dialogs/archive_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "dialogs/archiver_watch.h"
#include "platform/process.h"
#include "settings/archive_setting.h"
#include "settings/settings.h"
#include "support/archive_listing.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"

namespace vexilo::dialogs {

using testing::Child;

// Drives the archive window through its own buttons over a demo project opened once to phase 1.
// Each test gets a fresh window and empty dialog queues; a test queues the file names that the
// next dialog is to return, clicks, then reads the list, the written file or the recorded
// messages. An archiver runs on after the window has hidden, and its watch hangs under the owner
// widget, so tests that start one wait there before they look at the result. Queues and message
// record are static, shared by all windows.
class ArchiveWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Opens the project once for all tests, as they only read the analysis. Messages are answered
  // automatically from here on; otherwise a message box would wait for a user and stop the run.
  void initTestCase();
  // Runs before each test. Clearing the queued names, the last folder and the message record keeps
  // one test from feeding a dialog or a message count of the next.
  void init();
  void cleanup();
  void controlsAndTheProjectsSelection();
  void threeFilesOfOneSelectionAreAddedOnce();
  void listFilesOnlyWritesTheSelectionAndStartsNothing();
  void zipArchiveIsPackedWithoutWaiting();
  void archiverThatCannotStartOrFailsIsReported();
  void dosNamesSettingWritesTheListForDos();

 private:
  // getenv returns null when PATH is not set, and a std::string must not be built from null, hence
  // the empty string. Static, because the initializer of files_ already calls it.
  static std::string SearchPath() { return std::getenv("PATH") ? std::getenv("PATH") : ""; }
  // Looks in the window of the running test, so it is usable only between init() and cleanup().
  QListWidget* list() const { return Child<QListWidget>(window_, "FileList"); }
  QPushButton* button(const char* name) const { return Child<QPushButton>(window_, name); }
  // Waits until every archiver watch has ended.
  bool WatchesEnded() const { return owner_.findChildren<ArchiverWatch*>().isEmpty(); }

  // host_ and files_ must stay declared before analysis_, which is constructed from both: members
  // are initialized in declaration order and destroyed in reverse.
  SilentHost host_;
  platform::HostFiles files_{platform::HostEnvironment{"/nonexistent-wine-prefix", SearchPath()}};
  Analysis analysis_{host_, files_};
  // Parent of every window and of the archiver watches. A watch therefore can outlive the closing
  // of the window that started it.
  QWidget owner_;
  testing::TempProject dir_;
  ArchiveWindow* window_ = nullptr;
};

void ArchiveWindowTest::initTestCase() {
  QCOMPARE(OpenProject(analysis_, testing::kDemoProject, nullptr, RunDepth::PhaseOne),
           OpenResult::Completed);
  widgets::SetAutoAnswerMessages(true);
}

void ArchiveWindowTest::init() {
  widgets::ClearFilesToOpen();
  widgets::SaveAsDialog::ClearFileNames();
  widgets::SaveAsDialog::ForgetLastFolder();
  widgets::ClearMessageRecord();
  window_ = new ArchiveWindow(analysis_, nullptr, &owner_);
  window_->show();
}

void ArchiveWindowTest::cleanup() {
  delete window_;
  window_ = nullptr;
}

void ArchiveWindowTest::controlsAndTheProjectsSelection() {
  QCOMPARE(window_->windowTitle(), QStringLiteral("Pack Project Files"));
  QCOMPARE(Child<QLineEdit>(window_, "ARJCommand")->text(), QStringLiteral("arj a -jm -y"));
  QCOMPARE(Child<QLineEdit>(window_, "ZIPCommand")->text(), QStringLiteral("7z a -tzip"));
  QCOMPARE(Child<QLabel>(window_, "ListFile")->text(), QStringLiteral("(temporary)"));
  // Without a list file there is nowhere to write the names, so the button stays disabled until
  // one is selected.
  QVERIFY(!button("ListFilesOnly")->isEnabled());
  const QList<QPair<const char*, const char*>> captions{
      {"DOIT(0)", "Pack &ARJ..."},      {"DOIT(1)", "Pack &PKZIP..."},
      {"SelectListFile", "&Select..."}, {"ListFilesOnly", "List files onl&y"},
      {"Add", "A&dd files..."},         {"Cancel", "Cancel"}};
  for (const auto& [name, caption] : captions)
    QCOMPARE(button(name)->text(), QString::fromLatin1(caption));
  QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);

  const QStringList rows = testing::Rows(list());
  // One row per file of the project and one more, the project file itself, which comes last.
  QCOMPARE(rows.size(), analysis_.NumFiles + 1);
  const QString demo = QStringLiteral(VEXILO_EXAMPLES_DIR "/demo/");
  QCOMPARE(rows.front(), demo + "MAINFORM.FRM");
  QCOMPARE(rows.back(), demo + "DEMO.MAK");
  // The control library and the libraries the Declares name are no sources.
  QStringList unselected;
  for (int row = 0; row < list()->count(); ++row)
    if (!list()->item(row)->isSelected()) unselected << rows[row];
  QCOMPARE(unselected, (QStringList{"/nonexistent-wine-prefix/drive_c/WINDOWS/SYSTEM/CMDIALOG.VBX",
                                    "USER", "KERNEL", "GDI"}));
}

void ArchiveWindowTest::threeFilesOfOneSelectionAreAddedOnce() {
  const int before = list()->count();
  // Deselects a row first, to show below that adding files leaves the user's own choice alone.
  list()->item(0)->setSelected(false);
  const QString one = QString::fromStdString(dir_.Write("ONE.DOC", "1"));
  const QString two = QString::fromStdString(dir_.Write("TWO.ICO", "2"));
  const QString three = QString::fromStdString(dir_.Write("THREE.TXT", "3"));
  // The three names are the answer to one open dialog, as a multiple selection gives them, not to
  // three dialogs in a row.
  widgets::QueueFilesToOpen({one, two, three});
  testing::Click(button("Add"));
  QCOMPARE(widgets::AskedOpenDialogs(), QStringList{"Add files to packing list"});
  QCOMPARE(list()->count(), before + 3);
  for (int row = before; row < before + 3; ++row) QVERIFY(list()->item(row)->isSelected());
  QVERIFY(!list()->item(0)->isSelected());

  // Neither name adds a row: TWO.ICO came with the first click, and global.bas counts as already
  // listed although it is given in lower case here.
  widgets::QueueFilesToOpen({two, QStringLiteral(VEXILO_EXAMPLES_DIR "/demo/global.bas")});
  testing::Click(button("Add"));
  QCOMPARE(list()->count(), before + 3);
  QVERIFY(window_->isVisible());
}

void ArchiveWindowTest::listFilesOnlyWritesTheSelectionAndStartsNothing() {
  const std::string listFile = dir_.Path("PACK.LST");
  // The name must be queued before the click, because the dialog takes its answer from the queue
  // while the click is being handled.
  widgets::SaveAsDialog::QueueFileName(QString::fromStdString(listFile));
  testing::Click(button("SelectListFile"));
  QCOMPARE(Child<QLabel>(window_, "ListFile")->text(), QString::fromStdString(listFile));
  QVERIFY(button("ListFilesOnly")->isEnabled());
  // Starts at row 1, so row 0, MAINFORM.FRM, is the only one left selected and the list file must
  // hold exactly that line, ended by a plain LF.
  for (int row = 1; row < list()->count(); ++row) list()->item(row)->setSelected(false);
  testing::Click(button("ListFilesOnly"));
  QCOMPARE(testing::ReadAll(listFile), std::string(VEXILO_EXAMPLES_DIR "/demo/MAINFORM.FRM\n"));
  QCOMPARE(window_->result(), int(QDialog::Accepted));
  QVERIFY(!window_->isVisible());
  QVERIFY(WatchesEnded());

  // Nothing selected: the list stays empty and the window stays open.
  window_->show();
  list()->clearSelection();
  testing::Click(button("ListFilesOnly"));
  // The file held one line from the first click, so an empty file shows that it is rewritten even
  // when no row is selected.
  QCOMPARE(testing::ReadAll(listFile), std::string());
  QVERIFY(window_->isVisible());
}

void ArchiveWindowTest::zipArchiveIsPackedWithoutWaiting() {
  // The test needs the real program; on a machine without it the test is skipped instead of
  // failing.
  if (platform::FindProgramOnPath("7z", SearchPath()).empty()) QSKIP("7z is not installed");
  const std::string archive = dir_.Path("DEMO.ZIP");
  widgets::SaveAsDialog::QueueFileName(QString::fromStdString(archive));
  testing::Click(button("DOIT(1)"));
  const widgets::SaveAsRequest& asked = widgets::SaveAsDialog::LastRequest();
  QCOMPARE(asked.title, QStringLiteral("Archive to file"));
  QCOMPARE(asked.nameFilters, (QStringList{"ZIP files (*.zip)", "All files (*.*)"}));
  QCOMPARE(asked.defaultSuffix, QStringLiteral("zip"));
  QVERIFY(asked.overwritePrompt);
  // The window is already hidden when the click returns, while 7z may still be at work. Reading
  // the archive before the watch has ended could find it half written.
  QVERIFY(!window_->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(WatchesEnded(), 20000);
  QVERIFY(widgets::ShownMessages().empty());
  const std::string listing = testing::ArchiveListing("7z", archive);
  // Looks for the file count in the listing 7z prints of the finished archive; on failure the
  // whole listing is shown.
  QVERIFY2(listing.find("12 files") != std::string::npos, listing.c_str());
}

void ArchiveWindowTest::archiverThatCannotStartOrFailsIsReported() {
  // A cancelled archive dialog ends the command.
  widgets::SaveAsDialog::QueueFileName(QString());
  // An empty name stands for Cancel in the save dialog. The window stays open, so the same window
  // serves the next step.
  testing::Click(button("DOIT(0)"));
  QVERIFY(window_->isVisible());

  Child<QLineEdit>(window_, "ARJCommand")->setText(QStringLiteral("no-such-arj a"));
  const std::string archive = dir_.Path("X.ARJ");
  widgets::SaveAsDialog::QueueFileName(QString::fromStdString(archive));
  testing::Click(button("DOIT(0)"));
  // A program that cannot be started is reported within the click, so no waiting is needed here.
  // The message names only the first word of the command, no-such-arj, without its argument.
  QCOMPARE(widgets::ShownMessages().size(), std::size_t(1));
  QCOMPARE(widgets::ShownMessages()[0].text,
           std::string("Cannot start the archiver no-such-arj: it is not installed or not on "
                       "the path."));
  QVERIFY(!window_->isVisible());

  window_->show();
  // The standard command false starts normally and ends with status 1, whatever its arguments.
  // This reaches the other failure, the one known only once the process has ended.
  Child<QLineEdit>(window_, "ZIPCommand")->setText(QStringLiteral("false"));
  widgets::SaveAsDialog::QueueFileName(QString::fromStdString(dir_.Path("X.ZIP")));
  testing::Click(button("DOIT(1)"));
  QVERIFY(!window_->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(WatchesEnded(), 20000);
  // The record was last cleared in init(), so the first failure is still at index 0 and this one
  // is at index 1.
  QCOMPARE(widgets::ShownMessages().size(), std::size_t(2));
  QCOMPARE(widgets::ShownMessages()[1].text,
           "The archiver false ended with exit status 1; the archive " + dir_.Path("X.ZIP") +
               " may be missing or incomplete.");
}

void ArchiveWindowTest::dosNamesSettingWritesTheListForDos() {
  settings::SettingsEnvironment env;
  // Puts the settings file under the temporary folder, so the user's own settings are neither read
  // nor changed.
  env.configHome = dir_.Path("config");
  settings::SettingsFile settings(files_, env);
  QVERIFY(settings.PutFlag(settings::kArchiveDosNames, true));
  // A second window is needed because the one from init() was built with null for its settings. It
  // is declared after settings, so it is destroyed before the object it points to.
  ArchiveWindow window(analysis_, &settings, &owner_);
  window.show();
  auto* files = Child<QListWidget>(&window, "FileList");
  // With the project's rows deselected, the added file is the only line expected in the list.
  files->clearSelection();
  // The literal is split because a hex escape takes every hex digit that follows: the a and d of
  // adir would become part of \xB1. The two bytes are n with tilde in UTF-8.
  const std::string added = dir_.Write(
      "A\xC3\xB1"
      "adir.frm",
      "VERSION 2.00\n");
  window.AddFiles({added});
  const std::string listFile = dir_.Path("DOS.LST");
  widgets::SaveAsDialog::QueueFileName(QString::fromStdString(listFile));
  testing::Click(Child<QPushButton>(&window, "SelectListFile"));
  testing::Click(Child<QPushButton>(&window, "ListFilesOnly"));
  // n with tilde is A4 in code page 437; the lines end with CR LF.
  QCOMPARE(testing::ReadAll(listFile), dir_.Path("A\xA4"
                                                 "adir.frm") +
                                           "\r\n");
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::ArchiveWindowTest)
#include "archive_window_test.moc"
