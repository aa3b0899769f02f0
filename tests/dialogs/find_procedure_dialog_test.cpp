// The Find Procedure dialog over the demo project's analysis: typing, searching, choosing with
// Enter or a double-click, cancelling with Esc, and the options kept between uses.
#include "dialogs/find_procedure_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

#include "engine/analysis.h"
#include "support/widget_test.h"

namespace vexilo::dialogs {

// Drives the dialog through simulated keys and clicks and checks the rows, the focus, the default
// button and the result. init() builds a fresh dialog before each test and cleanup() deletes it,
// so the text and the list start empty, while the analysis is a member shared by the tests and
// only read. RunWith() runs the dialog modally while a lambda acts on child widgets found by
// object name. Checks inside the lambda see the open dialog; checks after it see the result and
// what the hidden dialog kept. The last test goes through RunFindProcedure() and the dialog that
// call provides.
class FindProcedureDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void controlsCaptionsAndAccessKeys();
  void typedPatternListsMatchesAndEnterChooses();
  void doubleClickChooses();
  void escapeCancelsAndHides();
  void reopenKeepsTextAndListWithoutAChoice();
  void typingClearsListSoEnterSearchesAgain();
  void noMatchBeepsAndKeepsFocus();
  void emptyTextListsEveryProcedure();
  void sharedEntryKeepsOneDialog();

 private:
  // Runs the dialog modally while steps act on it; its result. A step that fails to close
  // the dialog is followed by a cancel, so a fault never hangs the test.
  std::optional<int32_t> RunWith(FindProcedureDialog& dialog, const std::function<void()>& steps) {
    // The steps get no widget and reach the controls through dialog_, so pass *dialog_ here. A
    // failed QVERIFY or QCOMPARE inside the steps returns from the lambda only; the code after
    // RunWith() still runs.
    return testing::RunModal([&dialog] { return dialog.Run(); }, [&steps](QWidget*) { steps(); });
  }

  QLineEdit* text() const { return testing::Child<QLineEdit>(dialog_, "Text"); }
  QListWidget* list() const { return testing::Child<QListWidget>(dialog_, "List"); }
  QPushButton* button(const char* name) const { return testing::Child<QPushButton>(dialog_, name); }
  QLabel* label(const char* name) const { return testing::Child<QLabel>(dialog_, name); }
  // Each row is the procedure name, a tab and the file name, as in "Main\tADDRBOOK.BAS".
  QStringList lines() const { return testing::Rows(list()); }
  // The user role of a row holds the procedure's index in a_.Procs, which counts from 1, not the
  // row number.
  QList<int> indexes() const {
    QList<int> result;
    for (int i = 0; i < list()->count(); ++i) result << list()->item(i)->data(Qt::UserRole).toInt();
    return result;
  }
  // Clearing comes first because keyClicks() adds to the text already there, so a second search in
  // one run would otherwise extend the first pattern. Return in the text presses Find, the default
  // button while the text has the focus.
  void Search(const QString& pattern) {
    text()->setFocus();
    text()->clear();
    QTest::keyClicks(text(), pattern);
    QTest::keyClick(text(), Qt::Key_Return);
  }
  int ProcIndex(const std::string& name) const { return demo_.ProcIndex(name); }

  testing::DemoAnalysis demo_;
  // Must stay below demo_: members are initialized in declaration order, and this reference is
  // taken from demo_.
  const Analysis& a_ = demo_.analysis();
  FindProcedureDialog* dialog_ = nullptr;
};

void FindProcedureDialogTest::initTestCase() {
  QVERIFY(demo_.completed());
  QVERIFY(a_.NumProcs > 40);
}

void FindProcedureDialogTest::init() {
  // Created without a parent, so nothing else deletes it and cleanup() has to.
  dialog_ = new FindProcedureDialog(a_);
}

void FindProcedureDialogTest::cleanup() {
  delete dialog_;
  dialog_ = nullptr;
}

