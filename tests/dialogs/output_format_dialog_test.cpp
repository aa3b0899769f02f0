// The file-type dialog driven by clicks and keys, and the choice of the output file answered
// through the dialogs' queues: each type's filter, extension and overwrite prompt, cancels, the
// focus on the chosen type, and the folder the save-as dialog starts in.
#include "dialogs/output_format_dialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/widget_test.h"

namespace vexilo::dialogs {
using widgets::SaveAsDialog;
using widgets::SaveAsRequest;

// Tests the choice of an output file at two levels. Some tests show an OutputFormatDialog and
// click or type in it; the others call ChooseOutputFile(), with the answers of both dialogs queued
// beforehand. The queues, the last save-as request and the last folder are static and outlive a
// test, so cleanup() resets the queues and the folder after each test and each data row. What the
// save-as step was asked for is read back from SaveAsDialog::LastRequest().
class OutputFormatDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void showsTheSettingsChoice_data();
  void showsTheSettingsChoice();
  void okConfirmsTheClickedType();
  void cancelAndEscapeDoNotConfirm();
  void enterPressesOk();
  void focusStartsOnTheChosenType_data();
  void focusStartsOnTheChosenType();
  void saveAsStartsInTheProjectFolderThenTheLastUsed();
  void chooseOutputFilePerType_data();
  void chooseOutputFilePerType();
  void chooseOutputFileCancelled();
};

namespace {

// The radio buttons are named FileType0 to FileType2, so the number in the name is the file type
// index used in the settings.
QRadioButton* Option(QDialog& dialog, int index) {
  return testing::Child<QRadioButton>(&dialog, QStringLiteral("FileType%1").arg(index));
}

QPushButton* Button(QDialog& dialog, const char* name) {
  return testing::Child<QPushButton>(&dialog, name);
}

// The file-type dialog answered from the queue, then the save-as dialog from its queue.
OutputFileChoice Choose(const QString& title, int fileTypeIndex,
                        const QString& startDirectory = QString()) {
  // Queue the answers before calling: one for the file type and, if that one confirms, one for the
  // file name.
  return ChooseOutputFile(title, fileTypeIndex, startDirectory);
}

}  // namespace

// An answer left unused by one test would otherwise be taken by the next, and a remembered folder
// would change where its save-as starts.
void OutputFormatDialogTest::cleanup() {
  OutputFormatDialog::ClearAnswers();
  SaveAsDialog::ClearFileNames();
  SaveAsDialog::ForgetLastFolder();
}

void OutputFormatDialogTest::showsTheSettingsChoice_data() {
  QTest::addColumn<int>("setting");
  QTest::addColumn<int>("checked");
  QTest::newRow("text") << 0 << 0;
  QTest::newRow("write") << 1 << 1;
  QTest::newRow("rtf") << 2 << 2;
  // Indexes outside 0 to 2, on either side, fall back to the text file.
  QTest::newRow("below range") << -1 << 0;
  QTest::newRow("above range") << 3 << 0;
}

void OutputFormatDialogTest::showsTheSettingsChoice() {
  QFETCH(int, setting);
  QFETCH(int, checked);
  OutputFormatDialog dialog(setting);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Save as"));
  const char* labels[] = {"Text file", "Windows Write file", "Rich text file (RTF)"};
  for (int i = 0; i < 3; ++i) {
    QVERIFY(Option(dialog, i) != nullptr);
    QCOMPARE(Option(dialog, i)->text(), QString::fromLatin1(labels[i]));
    // Compared for each button, so exactly one is checked and it is the expected one.
    QCOMPARE(Option(dialog, i)->isChecked(), i == checked);
  }
  QCOMPARE(dialog.selectedIndex(), checked);
  QCOMPARE(Button(dialog, "OK")->text(), QStringLiteral("OK"));
  QVERIFY(Button(dialog, "OK")->isDefault());
  QCOMPARE(Button(dialog, "Cancel")->text(), QStringLiteral("Cancel"));
  QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void OutputFormatDialogTest::okConfirmsTheClickedType() {
  OutputFormatDialog dialog(0);
  // show() does not block as a modal run would, so the clicks follow in plain sequence and the
  // result is read afterwards.
  dialog.show();
  QTest::mouseClick(Option(dialog, 2), Qt::LeftButton);
  QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.selectedIndex(), 2);
  QCOMPARE(dialog.selectedFormat(), report::OutputFormat::Rtf);
}

