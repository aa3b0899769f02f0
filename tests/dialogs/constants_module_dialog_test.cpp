// The Generate constants module dialog over a project with two constants files and a binary
// module: the list and its preselection, the refusal without a file, the save dialog through
// its hook, the module written with the chosen action, a failed write that keeps the dialog
// open, and a cancelled save.
#include "dialogs/constants_module_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "tools/constants_module.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"

namespace vexilo::dialogs {
namespace {

// Runs the dialog over one project analysed once and shared by the tests, each with its own
// dialog. The save dialog is answered from a static queue and messages are recorded instead of
// waiting for a user, so a click on Generate runs through to the end. The tests then compare the
// messages, the file in a temporary folder and whether the dialog is still open: it closes after a
// successful write only, and stays for a refusal, a failed write or a cancel.
constexpr const char* kFixtureDir = VEXILO_FIXTURES_DIR "/constants_module";

// The texts in list order, so that one comparison checks both the entries and their sorting.
QStringList Entries(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

}  // namespace

class ConstantsModuleDialogTest : public QObject {
  Q_OBJECT

 public:
  // a_ is constructed from host_ and files_, so both must stay declared before it.
  ConstantsModuleDialogTest()
      : files_(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a_(host_, files_) {}

 private slots:
  void initTestCase() {
    QVERIFY(OpenProject(a_, std::string(kFixtureDir) + "/CONSMOD.MAK", nullptr) ==
            OpenResult::Completed);
    // If the temporary folder could not be made, the tests that write would fail for a misleading
    // reason; this stops the run first.
    QVERIFY(out_.isValid());
  }

  void init() {
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
    widgets::SaveAsDialog::ClearFileNames();
    // With the last folder forgotten, the folder the dialog proposes does not depend on which test
    // saved before.
    widgets::SaveAsDialog::ForgetLastFolder();
  }

  void cleanup() {
    widgets::SetAutoAnswerMessages(false);
    // A test may leave a queued name unused, as the refusal without a file does; it must not
    // answer a later dialog.
    widgets::SaveAsDialog::ClearFileNames();
  }

  void offersTheTextBasicFilesWithConstantTxtChosen() {
    ConstantsModuleDialog dialog(a_);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate constants module"));
    auto* list = testing::Child<QComboBox>(&dialog, "Filelist");
    QCOMPARE(Entries(list),
             (QStringList{"CONSTANT.TXT", "DATACONS.TXT", "START_UP.BAS", "STARTS.BAS"}));
    QCOMPARE(list->currentText(), QStringLiteral("CONSTANT.TXT"));
    // Each entry carries the index of its file in the analysis as item data. Generating works from
    // that index, so it must match the text shown.
    QCOMPARE(query::FileNameOf(a_, list->currentData().toInt()), std::string("CONSTANT.TXT"));
    QVERIFY(testing::Child<QRadioButton>(&dialog, "Action0")->isChecked());
    QCOMPARE(testing::Child<QRadioButton>(&dialog, "Action1")->text(),
             QStringLiteral("Comment out unused constants"));
    QCOMPARE(testing::Child<QPushButton>(&dialog, "Generate")->text(),
             QStringLiteral("&Generate..."));
    QVERIFY(testing::Child<QLabel>(&dialog, "Label2")
                ->text()
                .endsWith(QStringLiteral("replace the CONSTANT.TXT or DATACONST.TXT file.")));
  }

  void withoutAFileItAsksForOne() {
    ConstantsModuleDialog dialog(a_);
    dialog.show();
    // A widget has focus only in an active window, so without this the focus check below could not
    // succeed.
    QVERIFY(testing::Activate(&dialog));
    auto* list = testing::Child<QComboBox>(&dialog, "Filelist");
    // Index -1 leaves the combo box with no current entry, the state that Generate must refuse.
    list->setCurrentIndex(-1);
    const QString path = out_.filePath(QStringLiteral("NEVER.BAS"));
    // Queued though no dialog should ask for it: if the refusal failed, the module would be
    // written here and the last check would find it.
    widgets::SaveAsDialog::QueueFileName(path);
    testing::Click(testing::Child<QPushButton>(&dialog, "Generate"));
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QCOMPARE(widgets::ShownMessages()[0].text, std::string("Pick up a source file first!"));
    QCOMPARE(widgets::ShownMessages()[0].icon, MessageIcon::Exclamation);
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(dialog.isVisible());
    QVERIFY(!QFile::exists(path));
  }

  void writesTheModuleWithTheChosenAction() {
    const std::string path = out_.filePath(QStringLiteral("DATA.BAS")).toStdString();
    // An existing file shows that the old content is replaced. The unnamed stream is closed at the
    // end of the statement, before the dialog writes to the same path.
    std::ofstream(path, std::ios::binary) << "older module";
    ConstantsModuleDialog dialog(a_);
    dialog.show();
    auto* list = testing::Child<QComboBox>(&dialog, "Filelist");
    list->setCurrentIndex(list->findText(QStringLiteral("DATACONS.TXT")));
    testing::Click(testing::Child<QRadioButton>(&dialog, "Action1"));
    widgets::SaveAsDialog::QueueFileName(QString::fromStdString(path));
    testing::Click(testing::Child<QPushButton>(&dialog, "Generate"));

    const widgets::SaveAsRequest& asked = widgets::SaveAsDialog::LastRequest();
    QCOMPARE(asked.title, QStringLiteral("Save Constants Module"));
    QCOMPARE(asked.nameFilters, (QStringList{"Basic modules (*.bas)", "All files (*.*)"}));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("bas"));
    QVERIFY(asked.overwritePrompt);
    // Both sides are made canonical, as the same folder may be spelled differently, through a link
    // or a relative part. The proposed folder is the project's.
    QCOMPARE(QDir(asked.directory).canonicalPath(), QDir(kFixtureDir).canonicalPath());

    const std::string today =
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    // The expected text comes from the generator itself. What is tested is that the dialog passes
    // the chosen file, action and date and writes the result unchanged, not the wording of the
    // module.
    QCOMPARE(testing::ReadAll(path),
             tools::ConstantsModuleText(a_, list->currentData().toInt(),
                                        tools::UnusedDeclarations::CommentOut, today));
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    const Message& done = widgets::ShownMessages()[0];
    QCOMPARE(done.title, std::string("Module generated"));
    QCOMPARE(done.icon, MessageIcon::Information);
    QCOMPARE(done.text,
             "Now you can remove DATACONS.TXT from your project and replace it with " + path + ".");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
  }