void FindProcedureDialogTest::controlsCaptionsAndAccessKeys() {
  QCOMPARE(dialog_->objectName(), QString("Find"));
  QCOMPARE(dialog_->windowTitle(), QString("Find Procedure"));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  QCOMPARE(dialog_->minimumSize(), dialog_->maximumSize());
  QCOMPARE(label("SearchLabel")->text(), QString("S&earch for:"));
  // The buddy is what makes the label's access key work: Alt+E moves the focus to the text, and
  // Alt+O below to the list.
  QCOMPARE(label("SearchLabel")->buddy(), text());
  QCOMPARE(label("WildcardsNote")->text(), QString("(wildcards allowed)"));
  QCOMPARE(label("FoundLabel")->text(), QString("F&ound:"));
  QCOMPARE(label("FoundLabel")->buddy(), list());
  QCOMPARE(button("Find")->text(), QString("&Find"));
  QCOMPARE(button("ShowIt")->text(), QString("&Show"));
  QCOMPARE(button("Close")->text(), QString("&Close"));
  QVERIFY(text()->text().isEmpty());
  QCOMPARE(list()->count(), 0);
  // A sorting list would break the table order that the later tests compare.
  QVERIFY(!list()->isSortingEnabled());

  const std::optional<int32_t> chosen = RunWith(*dialog_, [this] {
    // Focus changes arrive through the event loop, so these checks are retried instead of made
    // once.
    QTRY_VERIFY(text()->hasFocus());
    // The default button follows the focus: Find while the text has it, Show while the list has
    // it. Enter therefore searches or chooses depending on where the user is.
    QVERIFY(button("Find")->isDefault());
    QTest::keyClick(dialog_, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(list()->hasFocus());
    QVERIFY(button("ShowIt")->isDefault());
    QTest::keyClick(dialog_, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(text()->hasFocus());
    QVERIFY(button("Find")->isDefault());
    QTest::keyClicks(text(), "main");
    // A button's access key clicks it after a short animation.
    QTest::keyClick(dialog_, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(lines(), QStringList{"Main\tADDRBOOK.BAS"});
    QTest::keyClick(dialog_, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!dialog_->isVisible());
  });
  QCOMPARE(chosen, std::nullopt);
  QVERIFY(dialog_->isHidden());
}

void FindProcedureDialogTest::typedPatternListsMatchesAndEnterChooses() {
  const std::optional<int32_t> chosen = RunWith(*dialog_, [this] {
    Search("FORM_L");
    // Case is ignored, and a pattern without wildcards matches from the start of a name with
    // anything after it. "FORM_L" finds the three Form_Load procedures but not MDIForm_Load.
    QCOMPARE(lines(), (QStringList{"Form_Load\tCARDFORM.FRM", "Form_Load\tOPTIONS.FRM",
                                   "Form_Load\tABOUT.FRM"}));
    QTRY_VERIFY(list()->hasFocus());
    QCOMPARE(list()->currentRow(), 0);
    QVERIFY(list()->item(0)->isSelected());
    QVERIFY(button("ShowIt")->isDefault());
    // The search selects row 0, so one Down reaches row 1, the Form_Load of OPTIONS.FRM, and Enter
    // returns that row's index.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
  });
  // The list can still be read here because closing hides the dialog without clearing its rows.
  QCOMPARE(chosen, indexes().at(1));
  QCOMPARE(a_.Procs[*chosen].Name, std::string("Form_Load"));
  QVERIFY(QString::fromStdString(a_.Files[a_.Procs[*chosen].FileIdx].Path).endsWith("OPTIONS.FRM"));
  QVERIFY(dialog_->isHidden());

  // "*" in front finds the name anywhere; the list keeps table order.
  RunWith(*dialog_, [this] {
    Search("*form_load");
    QCOMPARE(indexes().size(), 4);
    QCOMPARE(indexes().at(0), ProcIndex("MDIForm_Load"));
    QVERIFY(indexes().at(0) < indexes().at(1) && indexes().at(2) < indexes().at(3));
    // Traced on cmdTool_Click: "c" is in the range c-d, "?" takes "m", "d" matches itself and "*"
    // takes the rest.
    Search("[c-d]?d*");
    QCOMPARE(lines(), (QStringList{"cmdTool_Click\tMAINFORM.FRM", "cmdDelete_Click\tCARDFORM.FRM",
                                   "cmdNext_Click\tCARDFORM.FRM", "cmdPrev_Click\tCARDFORM.FRM",
                                   "cmdSave_Click\tCARDFORM.FRM", "cmdAction_Click\tOPTIONS.FRM",
                                   "cmdOK_Click\tABOUT.FRM"}));
  });
}

void FindProcedureDialogTest::doubleClickChooses() {
  const std::optional<int32_t> chosen = RunWith(*dialog_, [this] {
    Search("form_l");
    QCOMPARE(list()->count(), 3);
    testing::DoubleClickRow(list(), 2);
  });
  QVERIFY(chosen.has_value());
  QCOMPARE(chosen, indexes().at(2));
  QVERIFY(dialog_->isHidden());
}

void FindProcedureDialogTest::escapeCancelsAndHides() {
  const std::optional<int32_t> chosen = RunWith(*dialog_, [this] {
    Search("form_l");
    // The search hands the focus to the list; a loaded machine delivers it late.
    QTRY_VERIFY(list()->hasFocus());
    QTest::keyClick(list(), Qt::Key_Escape);
  });
  QCOMPARE(chosen, std::nullopt);
  QVERIFY(dialog_->isHidden());
  // A cancel drops the choice but not the rows found.
  QCOMPARE(list()->count(), 3);
  // The next use starts at the pattern.
  const std::optional<int32_t> again = RunWith(*dialog_, [this] {
    QTRY_VERIFY(text()->hasFocus());
    QTest::keyClick(text(), Qt::Key_Escape);
  });
  QCOMPARE(again, std::nullopt);
}

void FindProcedureDialogTest::reopenKeepsTextAndListWithoutAChoice() {
  const std::optional<int32_t> first = RunWith(*dialog_, [this] {
    Search("show");
    QTest::keyClick(list(), Qt::Key_Return);
  });
  // The first match is selected by the search, so Enter without moving returns the first of the
  // three rows.
  QCOMPARE(first, ProcIndex("ShowCardCount"));
  const QStringList before = lines();
  QCOMPARE(before.size(), 3);  // ShowCardCount, ShowCard, ShowCredits

  const std::optional<int32_t> second = RunWith(*dialog_, [this, &before] {
    QCOMPARE(text()->text(), QString("show"));
    QCOMPARE(lines(), before);
    // Left with the focus in the text, Enter searches again.
    QTRY_VERIFY(text()->hasFocus());
    QVERIFY(button("Find")->isDefault());
    QTest::keyClick(text(), Qt::Key_Escape);
  });
  // The choice made in the first use must not come back as the result of a cancelled second one.
  QCOMPARE(second, std::nullopt);
  QCOMPARE(text()->text(), QString("show"));
  QCOMPARE(lines(), before);
}

void FindProcedureDialogTest::typingClearsListSoEnterSearchesAgain() {
  RunWith(*dialog_, [this] {
    Search("form_");
    QCOMPARE(list()->count(), 7);
    text()->setFocus();
    // Typed after the existing text, this makes the pattern "form_r". The seven old rows no longer
    // fit it, so they go at the first changed character.
    QTest::keyClicks(text(), "r");
    QCOMPARE(list()->count(), 0);
    QVERIFY(button("Find")->isDefault());
    QTest::keyClick(text(), Qt::Key_Return);
    QCOMPARE(lines(), QStringList{"Form_Resize\tCARDFORM.FRM"});
  });
}

void FindProcedureDialogTest::noMatchBeepsAndKeepsFocus() {
  // The spy is connected before the dialog runs and counts over the whole run, hence 1 after the
  // first failed search and 2 after the second.
  QSignalSpy nothing(dialog_, &FindProcedureDialog::nothingFound);
  const std::optional<int32_t> chosen = RunWith(*dialog_, [this, &nothing] {
    Search("zz");
    QCOMPARE(nothing.count(), 1);
    QCOMPARE(list()->count(), 0);
    QTRY_VERIFY(text()->hasFocus());
    // Nothing selected: Show chooses nothing and the dialog stays.
    QTest::mouseClick(button("ShowIt"), Qt::LeftButton);
    QVERIFY(dialog_->isVisible());
    Search("form_l[");  // an unclosed list finds nothing either
    QCOMPARE(nothing.count(), 2);
  });
  // These steps leave the dialog open, so the cancel that follows them ends the run without a
  // choice.
  QCOMPARE(chosen, std::nullopt);
}

void FindProcedureDialogTest::emptyTextListsEveryProcedure() {
  RunWith(*dialog_, [this] {
    QTest::mouseClick(button("Find"), Qt::LeftButton);
    QCOMPARE(list()->count(), a_.NumProcs);
    // With no pattern the rows are the whole table in order: row 0 carries index 1 and the last
    // row carries NumProcs.
    for (int i = 0; i < list()->count(); ++i) QCOMPARE(indexes().at(i), i + 1);
    QCOMPARE(list()->item(0)->text(), QString("(declarations of form frmMain)\tMAINFORM.FRM"));
    QCOMPARE(list()->item(a_.NumProcs - 1)->text(), QString("GetDeviceCaps\tGDI"));
  });
}

// Two calls with the same owner must show one dialog object, and the second must still hold the
// text of the first.
void FindProcedureDialogTest::sharedEntryKeepsOneDialog() {
  QWidget owner;
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner));
  FindProcedureDialog* seen = nullptr;
  FindProcedureDialog* second = nullptr;
  // Set up before the calls because RunFindProcedure() blocks until its dialog ends. The actions
  // are used up one per modal dialog: the first chooses Main, the second only looks, and its call
  // ends without a choice.
  testing::ModalWatch watch(std::deque<testing::ModalWatch::Action>{
      [&seen](QWidget* modal) {
        seen = qobject_cast<FindProcedureDialog*>(modal);
        QVERIFY(seen);
        QLineEdit* text = testing::Child<QLineEdit>(seen, "Text");
        QTest::keyClicks(text, "main");
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(testing::Child<QListWidget>(seen, "List"), Qt::Key_Return);
      },
      [&second](QWidget* modal) {
        second = qobject_cast<FindProcedureDialog*>(modal);
        QVERIFY(second);
        QCOMPARE(testing::Child<QLineEdit>(second, "Text")->text(), QString("main"));
      }});
  QCOMPARE(RunFindProcedure(a_, &owner), ProcIndex("Main"));
  // The dialog is a hidden child of the owner between uses, so the pointer stays valid here and
  // the dialog is destroyed with the owner.
  QVERIFY(seen && seen->parentWidget() == &owner && seen->isHidden());
  QCOMPARE(RunFindProcedure(a_, &owner), std::nullopt);
  QCOMPARE(watch.acted(), 2);
  QVERIFY(watch.unexpected.isEmpty());
  QCOMPARE(second, seen);
}

}  // namespace vexilo::dialogs

// Creates the QApplication before the test object. The moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(vexilo::dialogs::FindProcedureDialogTest)
#include "find_procedure_dialog_test.moc"