void OutputFormatDialogTest::cancelAndEscapeDoNotConfirm() {
  // Rejected is zero, which is also the result of a QDialog that has not ended. The visibility
  // check is what proves that the click or key closed it.
  OutputFormatDialog clicked(1);
  clicked.show();
  QTest::mouseClick(Button(clicked, "Cancel"), Qt::LeftButton);
  QCOMPARE(clicked.result(), int(QDialog::Rejected));
  QVERIFY(!clicked.isVisible());

  OutputFormatDialog escaped(1);
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  QCOMPARE(escaped.result(), int(QDialog::Rejected));
  QVERIFY(!escaped.isVisible());
}

void OutputFormatDialogTest::enterPressesOk() {
  OutputFormatDialog dialog(1);
  dialog.show();
  // Sent to the dialog itself, where Return presses the default button, OK. The type given at
  // construction stays selected.
  QTest::keyClick(&dialog, Qt::Key_Return);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.selectedIndex(), 1);
}

void OutputFormatDialogTest::focusStartsOnTheChosenType_data() {
  QTest::addColumn<int>("setting");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("chosen");  // after the arrow key and Enter
  // An arrow key moves the focus and the check mark together within the group: Down from 0 gives
  // 1, and Up from 2 gives 1. This works only if the focus starts on the chosen type.
  QTest::newRow("text, down") << 0 << int(Qt::Key_Down) << 1;
  QTest::newRow("write, up") << 1 << int(Qt::Key_Up) << 0;
  QTest::newRow("rtf, up") << 2 << int(Qt::Key_Up) << 1;
}

void OutputFormatDialogTest::focusStartsOnTheChosenType() {
  QFETCH(int, setting);
  QFETCH(int, key);
  QFETCH(int, chosen);
  OutputFormatDialog dialog(setting);
  QWidget* focusAtStart = nullptr;
  const bool confirmed = testing::RunModal([&dialog] { return dialog.Ask(); },
                                           [&](QWidget*) {
                                             // Read while the dialog is open, since the focus is
                                             // gone once it closes; the comparison follows after
                                             // the run.
                                             focusAtStart = QApplication::focusWidget();
                                             QTest::keyClick(focusAtStart, Qt::Key(key));
                                             QTest::keyClick(&dialog, Qt::Key_Return);
                                           });
  QCOMPARE(focusAtStart, Option(dialog, setting));
  QVERIFY(confirmed);
  QCOMPARE(dialog.selectedIndex(), chosen);
}

void OutputFormatDialogTest::saveAsStartsInTheProjectFolderThenTheLastUsed() {
  QTemporaryDir root;
  QVERIFY(root.isValid());
  const QDir dir(root.path());
  // The folders must exist on disk because a missing start folder is replaced by the current
  // directory. "gone" is never created, for that case.
  for (const char* name : {"project", "reports", "other"}) QVERIFY(dir.mkdir(name));
  const QString project = dir.filePath("project");
  const QString reports = dir.filePath("reports");
  const QString title = QString::fromLatin1(kChooseFileTitle);

  // Returns the folder in which this choice started, so the effect of an answer is seen only in
  // the next call. An empty answer cancels the save-as dialog.
  auto startOfNextChoice = [&](const QString& start, const QString& answer) {
    OutputFormatDialog::QueueAnswer(0);
    SaveAsDialog::QueueFileName(answer);
    Choose(title, 0, start);
    return SaveAsDialog::LastRequest().directory;
  };
  QCOMPARE(startOfNextChoice(project, reports + "/a.txt"), project);
  // The folder chosen last, as long as the project is the same.
  QCOMPARE(startOfNextChoice(project, QString()), reports);
  // Still reports, as the cancelled choice before did not change the remembered folder. This
  // answer lies in project, which is where the next choice starts.
  QCOMPARE(startOfNextChoice(project, project + "/b.txt"), reports);
  QCOMPARE(startOfNextChoice(project, QString()), project);
  // Another project starts in its own folder.
  QCOMPARE(startOfNextChoice(dir.filePath("other"), QString()), dir.filePath("other"));
  // Without a project (or with a folder gone), the current directory.
  QCOMPARE(startOfNextChoice(QString(), QString()), QDir::currentPath());
  QCOMPARE(startOfNextChoice(dir.filePath("gone"), QString()), QDir::currentPath());
}