  void aFailedWriteKeepsTheDialogOpenForAnotherName() {
    ConstantsModuleDialog dialog(a_);
    dialog.show();
    // NODIR does not exist in the temporary folder, so opening the file fails whatever the user's
    // rights.
    const QString missing = out_.filePath(QStringLiteral("NODIR/CONSTS.BAS"));
    const QString good = out_.filePath(QStringLiteral("CONSTS.BAS"));
    widgets::SaveAsDialog::QueueFileName(missing);
    testing::Click(testing::Child<QPushButton>(&dialog, "Generate"));
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    QCOMPARE(widgets::ShownMessages()[0].text,
             missing.toStdString() + ": No such file or directory");
    QCOMPARE(widgets::ShownMessages()[0].icon, MessageIcon::Exclamation);
    QVERIFY(dialog.isVisible());

    // The same dialog is used again without choosing anything anew: after a failure, another name
    // is enough.
    widgets::SaveAsDialog::QueueFileName(good);
    testing::Click(testing::Child<QPushButton>(&dialog, "Generate"));
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{2});
    QCOMPARE(widgets::ShownMessages()[1].title, std::string("Module generated"));
    // "Remove unused constants": only the live declarations.
    const std::string module = testing::ReadAll(good.toStdString());
    // Neither list nor action was touched, so this is CONSTANT.TXT with the first action. A used
    // constant stays, with CR LF at its end; KEY_F1 must be gone altogether, not just commented
    // out.
    QVERIFY(module.find("Global Const ANSWER_YES = -1\r\n") != std::string::npos);
    QVERIFY(module.find("KEY_F1") == std::string::npos);
    QVERIFY(!dialog.isVisible());
  }

  void aCancelledSaveWritesNothing() {
    ConstantsModuleDialog dialog(a_);
    dialog.show();
    // An empty name is what a cancelled save dialog returns. Unlike a failed write, it brings no
    // message.
    widgets::SaveAsDialog::QueueFileName(QString());
    testing::Click(testing::Child<QPushButton>(&dialog, "Generate"));
    QVERIFY(widgets::ShownMessages().empty());
    QVERIFY(dialog.isVisible());
  }

 private:
  SilentHost host_;
  platform::HostFiles files_;
  Analysis a_;
  QTemporaryDir out_;
};

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::ConstantsModuleDialogTest)
#include "constants_module_dialog_test.moc"
