// The list option dialogs: captions and defaults, the result of OK, Cancel and Esc, the
// used/unused pair by clicking, options kept between uses, the options held around an analysis
// run, and the report options they produce.
#include "dialogs/list_options_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "support/widget_test.h"

namespace vexilo::dialogs {
namespace {

using testing::Child;
using widgets::DialogResult;

// Runs the dialog while `action` acts on it; true when it ended confirmed.
template <typename Dialog>
bool RunWhile(Dialog& dialog, std::function<void()> action) {
  // The result of Run() is compared with Ok, so a cancel by button or by Esc gives false. The
  // widget passed by RunModal() is ignored because the action already captures its dialog.
  return testing::RunModal([&] { return dialog.Run(); }, [&](QWidget*) { action(); }) ==
         DialogResult::Ok;
}

// Looks the control up as QAbstractButton, the common base of check boxes, radio buttons and push
// buttons, so one helper serves the options as well as OK and Cancel.
void Click(QWidget& dialog, const char* name) {
  testing::Click(Child<QAbstractButton>(&dialog, name));
}

// Takes the first child button that is not a push button, which in these dialogs is a radio button
// or a check box. It leaves the focus alone if there is none.
void FocusFirstOption(QWidget& dialog) {
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (qobject_cast<QPushButton*>(button) == nullptr) {
      button->setFocus();
      return;
    }
  }
}

}  // namespace

// Each test builds its own dialogs, so no option set in one test reaches another. Within a test
// the same object is run several times on purpose, since what it keeps between uses is part of
// what is checked.
class ListOptionsDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void captionsAccessKeysAndDesignValues();
  void okConfirmsCancelAndEscapeDoNot();
  void cancelAfterAnEarlierOkIsCancelled();
  void deadCodePairKeepsOneTickedByClicking();
  void optionsKeptAcrossShowsAndReportedAsStructs();
  void fileDetailsHeldDuringRunAndRestoredOnCompletion();
  void procedureOptionsHeldUntilARunCompletes();
};

void ListOptionsDialogsTest::captionsAccessKeysAndDesignValues() {
  FileListOptionsDialog files;
  QCOMPARE(files.objectName(), QStringLiteral("AskListFiles"));
  QCOMPARE(files.windowTitle(), QStringLiteral("List files"));
  QCOMPARE(files.helpTopic(), widgets::HelpTopic::ListFiles);
  QCOMPARE(Child<QGroupBox>(&files, "SortOrder")->title(), QStringLiteral("Sort order:"));
  QCOMPARE(Child<QRadioButton>(&files, "ByName")->text(), QStringLiteral("By &name"));
  QCOMPARE(Child<QRadioButton>(&files, "ByType")->text(), QStringLiteral("By &type"));
  QCOMPARE(Child<QCheckBox>(&files, "Details")->text(), QStringLiteral("&Details"));
  QVERIFY(Child<QRadioButton>(&files, "ByName")->isChecked());
  QVERIFY(!Child<QCheckBox>(&files, "Details")->isChecked());
  // Without the close button in the title bar, these dialogs are ended by OK, Cancel or the
  // keyboard.
  QVERIFY(!(files.windowFlags() & Qt::WindowCloseButtonHint));

  ProcedureListOptionsDialog procs;
  QCOMPARE(procs.objectName(), QStringLiteral("ListPrcs"));
  QCOMPARE(procs.windowTitle(), QStringLiteral("List procedures"));
  QCOMPARE(procs.helpTopic(), widgets::HelpTopic::ListProcedures);
  QCOMPARE(Child<QGroupBox>(&procs, "Details")->title(), QStringLiteral("Show details on:"));
  QCOMPARE(Child<QGroupBox>(&procs, "DeadCode")->title(), QStringLiteral("Dead code:"));
  // Pairs of object name and caption. The loop also expects each of the five boxes to be ticked in
  // a new dialog, which the later tests use as their starting point.
  const std::pair<const char*, const char*> boxes[] = {{"Comments", "&Declarations and comments"},
                                                       {"CallingProcs", "&Calling procedures"},
                                                       {"CalledProcs", "C&alled procedures"},
                                                       {"Alive", "List &used procedures"},
                                                       {"Dead", "List u&nused procedures"}};
  for (const auto& [name, caption] : boxes) {
    QCOMPARE(Child<QCheckBox>(&procs, name)->text(), QString::fromLatin1(caption));
    // The name is passed as the failure message, since the line alone would not tell which box was
    // not ticked.
    QVERIFY2(Child<QCheckBox>(&procs, name)->isChecked(), name);
  }

  VariablesOptionsDialog vars;
  QCOMPARE(vars.objectName(), QStringLiteral("ListIdents"));
  QCOMPARE(vars.windowTitle(), QStringLiteral("List Global Variables and Constants"));
  QCOMPARE(Child<QRadioButton>(&vars, "GlobalsByName")->text(),
           QStringLiteral("List only global declarations, sorted by name"));
  // The doubled ampersand shows one ampersand and is no access key.
  QCOMPARE(Child<QRadioButton>(&vars, "AllByFile")->text(),
           QStringLiteral("List global && module level declarations sorted by file"));
  QVERIFY(Child<QRadioButton>(&vars, "GlobalsByName")->isChecked());

  // The element type is spelled out because the three pointers have different types and the list
  // cannot be deduced from them.
  for (QWidget* dialog : std::initializer_list<QWidget*>{&files, &procs, &vars}) {
    QVERIFY(Child<QPushButton>(dialog, "OK")->isDefault());
    QCOMPARE(Child<QPushButton>(dialog, "OK")->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(dialog, "Cancel")->text(), QStringLiteral("Cancel"));
  }
}