void OutputFormatDialogTest::chooseOutputFilePerType_data() {
  QTest::addColumn<int>("index");
  // The enum is carried as int, so the column needs no metatype registration.
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<bool>("overwritePrompt");
  QTest::newRow("text") << 0 << int(report::OutputFormat::Text) << "Text file (*.txt)"
                        << "txt" << false;
  // Write is the one type that asks before overwriting.
  QTest::newRow("write") << 1 << int(report::OutputFormat::Write) << "Write file (*.wri)"
                         << "wri" << true;
  QTest::newRow("rtf") << 2 << int(report::OutputFormat::Rtf) << "Rich text file (*.rtf)"
                       << "rtf" << false;
}

void OutputFormatDialogTest::chooseOutputFilePerType() {
  QFETCH(int, index);
  QFETCH(int, format);
  QFETCH(QString, filter);
  QFETCH(QString, suffix);
  QFETCH(bool, overwritePrompt);
  OutputFormatDialog::QueueAnswer(index);
  // The name contains a letter outside ASCII, so the comparison below also checks that the path
  // survives the conversion to a UTF-8 std::string and back.
  SaveAsDialog::QueueFileName(QStringLiteral("/tmp/reports/Auswertung-\u00e4.") + suffix);

  // The index passed is 0 while the queue answers with the row's index, so rows 1 and 2 show that
  // the answer decides and not the initial setting.
  const OutputFileChoice choice = Choose(QString::fromLatin1(kChooseEditorTitle), 0);
  QVERIFY(choice.confirmed);
  QCOMPARE(choice.fileTypeIndex, index);
  QCOMPARE(int(choice.format), format);
  QCOMPARE(QString::fromStdString(choice.path), "/tmp/reports/Auswertung-\u00e4." + suffix);

  const SaveAsRequest& request = SaveAsDialog::LastRequest();
  QCOMPARE(request.title, QStringLiteral("Choose Editor and File Type"));
  QCOMPARE(request.nameFilters, QStringList{filter});
  QCOMPARE(request.defaultSuffix, suffix);
  QCOMPARE(request.overwritePrompt, overwritePrompt);
}

void OutputFormatDialogTest::chooseOutputFileCancelled() {
  // Cancelling the file-type dialog asks for no file: the queued name is still there after.
  OutputFormatDialog::QueueAnswer(std::nullopt);
  SaveAsDialog::QueueFileName(QStringLiteral("/tmp/kept.txt"));
  OutputFileChoice choice = Choose(QString::fromLatin1(kChooseFileTitle), 1);
  QVERIFY(!choice.confirmed);
  QVERIFY(choice.path.empty());
  OutputFormatDialog::QueueAnswer(0);
  // Gets the name queued before the cancelled call. Had that call taken it, this one would not
  // return it.
  QCOMPARE(Choose(QString::fromLatin1(kChooseFileTitle), 1).path, std::string("/tmp/kept.txt"));

  // Cancelling the save-as dialog: no file, but the confirmed type stands.
  OutputFormatDialog::QueueAnswer(1);
  // An empty name stands for a cancelled save-as dialog.
  SaveAsDialog::QueueFileName(QString());
  choice = Choose(QString::fromLatin1(kChooseFileTitle), 0);
  // Confirmed alone does not mean there is a file to write: it speaks for the type only, and an
  // empty path says that no file was chosen.
  QVERIFY(choice.confirmed);
  QCOMPARE(choice.fileTypeIndex, 1);
  QCOMPARE(choice.format, report::OutputFormat::Write);
  QVERIFY(choice.path.empty());
  QCOMPARE(SaveAsDialog::LastRequest().title, QStringLiteral("Choose File Type"));
}

}  // namespace vexilo::dialogs

// Provides the QApplication that the dialogs need and runs each slot once per data row.
QTEST_MAIN(vexilo::dialogs::OutputFormatDialogTest)
#include "output_format_dialog_test.moc"
