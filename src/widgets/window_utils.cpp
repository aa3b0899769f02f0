// Centring, placing, busy cursor and tab stops for the program's windows.
#include "widgets/window_utils.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTextOption>
#include <algorithm>

#include "widgets/design_units.h"
#include "widgets/tab_stop_delegate.h"

namespace vexilo::widgets {

namespace {

// The sub-window frame of an MDI child, whether given the frame or the form inside it.
QMdiSubWindow* SubWindowOf(QWidget* form) {
  if (!form) return nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form)) return sub;
  // A form put into a sub-window is its direct child, so one step up is enough; a widget nested
  // deeper in the form gives null.
  return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// The widget that is moved for `form`: its sub-window frame for an MDI child.
QWidget* Placed(QWidget* form) {
  if (QMdiSubWindow* sub = SubWindowOf(form)) return sub;
  return form;
}

// Bounds in the coordinates the placed widget is moved in.
QRect BoundsFor(QWidget* form) {
  // A sub-window moves in the coordinates of the area's viewport, so its bounds start at 0,0. A
  // top-level window moves in screen coordinates, where the available area may start elsewhere.
  if (QMdiSubWindow* sub = SubWindowOf(form); sub && sub->mdiArea())
    return QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
  QScreen* screen = form->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// Outer rectangle of a placed widget, frame included once it is known.
QRect OuterRect(QWidget* placed) {
  // A sub-window draws its title bar and border inside its own geometry, so nothing has to be
  // added for a child widget.
  if (!placed->isWindow()) return placed->geometry();
  const QRect frame = placed->frameGeometry();
  return frame.isValid() ? frame : placed->geometry();
}

// What the frame adds to the client size: a frame of 816 x 638 around a client area of 800 x 600
// gives 16 x 38. Zero for a child widget, or while the frame is not known.
QSize FrameExtra(QWidget* placed) {
  if (!placed->isWindow()) return QSize(0, 0);
  const QRect frame = placed->frameGeometry();
  const QRect inner = placed->geometry();
  return QSize(std::max(0, frame.width() - inner.width()),
               std::max(0, frame.height() - inner.height()));
}

// An MDI child counts as active only when it is the area's current sub-window and the window
// holding the area is active too.
bool IsActive(QWidget* form) {
  if (QMdiSubWindow* sub = SubWindowOf(form); sub && sub->mdiArea())
    return sub->mdiArea()->activeSubWindow() == sub &&
           sub->window() == QApplication::activeWindow();
  return form == QApplication::activeWindow();
}

// Where the busy cursor went, so it comes off even after the focus moved on.
QPointer<QWidget>& BusyWindow() {
  // A QPointer turns null when its window is destroyed, so a window closed while busy is not
  // touched later.
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

void PlaceForm(QWidget* form, int left, int top, int width, int height) {
  if (!form) return;
  QWidget* placed = Placed(form);
  const QRect bounds = BoundsFor(form);
  const QRect outer = OuterRect(placed);
  if (height < 0) height = outer.height();
  if (width < 0) width = outer.width();
  // A form larger than the bounds keeps the given corner; only its size is cut down.
  const bool fitsWide = width <= bounds.width();
  // Both fits are noted before the sizes are cut, since a cut size would always seem to fit and
  // the given corner would then be moved.
  const bool fitsHigh = height <= bounds.height();
  if (!fitsHigh) height = bounds.height();
  if (!fitsWide) width = bounds.width();
  if (fitsWide) {
    // QRect::right() is the last pixel inside, hence the + 1. In bounds 0 to 1919, a form 300 wide
    // at left 1800 would end at 2100, past 1920, so it moves to 1620.
    if (left + width > bounds.right() + 1) left = bounds.right() + 1 - width;
    if (left < bounds.left()) left = bounds.left();
  }
  if (fitsHigh) {
    if (top + height > bounds.bottom() + 1) top = bounds.bottom() + 1 - height;
    if (top < bounds.top()) top = bounds.top();
  }
  const QSize extra = FrameExtra(placed);
  // resize() takes the client size while width and height include the frame, so the frame's share
  // comes off first.
  placed->resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
  placed->move(left, top);
}

void CenterOnScreen(QWidget* form) {
  if (!form) return;
  QWidget* placed = Placed(form);
  const QRect bounds = BoundsFor(form);
  const QRect outer = OuterRect(placed);
  // The size is left alone and nothing is clamped, unlike in PlaceForm: with bounds 1920 wide, a
  // form 400 wide starts 960 - 200 = 760 from the left.
  const QPoint corner = bounds.topLeft() + QPoint(bounds.width() / 2 - outer.width() / 2,
                                                  bounds.height() / 2 - outer.height() / 2);
  placed->move(corner);
  TrimSystemMenu(form);
}

void CenterOver(QWidget* owner, QWidget* form) {
  if (!form) return;
  if (!owner) {
    CenterOnScreen(form);
    return;
  }
  QWidget* placed = Placed(form);
  // Restored before it is measured, so that the normal size is centred and not the minimised one.
  if (placed->isMinimized()) placed->showNormal();
  QRect over;
  if (QMdiSubWindow* sub = SubWindowOf(form); sub && sub->mdiArea()) {
    QMdiSubWindow* ownerSub = SubWindowOf(owner);
    // A sibling in the same area shares the form's coordinates. With another owner, such as the
    // area itself that CenterForm passes, the form is centred in the whole viewport.
    over = ownerSub && ownerSub->mdiArea() == sub->mdiArea()
               ? ownerSub->geometry()
               : QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
  } else if (QMdiSubWindow* ownerSub = SubWindowOf(owner); ownerSub && ownerSub->parentWidget()) {
    // Here the form moves in screen coordinates but the owner's position is relative to its
    // parent, so it is mapped to global first.
    over = QRect(ownerSub->parentWidget()->mapToGlobal(ownerSub->pos()), ownerSub->size());
  } else {
    over = OuterRect(owner->window());
  }
  const QRect outer = OuterRect(placed);
  // An owner at left 100 and 800 wide puts a form 300 wide at 100 + 400 - 150 = 350. PlaceForm
  // then pulls it inside the bounds; -1 keeps its size.
  PlaceForm(form, over.left() + over.width() / 2 - outer.width() / 2,
            over.top() + over.height() / 2 - outer.height() / 2, -1, -1);
  TrimSystemMenu(form);
}

void CenterForm(QWidget* form) {
  if (!form) return;
  QMdiSubWindow* sub = SubWindowOf(form);
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (IsActive(form)) {
    if (area)
      CenterOver(area, form);
    else
      CenterOnScreen(form);
    return;
  }
  if (area) {
    CenterOver(area, form);
    return;
  }
  // Reached only by a form that is neither active nor in an MDI area. There is no active window
  // while another program has the focus; then the parent's window serves.
  QWidget* active = QApplication::activeWindow();
  if (active && active != form) {
    CenterOver(active, form);
  } else if (form->parentWidget() && form->parentWidget()->window() != form) {
    CenterOver(form->parentWidget()->window(), form);
  } else {
    CenterOnScreen(form);
  }
}

QMargins FrameMargins(const QWidget* window) {
  if (window == nullptr || !window->isWindow()) return {};
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  // right() and bottom() are inclusive in both rectangles, so their differences need no correction
  // by one.
  return QMargins(std::max(0, inner.left() - frame.left()), std::max(0, inner.top() - frame.top()),
                  std::max(0, frame.right() - inner.right()),
                  std::max(0, frame.bottom() - inner.bottom()));
}

QPoint BottomRightFramePosition(const QRect& available, const QMargins& frame,
                                const QSize& clientSize) {
  // With an area of 1920 x 1040 at 0,0, a client of 400 x 300 and margins of 8 left, 30 top, 8
  // right and 8 bottom, the outer size is 416 x 338 and the position 1504, 702.
  const int width = clientSize.width() + frame.left() + frame.right();
  const int height = clientSize.height() + frame.top() + frame.bottom();
  return QPoint(std::max(available.left(), available.left() + available.width() - width),
                std::max(available.top(), available.top() + available.height() - height));
}

void TrimSystemMenu(QWidget*) {}

void BusyCursor() {
  QWidget* window = QApplication::activeWindow();
  if (!window) return;
  // Only one window is remembered, so the previous one gets its cursor back before another takes
  // its place.
  if (BusyWindow() && BusyWindow() != window) BusyWindow()->unsetCursor();
  window->setCursor(Qt::WaitCursor);
  BusyWindow() = window;
}

void NormalCursor() {
  if (BusyWindow()) BusyWindow()->unsetCursor();
  BusyWindow() = nullptr;
  if (QWidget* window = QApplication::activeWindow()) window->unsetCursor();
}

bool SetTabStops(QWidget* control, const QList<int>& dialogUnits) {
  if (!control) return false;
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    auto* delegate = qobject_cast<TabStopDelegate*>(view->itemDelegate());
    if (!delegate) {
      // The view does not take ownership of a delegate, so the view is made its parent. A
      // TabStopDelegate already there is reused.
      delegate = new TabStopDelegate(view);
      view->setItemDelegate(delegate);
    }
    delegate->setTabStops(dialogUnits);
    view->viewport()->update();
    return true;
  }
  QTextDocument* document = nullptr;
  if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) document = edit->document();
  if (auto* edit = qobject_cast<QTextEdit*>(control)) document = edit->document();
  if (!document) return false;

  // At an average width of 8 pixels a unit is 2 pixels, and the default interval of 32 units is 64
  // pixels.
  const double unit = AverageCharWidth(QFontMetrics(control->font())) / 4.0;
  QTextOption option = document->defaultTextOption();
  QList<qreal> stops;
  for (int stop : dialogUnits) {
    // Stops must be positive and rising: with 2 pixels a unit, 40, 20, 80 becomes 80 and 160
    // pixels, and the 20 is dropped.
    if (stop > 0 && (stops.isEmpty() || stop * unit > stops.last())) stops.append(stop * unit);
  }
  if (dialogUnits.size() <= 1) {
    // Explicit stops take precedence over the distance, so those of an earlier call must go for
    // the repeating stop to work.
    option.setTabArray({});
    option.setTabStopDistance(stops.isEmpty() ? TabStopDelegate::kDefaultInterval * unit
                                              : stops.first());
  } else {
    option.setTabArray(stops);
  }
  // The option is a copy; the document lays its text out anew only once it is set back.
  document->setDefaultTextOption(option);
  return true;
}

QList<int> SetTabStopsFromLabels(const QList<QWidget*>& labels, QWidget* list) {
  QList<int> stops;
  if (!list) return stops;
  // Stops count from where the list's items begin, its viewport for an item view.
  QWidget* origin = list;
  if (auto* view = qobject_cast<QAbstractItemView*>(list)) origin = view->viewport();
  // Labels and list may have different parents, so both are compared in global coordinates.
  const int originX = origin->mapToGlobal(QPoint(0, 0)).x();
  const double average = AverageCharWidth(QFontMetrics(list->font()));
  for (QWidget* label : labels) {
    // A null label adds no stop, so the result can be shorter than `labels`.
    if (!label) continue;
    // One pixel more so that rounding down to whole units never lands left of the label.
    const int position = label->mapToGlobal(QPoint(0, 0)).x() - originX + 1;
    // A label 100 pixels from the origin has position 101; at an average width of 8 that is 50.5,
    // cut to 50 units, which is 100 pixels again.
    stops.append(static_cast<int>(position / average * 4));
  }
  // A single label gives a single stop, which repeats at that distance; with no labels the default
  // interval applies.
  SetTabStops(list, stops);
  return stops;
}

void CenterOverOwnerOrScreen(QWidget* dialog) {
  if (dialog == nullptr) return;
  // The parent comes before the active window here, the reverse of CenterForm. If the parent's
  // window is hidden, the dialog goes to the screen and the active window is not tried.
  QWidget* owner =
      dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
  if (owner && owner != dialog && owner->isVisible())
    CenterOver(owner, dialog);
  else
    CenterOnScreen(dialog);
}

namespace {

bool HasItalicFace(const QString& family) {
  // Faces are told by style name, so "Bold Oblique" counts as italic. A family with no styles
  // listed gives false.
  for (const QString& style : QFontDatabase::styles(family))
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
        style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
      return true;
  return false;
}

}  // namespace

QFont FixedWidthFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // QFontInfo describes the font actually matched, which can differ from the one requested.
  if (!QFontInfo(font).fixedPitch() || !HasItalicFace(QFontInfo(font).family())) {
    for (const char* family :
         {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "FreeMono"}) {
      const QString name = QString::fromLatin1(family);
      if (QFontDatabase::hasFamily(name) && HasItalicFace(name)) {
        // Only the family changes, so the system font's size stays. If no candidate passes, the
        // system font is kept.
        font.setFamily(name);
        break;
      }
    }
  }
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace vexilo::widgets
