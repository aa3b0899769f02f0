// The help window on the installed help pages: opening by number, keyword and contents, the
// note for unknown topics, Back and Forward, following links, the single instance and closing.
#include "widgets/help_window.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

using vexilo::widgets::HelpWindow;
using vexilo::widgets::HelpWindowInstance;

class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { vexilo::widgets::SetHelpDirectory(QStringLiteral(VEXILO_SOURCE_DIR "/data/help")); }
  void cleanup() { vexilo::widgets::CloseHelp(); }

  void opensByContextNumber() {
    vexilo::widgets::ShowHelpContext(20);
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->CurrentPage(), QStringLiteral("list_files.html"));
    QVERIFY(help->Note().isEmpty());
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("By name")));
    QVERIFY(help->windowTitle().contains(QStringLiteral("List files")));
  }

  void opensByKeywordIgnoringCase() {
    vexilo::widgets::ShowHelpKeyword(QStringLiteral("HyperText"));
    QCOMPARE(HelpWindowInstance()->CurrentPage(), QStringLiteral("hypertext.html"));
    vexilo::widgets::ShowHelpTopic(QStringLiteral("300"));
    QCOMPARE(HelpWindowInstance()->CurrentPage(), QStringLiteral("options.html"));
    vexilo::widgets::ShowHelpTopic(QStringLiteral("problem report"));
    QCOMPARE(HelpWindowInstance()->CurrentPage(), QStringLiteral("reports.html"));
  }

  void unknownTopicShowsContentsWithNote() {
    vexilo::widgets::ShowHelpContents();
    HelpWindow* help = HelpWindowInstance();
    QCOMPARE(help->CurrentPage(), QStringLiteral("contents.html"));
    QVERIFY(help->Note().isEmpty());
    QVERIFY(!help->ShowContext(999));
    QCOMPARE(help->CurrentPage(), QStringLiteral("contents.html"));
    QVERIFY(help->Note().contains(QStringLiteral("999")));
    QVERIFY(!help->ShowKeyword(QStringLiteral("no such thing")));
    QVERIFY(help->Note().contains(QStringLiteral("no such thing")));
    QVERIFY(help->ShowContext(70));
    QVERIFY(help->Note().isEmpty());
  }

  void backForwardAndLinks() {
    vexilo::widgets::ShowHelpContents();
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(!help->BackButton()->isEnabled());
    // Following the first link of the contents page (the keyboard way) leads to its page.
    help->Browser()->setFocus();
    QTest::keyClick(help->Browser(), Qt::Key_Tab);
    QTest::keyClick(help->Browser(), Qt::Key_Return);
    QCOMPARE(help->CurrentPage(), QStringLiteral("main_window.html"));
    help->ShowContext(100);
    QCOMPARE(help->CurrentPage(), QStringLiteral("about.html"));
    QVERIFY(help->BackButton()->isEnabled());
    QVERIFY(!help->ForwardButton()->isEnabled());

    QTest::mouseClick(help->BackButton(), Qt::LeftButton);
    QCOMPARE(help->CurrentPage(), QStringLiteral("main_window.html"));
    QVERIFY(help->ForwardButton()->isEnabled());
    QTest::mouseClick(help->BackButton(), Qt::LeftButton);
    QCOMPARE(help->CurrentPage(), QStringLiteral("contents.html"));
    QVERIFY(!help->BackButton()->isEnabled());
    QTest::mouseClick(help->ForwardButton(), Qt::LeftButton);
    QCOMPARE(help->CurrentPage(), QStringLiteral("main_window.html"));
    QTest::mouseClick(help->ContentsButton(), Qt::LeftButton);
    QCOMPARE(help->CurrentPage(), QStringLiteral("contents.html"));
  }

  void singleInstanceAndClose() {
    vexilo::widgets::ShowHelpContents();
    QPointer<HelpWindow> first = HelpWindowInstance();
    vexilo::widgets::ShowHelpContext(40);
    QCOMPARE(HelpWindowInstance(), first.data());
    QCOMPARE(first->CurrentPage(), QStringLiteral("list_procedures.html"));
    vexilo::widgets::CloseHelp();
    QVERIFY(!first);
    QVERIFY(!HelpWindowInstance());
    vexilo::widgets::CloseHelp();  // closing twice is harmless
  }

  void missingPagesSayWhere() {
    vexilo::widgets::SetHelpDirectory(QStringLiteral("/nonexistent/help"));
    vexilo::widgets::ShowHelpContext(20);
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(help->CurrentPage().isEmpty());
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("/nonexistent/help")));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
