// The list selection dialog: its captions, the sorted list with item data, the first line
// selected, the result of OK and double-click, and Cancel and Esc choosing nothing even with a
// line selected.
#include "dialogs/list_select_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "support/widget_test.h"

namespace vexilo::dialogs {
namespace {

using testing::Child;
using widgets::DialogResult;

// Runs the dialog while `action` acts on it; true when it ended confirmed.
bool RunWhile(ListSelectionDialog& dialog, std::function<void()> action) {
  return testing::RunModal([&] { return dialog.Run(); }, [&](QWidget*) { action(); }) ==
         DialogResult::Ok;
}

std::optional<int> ChooseWhile(ListSelectionDialog& dialog, std::function<void()> action) {
  return testing::RunModal([&] { return dialog.Choose(); }, [&](QWidget*) { action(); });
}

void Click(QWidget& dialog, const char* name) {
  testing::Click(Child<QAbstractButton>(&dialog, name));
}

}  // namespace

class ListSelectDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void captionsAndDesignValues();
  void selectionListSortedAndConfirmedByOkOrDoubleClick();
  void selectionCancelIsCancelledWithALineSelected();
};

void ListSelectDialogTest::captionsAndDesignValues() {
  ListSelectionDialog select;
  QCOMPARE(select.objectName(), QStringLiteral("ListSelect"));
  QCOMPARE(select.windowTitle(), QStringLiteral("Select"));
  QVERIFY(Child<QListWidget>(&select, "List")->isSortingEnabled());
  QVERIFY(Child<QPushButton>(&select, "OK")->isDefault());
  QCOMPARE(Child<QPushButton>(&select, "OK")->text(), QStringLiteral("OK"));
  QCOMPARE(Child<QPushButton>(&select, "Cancel")->text(), QStringLiteral("Cancel"));
  QVERIFY(!(select.windowFlags() & Qt::WindowCloseButtonHint));
}

void ListSelectDialogTest::selectionListSortedAndConfirmedByOkOrDoubleClick() {
  ListSelectionDialog select;
  QListWidget* list = Child<QListWidget>(&select, "List");
  select.Clear();
  select.SetCaption(QStringLiteral("Select form"));
  select.SetOkCaption(QStringLiteral("&Show"));
  select.AddItem(QStringLiteral("main.frm"), 3);
  select.AddItem(QStringLiteral("About.frm"), 7);
  select.AddItem(QStringLiteral("Zeta.bas"), 1);
  // Equal but for case: a stable order by the exact text, whichever came first.
  select.AddItem(QStringLiteral("zeta.bas"), 4);
  select.AddItem(QStringLiteral("ZETA.BAS"), 5);
  QCOMPARE(select.selectedData(), std::nullopt);
  select.SelectFirst();
  QCOMPARE(select.windowTitle(), QStringLiteral("Select form"));
  QCOMPARE(Child<QPushButton>(&select, "OK")->text(), QStringLiteral("&Show"));
  QCOMPARE(testing::Rows(list),
           QStringList({QStringLiteral("About.frm"), QStringLiteral("main.frm"),
                        QStringLiteral("ZETA.BAS"), QStringLiteral("Zeta.bas"),
                        QStringLiteral("zeta.bas")}));

  QVERIFY(RunWhile(select, [&] { Click(select, "OK"); }));
  QCOMPARE(select.result(), DialogResult::Ok);
  QCOMPARE(select.selectedData(), 7);

  QVERIFY(RunWhile(select, [&] { testing::DoubleClickRow(list, 3); }));
  QVERIFY(!select.isVisible());
  QCOMPARE(select.selectedData(), 1);

  // An empty list: nothing to select, OK confirms without data.
  select.Clear();
  select.SelectFirst();
  QVERIFY(RunWhile(select, [&] { Click(select, "OK"); }));
  QCOMPARE(select.selectedData(), std::nullopt);
}

void ListSelectDialogTest::selectionCancelIsCancelledWithALineSelected() {
  ListSelectionDialog select;
  select.AddItem(QStringLiteral("one"), 1);
  select.SelectFirst();
  QVERIFY(RunWhile(select, [&] { Click(select, "OK"); }));
  QVERIFY(!RunWhile(select, [&] { Click(select, "Cancel"); }));
  QCOMPARE(select.result(), DialogResult::Cancel);
  QVERIFY(!RunWhile(select, [&] { QTest::keyClick(&select, Qt::Key_Escape); }));
  QCOMPARE(select.result(), DialogResult::Cancel);

  // The caller's one question: the chosen line's data only after OK.
  QCOMPARE(ChooseWhile(select, [&] { Click(select, "OK"); }), 1);
  QCOMPARE(ChooseWhile(select, [&] { Click(select, "Cancel"); }), std::nullopt);
  QCOMPARE(ChooseWhile(select, [&] { QTest::keyClick(&select, Qt::Key_Escape); }), std::nullopt);
  QVERIFY(select.selectedData().has_value());
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::ListSelectDialogTest)
#include "list_select_dialog_test.moc"
