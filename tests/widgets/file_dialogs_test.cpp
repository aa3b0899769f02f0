// The Open Project dialog on the real widget dialog: a typed name that exists in another
// letter case is opened in the spelling found on disk, and a name that does not exist at all
// is still refused.
#include "widgets/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "support/widget_test.h"

namespace vexilo::widgets {

class FileDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void typedNameMatchesIgnoringCase_data();
  void typedNameMatchesIgnoringCase();
  void existingIgnoringCaseResolvesEachComponent();

 private:
  QTemporaryDir dir_;
};

void FileDialogsTest::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Sub")));
  for (const char* name : {"DEMO.MAK", "Sub/Other.Mak"}) {
    QFile file(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
}

void FileDialogsTest::typedNameMatchesIgnoringCase_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("opened");  // "" when the dialog refuses the name
  QTest::newRow("as on disk") << "DEMO.MAK"
                              << "DEMO.MAK";
  QTest::newRow("lower case") << "demo.mak"
                              << "DEMO.MAK";
  QTest::newRow("folder and name") << "sub/other.mak"
                                   << "Sub/Other.Mak";
  QTest::newRow("missing") << "nope.mak"
                           << "";
}

void FileDialogsTest::typedNameMatchesIgnoringCase() {
  QFETCH(QString, typed);
  QFETCH(QString, opened);
  ClearProjectFileDialogRecord();
  testing::ModalWatch watch([this, &typed](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog);
    dialog->setDirectory(dir_.path());
    auto* name = testing::Child<QLineEdit>(dialog, "fileNameEdit");
    name->setFocus();
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::string chosen =
      AskProjectFileName(nullptr, {"Open Project", "*.mak", "Project files|*.mak|All files|*.*"});
  QCOMPARE(watch.acted(), 1);
  if (opened.isEmpty()) {
    QCOMPARE(chosen, std::string());
    // The dialog's own "File not found" box, closed by the watch.
    QCOMPARE(watch.unexpected.size(), 1);
  } else {
    QCOMPARE(QString::fromStdString(chosen), QDir(dir_.path()).filePath(opened));
    QVERIFY(watch.unexpected.isEmpty());
  }
}

void FileDialogsTest::existingIgnoringCaseResolvesEachComponent() {
  const QDir dir(dir_.path());
  QCOMPARE(ExistingIgnoringCase(dir.filePath("SUB/OTHER.MAK")), dir.filePath("Sub/Other.Mak"));
  QCOMPARE(ExistingIgnoringCase(dir.filePath("Demo.Mak")), dir.filePath("DEMO.MAK"));
  // Nothing of that name in any case: the path as given.
  QCOMPARE(ExistingIgnoringCase(dir.filePath("sub/none.mak")), dir.filePath("sub/none.mak"));
  QCOMPARE(ProjectFolder((dir.filePath("demo.mak")).toStdString()), dir.absolutePath());
  QCOMPARE(ProjectFolder(""), QString());
}

}  // namespace vexilo::widgets

QTEST_MAIN(vexilo::widgets::FileDialogsTest)
#include "file_dialogs_test.moc"
