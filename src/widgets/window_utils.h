// Window placement shared by the windows: centring forms on the screen or over another, keeping
// them inside the screen (or the MDI area), the busy cursor, and list tab stops that line
// TAB-separated columns up under their heading labels.
#pragma once

#include <QFont>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vexilo::widgets {

// Centres `form` over its owner while it loads, or on the screen: the active form is centred
// on the screen (an MDI child within its MDI area); any other form over the MDI area when it
// is an MDI child, else over the active window, else over its parent's window, else the screen.
void CenterForm(QWidget* form);
// Centres `form` on its screen's available area.
void CenterOnScreen(QWidget* form);
// Centres `form` over `owner` (restoring it first when minimised), kept inside the screen.
void CenterOver(QWidget* owner, QWidget* form);
// Over the window of the dialog's parent (or the active window) when that is shown, else on
// the screen: where a dialog appears when it is made.
void CenterOverOwnerOrScreen(QWidget* dialog);
// Moves and sizes `form` (outer size, frame included); -1 for width or height keeps the
// current one. The result stays inside the screen, or the MDI area for an MDI child; a form
// larger than the bounds is cut down to them and keeps the given left (or top).
void PlaceForm(QWidget* form, int left, int top, int width, int height);
// The frame a window manager put around a window (all zero while it is not known).
QMargins FrameMargins(const QWidget* window);
// The position (the frame's top-left, as QWidget::move takes it) at which a window of the
// given client size and frame touches the bottom-right corner of `available`; a window larger
// than the area keeps its top-left, and so its title bar, on it.
QPoint BottomRightFramePosition(const QRect& available, const QMargins& frame,
                                const QSize& clientSize);

// The window manager owns the window menu here and no window flag removes a task-switch
// entry, so this does nothing; it stays so that callers read as they are meant.
void TrimSystemMenu(QWidget* form);

// The active window gets the wait cursor; NormalCursor takes it off again. Calls do not nest:
// one NormalCursor ends any number of BusyCursor calls.
void BusyCursor();
void NormalCursor();

// Tab stops in dialog units (a quarter of the control's average character width) for a list
// view (painted by a TabStopDelegate) or a text edit. One stop means a stop every that many
// units; none means the default interval. False for any other control.
bool SetTabStops(QWidget* control, const QList<int>& dialogUnits);
// Tab stops of `list` at the left edges of the heading `labels` above it. Returns the stops.
QList<int> SetTabStopsFromLabels(const QList<QWidget*>& labels, QWidget* list);

// The fixed-width font of report text on screen and on paper: the system's fixed font when it
// is truly fixed-pitch with an italic face, else the first installed of a few common ones.
QFont FixedWidthFont();

}  // namespace vexilo::widgets
