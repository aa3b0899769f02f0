// Window utilities: centring on the screen and over an owner, placing inside the bounds, the
// busy cursor, and tab stops that put TAB-separated columns under their heading labels.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <climits>
#include <cmath>
#include <memory>

#include "widgets/tab_stop_delegate.h"
#include "widgets/window_utils.h"

using vexilo::widgets::TabStopDelegate;

namespace {

// The available area leaves out space the desktop reserves, such as a taskbar, so its corner need
// not be (0, 0). That is why expected positions start from the corner or edges of this rectangle.
QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// A shown top-level form of the given outer size.
std::unique_ptr<QWidget> MakeForm(int width, int height) {
  // The form is shown before it is handed over because frameGeometry() cannot include the window
  // system's frame until the widget has been shown.
  auto form = std::make_unique<QWidget>();
  form->resize(width, height);
  form->show();
  return form;
}

// Activation is only a request to the window system, so this runs the event loop until the window
// is active or the wait times out. Callers wrap the result in QVERIFY, which ends the test if
// activation failed.
bool Activate(QWidget* window) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it supplies the rows for the slot of the same name, which then runs once per row.
class WindowUtilsTest : public QObject {
  Q_OBJECT

 private slots:
  void centerOnScreenUsesHalves() {
    // The odd size pins down the rounding: both halves are truncated before the subtraction. On an
    // area 800 wide, a frame 201 wide goes to 400 - 100 = 300, while (800 - 201) / 2 would give
    // 299.
    auto form = MakeForm(201, 101);
    vexilo::widgets::CenterOnScreen(form.get());
    const QRect s = ScreenArea();
    const QRect f = form->frameGeometry();
    QCOMPARE(f.topLeft(),
             s.topLeft() + QPoint(s.width() / 2 - f.width() / 2, s.height() / 2 - f.height() / 2));
  }

  void centerOverOwnerRestoresMinimised() {
    auto owner = MakeForm(400, 300);
    owner->move(100, 50);
    auto form = MakeForm(200, 100);
    form->showMinimized();
    vexilo::widgets::CenterOver(owner.get(), form.get());
    QVERIFY(!form->isMinimized());
    const QRect o = owner->frameGeometry();
    const QRect f = form->frameGeometry();
    QCOMPARE(f.topLeft(), QPoint(o.left() + o.width() / 2 - f.width() / 2,
                                 o.top() + o.height() / 2 - f.height() / 2));
  }

  void centerOverKeepsFormOnScreen() {
    const QRect s = ScreenArea();
    auto owner = MakeForm(100, 100);
    // QRect::right() is the last pixel inside, so right - 99 puts a 100-pixel owner flush with the
    // corner. Centred on it, the 300 by 200 form would stick out 100 pixels to the right and 50
    // below, so it has to be pulled back until the corners meet.
    owner->move(s.right() - 99, s.bottom() - 99);
    auto form = MakeForm(300, 200);
    vexilo::widgets::CenterOver(owner.get(), form.get());
    QCOMPARE(form->frameGeometry().bottomRight(), s.bottomRight());
  }

  void centerFormOverActiveWindowOrOnScreen() {
    auto main = MakeForm(400, 300);
    main->move(20, 30);
    QVERIFY(Activate(main.get()));

    // A dialog loading while another window is active goes over that window.
    QWidget dialog(main.get(), Qt::Dialog);
    // Although main is its parent, the dialog can live on the stack: declared later, it is
    // destroyed first and leaves the parent's child list, so it is not deleted twice.
    dialog.resize(100, 80);
    dialog.show();
    // Showing the dialog may make it the active window, so main is activated again. Otherwise
    // CenterForm could take the branch for a form that is itself active.
    QVERIFY(Activate(main.get()));
    vexilo::widgets::CenterForm(&dialog);
    const QRect m = main->frameGeometry();
    const QRect d = dialog.frameGeometry();
    QCOMPARE(d.topLeft(), QPoint(m.left() + m.width() / 2 - d.width() / 2,
                                 m.top() + m.height() / 2 - d.height() / 2));

    // The active form itself is centred on the screen.
    vexilo::widgets::CenterForm(main.get());
    const QRect s = ScreenArea();
    const QRect f = main->frameGeometry();
    QCOMPARE(f.topLeft(),
             s.topLeft() + QPoint(s.width() / 2 - f.width() / 2, s.height() / 2 - f.height() / 2));
  }