void ListOptionsDialogsTest::okConfirmsCancelAndEscapeDoNot() {
  FileListOptionsDialog files;
  ProcedureListOptionsDialog procs;
  VariablesOptionsDialog vars;
  // Each dialog goes through OK, Cancel, Esc and Enter in turn on the same object. Confirmed and
  // cancelled endings alternate, except for Esc after Cancel, so a result left from the use before
  // would show.
  for (ListOptionsDialogBase* dialog :
       std::initializer_list<ListOptionsDialogBase*>{&files, &procs, &vars}) {
    QVERIFY(RunWhile(*dialog, [&] { Click(*dialog, "OK"); }));
    QCOMPARE(dialog->result(), DialogResult::Ok);
    QVERIFY(!dialog->isVisible());

    QVERIFY(!RunWhile(*dialog, [&] { Click(*dialog, "Cancel"); }));
    QCOMPARE(dialog->result(), DialogResult::Cancel);
    QVERIFY(!dialog->isVisible());

    QVERIFY(!RunWhile(*dialog, [&] { QTest::keyClick(dialog, Qt::Key_Escape); }));
    QCOMPARE(dialog->result(), DialogResult::Cancel);

    // Enter presses the default button (the focus on an option, not on Cancel clicked before).
    QVERIFY(RunWhile(*dialog, [&] {
      // A push button with the focus takes over as the default in a dialog, so with Cancel still
      // focused, Enter would press Cancel. An option with the focus leaves OK as the default.
      FocusFirstOption(*dialog);
      QTest::keyClick(dialog, Qt::Key_Return);
    }));
    QCOMPARE(dialog->result(), DialogResult::Ok);
  }
}

void ListOptionsDialogsTest::cancelAfterAnEarlierOkIsCancelled() {
  VariablesOptionsDialog vars;
  // Leaves Ok as the stored result, so the check in the next use can tell a reset result from a
  // stale one.
  QVERIFY(RunWhile(vars, [&] { Click(vars, "OK"); }));
  // Showing starts as cancelled before the user does anything.
  bool emptyWhileShown = false;
  RunWhile(vars, [&] {
    // Recorded here and checked after the run: a failing QVERIFY at this point would return from
    // the lambda before Cancel is clicked.
    emptyWhileShown = vars.result() == DialogResult::Cancel;
    Click(vars, "Cancel");
  });
  QVERIFY(emptyWhileShown);
  QCOMPARE(vars.result(), DialogResult::Cancel);
}

