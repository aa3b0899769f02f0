// Keeping a fixed-size window on a screen too small for it (a large scale factor on a small
// screen): the window is cut down to the screen's available area, frame included, and its
// contents scroll.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vexilo::desktop {

// The client size a window of `wanted` size gets so that it and its `frame` fit inside
// `available`; `wanted` itself when it fits. Never below 1 x 1.
QSize FitWindowSize(const QSize& wanted, const QMargins& frame, const QRect& available);

}  // namespace vexilo::desktop