  void centerFormPutsMdiChildInsideArea() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(600, 400);
    main.show();
    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->resize(200, 100);
    sub->move(0, 0);
    sub->show();
    // The inner widget is passed, but it is the sub-window around it that must move. Its position
    // is relative to the area's viewport, so the screen plays no part: in a viewport 600 wide the
    // 200-pixel sub-window goes to 300 - 100 = 200.
    vexilo::widgets::CenterForm(child);
    const QSize a = area->viewport()->size();
    QCOMPARE(sub->pos(), QPoint(a.width() / 2 - 100, a.height() / 2 - 50));
  }

  void placeFormRule_data() {
    // Relative to the screen's corner; in "placed" a width or height of 0 is the form's current
    // outer one, -1 the screen's, and a negative corner counts back from the far edge.
    QTest::addColumn<QRect>("asked");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("inside") << QRect(10, 20, 300, 150) << QRect(10, 20, 300, 150);
    // In "asked", a width or height of -1 keeps the current size, unlike the -1 in "placed".
    QTest::newRow("keep size") << QRect(30, 40, -1, -1) << QRect(30, 40, 0, 0);
    QTest::newRow("past right and bottom") << QRect(5000, 5000, -1, -1) << QRect(-1, -1, 0, 0);
    QTest::newRow("negative corner") << QRect(-50, -60, -1, -1) << QRect(0, 0, 0, 0);
    // The size is cut to the screen's, but the left edge stays where it was asked. The form
    // therefore still reaches 40 pixels past the right edge.
    QTest::newRow("wider than screen keeps left")
        << QRect(40, 10, 100000, -1) << QRect(40, 10, -1, 0);
    QTest::newRow("higher than screen keeps top")
        << QRect(10, 25, -1, 100000) << QRect(10, 25, 0, -1);
  }
  void placeFormRule() {
    QFETCH(QRect, asked);
    QFETCH(QRect, placed);
    const QRect s = ScreenArea();
    auto form = MakeForm(200, 100);
    // Measured before PlaceForm changes the form, since a 0 in "placed" refers to this earlier
    // size.
    const QSize outer = form->frameGeometry().size();
    vexilo::widgets::PlaceForm(form.get(), s.left() + asked.x(), s.top() + asked.y(), asked.width(),
                               asked.height());
    const int w = placed.width() < 0    ? s.width()
                  : placed.width() == 0 ? outer.width()
                                        : placed.width();
    const int h = placed.height() < 0    ? s.height()
                  : placed.height() == 0 ? outer.height()
                                         : placed.height();
    // The + 1 is needed because right() is the last pixel inside. For an area from 0 to 799 and a
    // width of 200, the form starts at 799 + 1 - 200 = 600.
    const int x = placed.x() < 0 ? s.right() + 1 - w : s.left() + placed.x();
    const int y = placed.y() < 0 ? s.bottom() + 1 - h : s.top() + placed.y();
    QCOMPARE(form->frameGeometry(), QRect(x, y, w, h));
  }

