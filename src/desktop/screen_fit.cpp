/*
 * Limits a window's client size to the space the screen leaves inside the window's frame.
 */
#include "desktop/screen_fit.h"

#include <algorithm>

namespace vexilo::desktop {

QSize FitWindowSize(const QSize& wanted, const QMargins& frame, const QRect& available) {
  const int width = available.width() - frame.left() - frame.right();
  const int height = available.height() - frame.top() - frame.bottom();
  // The inner max keeps clamp's upper bound at 1 or more, as clamp requires; 640 less a frame of 8
  // + 8 cuts 800 to 624.
  return QSize(std::clamp(width, 1, std::max(1, wanted.width())),
               std::clamp(height, 1, std::max(1, wanted.height())));
}

}  // namespace vexilo::desktop