void ListOptionsDialogsTest::deadCodePairKeepsOneTickedByClicking() {
  ProcedureListOptionsDialog procs;
  QCheckBox* alive = Child<QCheckBox>(&procs, "Alive");
  QCheckBox* dead = Child<QCheckBox>(&procs, "Dead");
  // As (used, unused), starting from both on: (1,1), Alive gives (0,1), Dead would give (0,0) and
  // becomes (1,0), Alive would give (0,0) and becomes (0,1), Alive gives (1,1). The box just
  // clicked stays cleared and the other one is ticked.
  RunWhile(procs, [&] {
    Click(procs, "Alive");  // used off, unused still on: allowed
    QVERIFY(!alive->isChecked());
    QVERIFY(dead->isChecked());
    Click(procs, "Dead");  // would clear both: used is ticked again
    QVERIFY(alive->isChecked());
    QVERIFY(!dead->isChecked());
    Click(procs, "Alive");  // would clear both: unused is ticked again
    QVERIFY(!alive->isChecked());
    QVERIFY(dead->isChecked());
    Click(procs, "Alive");  // both on again
    QVERIFY(alive->isChecked());
    QVERIFY(dead->isChecked());
    // From both on, this leaves only used ticked, which is the state the options are expected to
    // report after OK.
    Click(procs, "Dead");
    Click(procs, "OK");
  });
  // The options are read after the dialog has closed; they reflect the boxes as they were left.
  const report::ProcedureListOptions options = procs.options();
  QVERIFY(options.usedProcs);
  QVERIFY(!options.unusedProcs);
}

void ListOptionsDialogsTest::optionsKeptAcrossShowsAndReportedAsStructs() {
  FileListOptionsDialog files;
  RunWhile(files, [&] {
    // The radio buttons exclude each other, so this also unticks ByName. Details starts cleared,
    // so one click ticks it.
    Click(files, "ByType");
    Click(files, "Details");
    Click(files, "OK");
  });
  // Cancelling a later use keeps what the earlier one set.
  RunWhile(files, [&] {
    QVERIFY(Child<QRadioButton>(&files, "ByType")->isChecked());
    QVERIFY(Child<QCheckBox>(&files, "Details")->isChecked());
    Click(files, "Cancel");
  });
  QCOMPARE(files.options().order, report::FileListOrder::ByType);
  QVERIFY(files.options().details);

  ProcedureListOptionsDialog procs;
  // The boxes start ticked, so these clicks clear the two named ones and the other three stay on.
  RunWhile(procs, [&] {
    Click(procs, "Comments");
    Click(procs, "CalledProcs");
    Click(procs, "OK");
  });
  // A cancelled use without changes must not put the boxes back to their initial values.
  RunWhile(procs, [&] { Click(procs, "Cancel"); });
  const report::ProcedureListOptions p = procs.options();
  QVERIFY(!p.comments);
  QVERIFY(p.callingProcs);
  QVERIFY(!p.calledProcs);
  QVERIFY(p.usedProcs);
  QVERIFY(p.unusedProcs);

  VariablesOptionsDialog vars;
  QCOMPARE(vars.options().listType, report::VarsListType::GlobalsByName);
  RunWhile(vars, [&] {
    Click(vars, "AllByFile");
    Click(vars, "OK");
  });
  RunWhile(vars, [&] { Click(vars, "Cancel"); });
  QCOMPARE(vars.options().listType, report::VarsListType::AllByFile);
}

