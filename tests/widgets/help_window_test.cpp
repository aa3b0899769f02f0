// The help window on the installed help pages: opening by number, keyword and contents, the
// note for unknown topics, Back and Forward, following links, the single instance and closing,
// the window's title, and the window in use while a modal dialog waits.
#include "widgets/help_window.h"

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

#include "support/widget_test.h"

using vexilo::widgets::HelpTopic;
using vexilo::widgets::HelpWindow;
using vexilo::widgets::HelpWindowInstance;

// Drives the real help window through the free functions the program calls, and reads the result
// from the window's page, note, title and buttons. These functions share one window and one help
// directory, so init sets the directory and cleanup closes the window around every test and data
// row. Each test therefore starts with no window and no history. Tests that hold a window pointer
// rely on later calls reusing that window.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Set again each time because missingPagesSayWhere points the directory elsewhere.
  void init() { vexilo::widgets::SetHelpDirectory(QStringLiteral(VEXILO_SOURCE_DIR "/data/help")); }
  // Closing drops the history too; backForwardAndLinks needs Back to be disabled at its start.
  void cleanup() { vexilo::widgets::CloseHelp(); }

  void opensByContextNumber() {
    vexilo::widgets::ShowHelpTopic(HelpTopic::ListFiles);
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->CurrentPage(), QStringLiteral("list_files.html"));
    QVERIFY(help->Note().isEmpty());
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("By name")));
    QVERIFY(help->windowTitle().contains(QStringLiteral("List files")));
    // The number as the menus' property holds it opens the same page.
    vexilo::widgets::ShowHelpContext(20);
    QCOMPARE(help->CurrentPage(), QStringLiteral("list_files.html"));
  }

  void opensByKeywordIgnoringCase() {
    vexilo::widgets::ShowHelpKeyword(QStringLiteral("HyperText"));
    QCOMPARE(HelpWindowInstance()->CurrentPage(), QStringLiteral("hypertext.html"));
    // The text overload takes numbers and keywords alike: "300" is looked up as a context number,
    // "problem report" as a keyword.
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
    // A failed lookup returns false but leaves the window usable: it shows the contents, and the
    // note names what was asked for. The next topic found clears the note.
    QVERIFY(!help->ShowContext(999));
    QCOMPARE(help->CurrentPage(), QStringLiteral("contents.html"));
    QVERIFY(help->Note().contains(QStringLiteral("999")));
    QVERIFY(!help->ShowKeyword(QStringLiteral("no such thing")));
    QVERIFY(help->Note().contains(QStringLiteral("no such thing")));
    QVERIFY(help->ShowTopic(HelpTopic::OpenProject));
    QVERIFY(help->Note().isEmpty());
  }

  void backForwardAndLinks() {
    vexilo::widgets::ShowHelpContents();
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(!help->BackButton()->isEnabled());
    // Following the first link of the contents page (the keyboard way) leads to its page.
    help->Browser()->setFocus();
    // Tab moves the browser to the first link on the page and Return follows it, so this depends
    // on main_window.html being the first link of the contents page.
    QTest::keyClick(help->Browser(), Qt::Key_Tab);
    QTest::keyClick(help->Browser(), Qt::Key_Return);
    QCOMPARE(help->CurrentPage(), QStringLiteral("main_window.html"));
    help->ShowTopic(HelpTopic::About);
    QCOMPARE(help->CurrentPage(), QStringLiteral("about.html"));
    QVERIFY(help->BackButton()->isEnabled());
    QVERIFY(!help->ForwardButton()->isEnabled());

    // The history is now contents, main window, about. Two steps back reach its start, where Back
    // is disabled again; one step forward returns to the main window page.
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
    // QPointer turns null when its object is destroyed, so it can be tested after the close, where
    // a plain pointer would dangle.
    QPointer<HelpWindow> first = HelpWindowInstance();
    vexilo::widgets::ShowHelpTopic(HelpTopic::ListProcedures);
    QCOMPARE(HelpWindowInstance(), first.data());
    QCOMPARE(first->CurrentPage(), QStringLiteral("list_procedures.html"));
    vexilo::widgets::CloseHelp();
    // No event loop runs between the close and this check, so the window must be destroyed within
    // CloseHelp itself; a deletion left to the event loop would fail here.
    QVERIFY(!first);
    QVERIFY(!HelpWindowInstance());
    vexilo::widgets::CloseHelp();  // closing twice is harmless
  }

  void titleNamesThePageOnce_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << ""
                          << "Vexilo Help";
    // A page titled like the window itself adds nothing; the name is not repeated.
    QTest::newRow("the contents") << "Vexilo Help"
                                  << "Vexilo Help";
    // The comparison ignores case and surrounding blanks.
    QTest::newRow("another case") << " vexilo help "
                                  << "Vexilo Help";
    QTest::newRow("a topic") << "List files"
                             << "Vexilo Help - List files";
  }

  void titleNamesThePageOnce() {
    QFETCH(QString, page);
    QFETCH(QString, title);
    QCOMPARE(HelpWindow::TitleFor(page), title);
  }

  void contentsTitledOnce() {
    vexilo::widgets::ShowHelpContents();
    // Checks the title of the window as shown, where the other title test checks only the text
    // function.
    QCOMPARE(HelpWindowInstance()->windowTitle(), QStringLiteral("Vexilo Help"));
  }

  // Help opened before the dialog, and help opened from it (F1), both take clicks while the
  // dialog runs.
  void usableBesideAModalDialog_data() {
    QTest::addColumn<bool>("openedFromTheDialog");
    QTest::newRow("opened before") << false;
    QTest::newRow("opened from the dialog") << true;
  }

  void usableBesideAModalDialog() {
    QFETCH(bool, openedFromTheDialog);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Opened here, the window exists before the dialog becomes modal; in the other row it is
    // created while the dialog is already running.
    if (!openedFromTheDialog) vexilo::widgets::ShowHelpContents();
    QDialog dialog(&owner);
    // A failing QVERIFY inside the callback leaves only the callback. Results are therefore
    // carried out in these variables and checked after the dialog ends; their starting values fail
    // those checks if the callback stops early.
    QString pageAfterClick;
    bool dialogStillOpen = false;
    vexilo::testing::RunModal([&dialog] { return dialog.exec(); },
                              [&](QWidget*) {
                                if (openedFromTheDialog) vexilo::widgets::ShowHelpContents();
                                HelpWindow* help = HelpWindowInstance();
                                QVERIFY(QTest::qWaitForWindowExposed(help));
                                // A second page gives Back somewhere to go: from about to the
                                // contents.
                                help->ShowTopic(HelpTopic::About);
                                QVERIFY(help->BackButton()->isEnabled());
                                // Through the window, as the window system delivers clicks: a
                                // blocked window drops them.
                                const QPoint back = help->BackButton()->mapTo(
                                    help, help->BackButton()->rect().center());
                                QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, back);
                                pageAfterClick = help->CurrentPage();
                                // Must be read while the dialog runs, since it is no longer shown
                                // once exec returns.
                                dialogStillOpen = dialog.isVisible();
                              });
    // Had the click been dropped, the page would still be about.html.
    QCOMPARE(pageAfterClick, QStringLiteral("contents.html"));
    QVERIFY(dialogStillOpen);
    // With the dialog gone the window is on its own again.
    QCOMPARE(HelpWindowInstance()->windowHandle()->transientParent(), nullptr);
  }

  void missingPagesSayWhere() {
    // The window still opens when the directory doesn't exist: no page is current, and the
    // browser's text names the directory that was searched.
    vexilo::widgets::SetHelpDirectory(QStringLiteral("/nonexistent/help"));
    vexilo::widgets::ShowHelpTopic(HelpTopic::ListFiles);
    HelpWindow* help = HelpWindowInstance();
    QVERIFY(help->CurrentPage().isEmpty());
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("/nonexistent/help")));
  }
};

// Supplies main with the application object that widgets need before they can be created. The moc
// file is included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
