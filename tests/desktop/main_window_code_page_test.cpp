// The sources' code page as a user chooses it: the Shift-JIS fixture read as Windows-1252
// until Options > "Source code page..." names 932, then the main window's lists and title,
// an open browsing window and a new report show Japanese; a report written to a file keeps
// the sources' bytes; the choice is kept for the next start.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <string>

#include "dialogs/code_page_dialog.h"
#include "dialogs/display_window.h"
#include "dialogs/output_format_dialog.h"
#include "platform/source_code_page.h"
#include "support/main_window_fixture.h"
#include "support/widget_test.h"
#include "widgets/engine_text.h"
#include "widgets/file_dialogs.h"

namespace vexilo {
namespace {

using desktop::MainWindow;

// Switches the sources' code page while a project, a browsing window and a report are open, and
// checks that each shows the new decoding. The page is state shared beyond one window, so
// cleanup() puts the default back after each test. Dialog answers are queued before the action
// that asks for them. The last test goes through the settings file, resetting the shared page
// between two starts.
const std::string kJapan = VEXILO_FIXTURES_DIR "/shift_jis/JAPAN.MAK";

QListWidget* List(QWidget* parent, const char* name) {
  return testing::Child<QListWidget>(parent, QString::fromLatin1(name));
}

QListView* ProcList(QWidget* parent) {
  return testing::Child<QListView>(parent, "ProcList");
}

// Joins the rows into one string, so that a test can look for a name without knowing its row.
QString Lines(const QAbstractItemView* list) {
  const QStringList lines = testing::Rows(list);
  return lines.join('\n');
}

// A number picks that page and std::nullopt cancels the dialog. The answer has to be in the queue
// before the action is triggered.
void ChooseCodePage(MainWindow& w, std::optional<int> answer) {
  dialogs::CodePageDialog::QueueAnswer(answer);
  testing::Child<QAction>(&w, QStringLiteral("mOptionsCodePage"))->trigger();
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MainWindowCodePageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { dialogs::CodePageDialog::ClearAnswers(); }
  void cleanup() { widgets::SetSourceCodePage(platform::kDefaultCodePage); }

  void theDialogOffersThePagesWithTheCurrentOneSelected() {
    dialogs::CodePageDialog dialog(932);
    QListWidget* pages = List(&dialog, "CodePages");
    QCOMPARE(pages->count(), 11);
    QCOMPARE(dialog.selectedCodePage(), 932);
    QCOMPARE(pages->currentItem()->text(), QStringLiteral("Japanese (Shift-JIS, 932)"));
    // 437 is not selected when passed in: the dialog falls back to 1252.
    QCOMPARE(dialogs::CodePageDialog(437).selectedCodePage(), 1252);
  }

  void choosingShiftJisShowsTheFixtureInJapanese() {
    testing::WindowUnderTest japan;
    japan.Start({kJapan});
    MainWindow& w = japan.window();
    const QString procName = QString::fromUtf8("cmd計算_Click");
    QVERIFY(!Lines(ProcList(&w)).contains(procName));
    // Shift-JIS stores 計算 as the bytes 8C 76 8E 5A, which Windows-1252 reads as Œ, v, Ž and Z.
    QVERIFY(Lines(ProcList(&w)).contains(QString::fromUtf8("cmdŒvŽZ_Click")));
    // Opened before the page changes. The label found in it is kept, so the later check reads the
    // same widget and not one of a newly opened window.
    w.navigator().ShowProcedure(2);
    auto* procWindow = w.findChild<QWidget*>(QStringLiteral("ProcData"));
    QVERIFY(procWindow != nullptr);
    QLabel* shownName = testing::Child<QLabel>(procWindow, QStringLiteral("ProcName"));
    QCOMPARE(shownName->text(), QString::fromUtf8("cmdŒvŽZ_Click"));

    // Cancelled, nothing changes.
    ChooseCodePage(w, std::nullopt);
    QCOMPARE(widgets::SourceCodePage(), 1252);
    // A cancelled dialog must not even write the current page to the settings file.
    QVERIFY(!FileBytes(QString::fromStdString(japan.settings().path())).contains("CodePage"));

    ChooseCodePage(w, 932);
    QCOMPARE(widgets::SourceCodePage(), 932);
    QVERIFY(FileBytes(QString::fromStdString(japan.settings().path())).contains("CodePage=932"));
    const QString procs = Lines(ProcList(&w));
    for (const char* name : {"cmd計算_Click", "合計額", "初期化"})
      QVERIFY2(procs.contains(QString::fromUtf8(name)), qPrintable(procs));
    QVERIFY(Lines(List(&w, "FileList")).contains(QStringLiteral("KEISAN.BAS")));
    QCOMPARE(testing::Child<QLabel>(&w, QStringLiteral("ProjectTitle"))->text(),
             QString::fromUtf8("売上計算"));
    // The open browsing window was read again.
    QCOMPARE(shownName->text(), procName);

    // A report on screen decodes its text; one written to a file keeps the bytes.
    testing::SetCurrentRow(ProcList(&w), 3);
    testing::Child<QAction>(&w, QStringLiteral("mReportProcedure"))->trigger();
    dialogs::DisplayWindow* display = w.displayWindows().Existing(1);
    QVERIFY(display != nullptr);
    QVERIFY(display->textBox()->toPlainText().contains(QString::fromUtf8("合計額")));
    // A report on screen follows a later choice.
    ChooseCodePage(w, 1252);
    // The display window is not reported to again here, so its text can change only by being
    // decoded anew from the kept report.
    QVERIFY(!display->textBox()->toPlainText().contains(QString::fromUtf8("合計額")));
    QVERIFY(!Lines(ProcList(&w)).contains(procName));
    ChooseCodePage(w, 932);
    QVERIFY(display->textBox()->toPlainText().contains(QString::fromUtf8("合計額")));
    const QString reportPath = japan.pdfDir() + QStringLiteral("/PROC.TXT");
    // Both answers go in first, because SelectOutputDestination(2) chooses a file and asks for its
    // type and name.
    dialogs::OutputFormatDialog::QueueAnswer(0);
    widgets::SaveAsDialog::QueueFileName(reportPath);
    w.SelectOutputDestination(2);
    testing::Child<QAction>(&w, QStringLiteral("mReportProcedure"))->trigger();
    const QByteArray written = FileBytes(reportPath);
    QVERIFY(written.contains(QByteArray("\x8D\x87\x8C\x76\x8A\x7A")));  // 合計額
    // The same word in UTF-8 must be absent, which shows that the file did not get the decoded
    // text.
    QVERIFY(!written.contains(QString::fromUtf8("合計額").toUtf8()));
  }

  void theChoiceIsReadAtTheNextStart() {
    testing::WindowUnderTest japan;
    japan.Start({kJapan});
    ChooseCodePage(japan.window(), 932);
    // Puts the shared page back to the default, so that the 932 found after the second start must
    // have come from the settings.
    widgets::SetSourceCodePage(platform::kDefaultCodePage);
    japan.Make();
    japan.Start({kJapan});
    QCOMPARE(widgets::SourceCodePage(), 932);
    QVERIFY(Lines(ProcList(&japan.window())).contains(QString::fromUtf8("合計額")));
  }
};

}  // namespace vexilo

QTEST_MAIN(vexilo::MainWindowCodePageTest)
#include "main_window_code_page_test.moc"