  void placeFormMdiChildStaysInArea() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(500, 400);
    main.show();
    QMdiSubWindow* sub = area->addSubWindow(new QWidget);
    sub->show();
    const QSize a = area->viewport()->size();
    // Inside an MDI area the far edge and the size are limited, but a negative top is kept: 1000
    // is pulled back to the viewport width less 150, 5000 is cut to the viewport height, and -20
    // stays.
    vexilo::widgets::PlaceForm(sub->widget(), 1000, -20, 150, 5000);
    QCOMPARE(sub->geometry(), QRect(a.width() - 150, -20, 150, a.height()));
  }

  void busyCursorDoesNotNest() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    QMdiSubWindow* sub = area->addSubWindow(new QWidget);
    sub->show();
    QVERIFY(Activate(&main));
    area->setActiveSubWindow(sub);

    vexilo::widgets::BusyCursor();
    // The second call must not stack: the single NormalCursor below has to bring the arrow back.
    vexilo::widgets::BusyCursor();
    // With an MDI child active the cursor belongs to the MDI parent.
    QCOMPARE(main.cursor().shape(), Qt::WaitCursor);
    QCOMPARE(sub->cursor().shape(), Qt::WaitCursor);  // inherited from the parent
    vexilo::widgets::NormalCursor();
    QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
    vexilo::widgets::NormalCursor();  // harmless when not busy
    QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
  }

  void busyCursorComesOffAfterFocusMoved() {
    auto first = MakeForm(200, 100);
    QVERIFY(Activate(first.get()));
    vexilo::widgets::BusyCursor();
    auto second = MakeForm(200, 100);
    QVERIFY(Activate(second.get()));
    // The second form is active by now, yet the wait cursor has to come off the first, which got
    // it. Looking only at the active window here would leave the first form busy.
    vexilo::widgets::NormalCursor();
    QCOMPARE(first->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(second->cursor().shape(), Qt::ArrowCursor);
  }

  void tabStopsFromLabelsLineColumnsUp() {
    QWidget form;
    form.resize(500, 300);
    QLabel name("Name", &form), size("Size", &form), date("Date", &form);
    name.move(12, 5);
    size.move(150, 5);
    date.move(263, 5);
    QListWidget list(&form);
    list.setGeometry(12, 30, 450, 200);
    // The rows cover three cases: all fields filled, no tab at all, and an empty middle field made
    // by two tabs in a row.
    list.addItems({"FORM1.FRM\t1234\t01-02-93", "MODULE.BAS", "A.BAS\t\t02-03-94"});
    // With no current row, no selection colour is painted into the pixels compared further down.
    list.setCurrentRow(-1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QList<int> stops = vexilo::widgets::SetTabStopsFromLabels({&name, &size, &date}, &list);
    // Calling again with the same labels must give the same stops, so stops already set do not
    // shift the result.
    QCOMPARE(stops, vexilo::widgets::SetTabStopsFromLabels({&name, &size, &date}, &list));
    auto* delegate = qobject_cast<TabStopDelegate*>(list.itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->tabStops().size(), 2);  // the first label sits at the list's edge

    const QFontMetrics metrics(list.font());
    // Tab stops count in quarters of the average character width. An average of 8 pixels makes one
    // unit 2 pixels.
    const double unit = vexilo::widgets::AverageCharWidth(metrics) / 4.0;
    // Labels are positioned in the form and items in the list's viewport, so the item's left edge
    // is mapped to the form before the two are compared.
    const int itemX =
        list.viewport()->mapTo(&form, list.visualItemRect(list.item(0)).topLeft()).x();
    auto columnsOf = [&](int row) {
      QList<int> xs;
      for (const auto& s : delegate->layout(list.item(row)->text(), metrics, 3))
        xs.append(itemX + s.x);
      return xs;
    };
    const QList<int> full = columnsOf(0);
    QCOMPARE(full.size(), 3);
    for (int i = 1; i < 3; ++i) {
      // Stops are whole units, so a column may begin up to one unit left of its label, with a
      // pixel either way for rounding. With a unit of 2 pixels and a label at 150, 147 to 151
      // passes.
      const int labelX = (i == 1 ? size : date).x();
      QVERIFY2(full[i] <= labelX + 1 && full[i] >= labelX - unit - 1,
               qPrintable(QString("column %1 at %2, label at %3").arg(i).arg(full[i]).arg(labelX)));
    }
    // An empty field still leaves the next column under its own label.
    QCOMPARE(columnsOf(2).last(), full.last());
    // A line without tabs is one column at the margin.
    const auto plain = delegate->layout("MODULE.BAS", metrics, 3);
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain[0].text, QString("MODULE.BAS"));
    QCOMPARE(plain[0].x, 3);

    // What is painted starts at those columns: ink under the last label, none before it
    // after the first field (the third line's middle field is empty).
    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(2));
    // The background colour is sampled at the row's right end, beyond the text.
    const QColor base = image.pixelColor(row.right() - 1, row.center().y());
    auto inkIn = [&](int fromX, int toX) {
      for (int x = fromX; x < toX; ++x)
        for (int y = row.top() + 2; y <= row.bottom() - 2; ++y)
          if (image.pixelColor(x, y) != base) return true;
      return false;
    };
    const int viewportX = list.viewport()->mapTo(&form, QPoint(0, 0)).x();
    const int last = full.last() - viewportX;
    // The grabbed image starts at the viewport's corner, so form coordinates are shifted back by
    // viewportX. The 2 extra pixels keep the edge of the first field's last letter out of the
    // blank range.
    const int firstEnd = full[0] - viewportX + metrics.horizontalAdvance("A.BAS") + 2;
    QVERIFY(inkIn(last, last + metrics.horizontalAdvance("02-03-94")));
    QVERIFY(!inkIn(firstEnd, last - 1));
  }

  void tabStopLayout_data() {
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("columnsInUnits");  // -1: a blank past the text before
    QTest::newRow("one stop repeats") << QList<int>{20} << "a\tb\tc" << QList<int>{0, 20, 40};
    // Without stops the columns fall every 32 units, which is eight average characters.
    QTest::newRow("default interval") << QList<int>{} << "a\tb" << QList<int>{0, 32};
    QTest::newRow("explicit") << QList<int>{70, 140, 170} << "a\tb\tc\td"
                              << QList<int>{0, 70, 140, 170};
    QTest::newRow("past the last stop")
        << QList<int>{70, 140} << "a\tb\tc" << QList<int>{0, 70, 140, -1};
    // A huge stop is held at 100000 units, which keeps the pixel position within an int.
    QTest::newRow("huge stop") << QList<int>{INT_MAX} << "a\tb" << QList<int>{0, 100000};
    // 50 does not lie beyond the 70 before it, so it is skipped and the third field goes to 140.
    QTest::newRow("unordered stops dropped")
        << QList<int>{70, 50, 140} << "a\tb\tc" << QList<int>{0, 70, 140};
  }
  void tabStopLayout() {
    QFETCH(QList<int>, stops);
    QFETCH(QString, line);
    QFETCH(QList<int>, columnsInUnits);
    TabStopDelegate delegate;
    delegate.setTabStops(stops);
    const QFontMetrics metrics(QApplication::font());
    const double unit = vexilo::widgets::AverageCharWidth(metrics) / 4.0;
    // For rows with a -1, a further field "z" is added. In "past the last stop", "c" takes 140,
    // the last stop, and "z" follows it after the width of one space.
    const auto segments =
        delegate.layout(line + (columnsInUnits.contains(-1) ? "\tz" : ""), metrics, 0);
    // A failed comparison leaves the test, so the loop below cannot index past the expected
    // columns.
    QCOMPARE(segments.size(), columnsInUnits.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
      const int expected = columnsInUnits[i] < 0
                               ? segments[i - 1].x +
                                     metrics.horizontalAdvance(segments[i - 1].text) +
                                     metrics.horizontalAdvance(QLatin1Char(' '))
                               : static_cast<int>(std::lround(columnsInUnits[i] * unit));
      QCOMPARE(segments[i].x, expected);
    }
  }

  void longTextMovesToTheNextStop() {
    TabStopDelegate delegate;
    delegate.setTabStops({10, 200});
    const QFontMetrics metrics(QApplication::font());
    const double unit = vexilo::widgets::AverageCharWidth(metrics) / 4.0;
    // The text is far wider than 10 units but ends before 200, so the first stop is already behind
    // it and "x" must take the second.
    const auto segments = delegate.layout("a much longer name than ten units\tx", metrics, 0);
    QCOMPARE(segments.last().x, static_cast<int>(std::lround(200 * unit)));
  }

  void tabStopsOnTextEditsAndOtherControls() {
    QPlainTextEdit edit;
    const double unit = vexilo::widgets::AverageCharWidth(QFontMetrics(edit.font())) / 4.0;
    // A single stop repeats, so it is stored as the tab distance, while several stops go into the
    // tab array. Both are converted from units to pixels.
    QVERIFY(vexilo::widgets::SetTabStops(&edit, {100}));
    QCOMPARE(edit.document()->defaultTextOption().tabStopDistance(), 100 * unit);
    QVERIFY(vexilo::widgets::SetTabStops(&edit, {70, 140, 170}));
    QCOMPARE(edit.document()->defaultTextOption().tabArray(),
             (QList<qreal>{70 * unit, 140 * unit, 170 * unit}));

    QLabel label;
    // A control that has no tab stops and a null widget are both refused with false, and a null
    // list with a null label gives no stops.
    QVERIFY(!vexilo::widgets::SetTabStops(&label, {10}));
    QVERIFY(!vexilo::widgets::SetTabStops(nullptr, {10}));
    QVERIFY(vexilo::widgets::SetTabStopsFromLabels({nullptr}, nullptr).isEmpty());
  }
};

// This supplies main() with the QApplication that widgets need. The .moc include after it brings
// in the code generated for a Q_OBJECT class defined in a source file.
QTEST_MAIN(WindowUtilsTest)
#include "window_utils_test.moc"