// The user's value is true throughout the first part. It must survive an overriding run, a stopped
// run and a second start, and come back only when a run completes.
void ListOptionsDialogsTest::fileDetailsHeldDuringRunAndRestoredOnCompletion() {
  FileListOptionsDialog files;
  QCheckBox* details = Child<QCheckBox>(&files, "Details");
  details->setChecked(true);

  // Saves the ticked state, then clears and disables the box, so options() reports no details
  // while the run lasts.
  files.PrepareForRun();
  QVERIFY(!details->isChecked());
  QVERIFY(!details->isEnabled());
  QVERIFY(!files.options().details);
  // Opening the dialog during the run: cleared and not clickable.
  RunWhile(files, [&] {
    // A disabled button ignores the click, so the value for the run cannot be changed from the
    // dialog. OK still confirms.
    Click(files, "Details");
    QVERIFY(!details->isChecked());
    Click(files, "OK");
  });

  // A stopped run does not end the hold: the box stays cleared and disabled, and the saved true
  // waits for a completed run.
  files.RestoreAfterRun(false);  // stopped by the user
  QVERIFY(!details->isChecked());
  QVERIFY(!details->isEnabled());

  // The box is cleared at this second start. Saving that value would lose the user's true, so the
  // first saved value has to win.
  files.PrepareForRun();
  files.RestoreAfterRun(true);
  QVERIFY(details->isChecked());
  QVERIFY(details->isEnabled());
  QVERIFY(files.options().details);

  // A run that completes without a stop in between restores a cleared value too.
  details->setChecked(false);
  // The earlier hold ended with the completed run, so this start saves the new value, false. A
  // leftover true would tick the box again.
  files.PrepareForRun();
  files.RestoreAfterRun(true);
  QVERIFY(!details->isChecked());
  QVERIFY(details->isEnabled());
}

void ListOptionsDialogsTest::procedureOptionsHeldUntilARunCompletes() {
  ProcedureListOptionsDialog procs;
  QCheckBox* alive = Child<QCheckBox>(&procs, "Alive");
  QCheckBox* dead = Child<QCheckBox>(&procs, "Dead");
  QCheckBox* calling = Child<QCheckBox>(&procs, "CallingProcs");
  QCheckBox* called = Child<QCheckBox>(&procs, "CalledProcs");
  QCheckBox* comments = Child<QCheckBox>(&procs, "Comments");
  // The user's values become used on, unused off, calling off, called on. The run wants on, on,
  // off, off, so unused and called are the two that change and show whether restoring works.
  dead->setChecked(false);
  calling->setChecked(false);
  comments->setChecked(false);

  // Used after the first start, after the stop and after the second start, because the four boxes
  // must look the same at all three points.
  auto expectHeld = [&] {
    QVERIFY(alive->isChecked());
    QVERIFY(dead->isChecked());
    QVERIFY(!calling->isChecked());
    QVERIFY(!called->isChecked());
    for (QCheckBox* box : {alive, dead, calling, called}) QVERIFY(!box->isEnabled());
    // The listing option needs no second phase and is left alone.
    QVERIFY(comments->isEnabled());
    QVERIFY(!comments->isChecked());
  };
  procs.PrepareForRun();
  expectHeld();
  procs.RestoreAfterRun(false);
  expectHeld();
  // Starts from the overridden values, which must not replace the ones saved by the first start.
  procs.PrepareForRun();
  expectHeld();

  // Completion unticks Dead and ticks CalledProcs again; the other two had the same value before
  // and during the run. All four become clickable.
  procs.RestoreAfterRun(true);
  QVERIFY(alive->isChecked());
  QVERIFY(!dead->isChecked());
  QVERIFY(!calling->isChecked());
  QVERIFY(called->isChecked());
  for (QCheckBox* box : {alive, dead, calling, called}) QVERIFY(box->isEnabled());
  const report::ProcedureListOptions options = procs.options();
  // The reported options must follow the restored boxes, including the comments option that the
  // run never touched.
  QVERIFY(options.usedProcs && !options.unusedProcs && !options.callingProcs &&
          options.calledProcs && !options.comments);
}

}  // namespace vexilo::dialogs

// Runs the private slots as tests under a QApplication, which the widgets need before they are
// built.
QTEST_MAIN(vexilo::dialogs::ListOptionsDialogsTest)
#include "list_options_dialogs_test.moc"
