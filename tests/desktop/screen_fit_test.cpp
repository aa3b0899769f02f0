// The size a fixed window gets on a screen: its own when it fits with its frame, else cut
// down to the screen's available area on the side that does not fit.
#include <gtest/gtest.h>

#include "desktop/screen_fit.h"

namespace vexilo::desktop {
namespace {

struct FitCase {
  QSize wanted;
  QMargins frame;
  QRect available;
  QSize fitted;
};

TEST(ScreenFitTest, TheWindowIsCutDownOnlyWhereItDoesNotFit) {
  const QMargins frame(4, 24, 4, 4);
  const FitCase cases[] = {
      {{637, 557}, frame, {0, 0, 1280, 1024}, {637, 557}},  // fits
      {{637, 557}, frame, {0, 0, 645, 585}, {637, 557}},    // exactly, frame included
      {{637, 557}, frame, {0, 0, 640, 512}, {632, 484}},    // twice the scale on 1280 x 1024
      {{637, 557}, frame, {0, 30, 1280, 500}, {637, 472}},  // a panel above: height only
      {{637, 557}, frame, {0, 0, 5, 20}, {1, 1}},           // never below one pixel
      {{637, 557}, QMargins(), {0, 0, 600, 800}, {600, 557}},
  };
  for (const FitCase& c : cases) {
    const QSize fitted = FitWindowSize(c.wanted, c.frame, c.available);
    EXPECT_EQ(fitted.width(), c.fitted.width()) << c.available.width();
    EXPECT_EQ(fitted.height(), c.fitted.height()) << c.available.height();
  }
}

}  // namespace
}  // namespace vexilo::desktop
