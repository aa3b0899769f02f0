// The design's units on screen: twips (1440 to the inch, 15 to the pixel of the design's
// 96-dpi screen) and dialog units (a quarter of the average character width). Twips grow with
// the widget's font, so that a larger system font enlarges a form instead of clipping it.
#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QFontMetrics;
class QFontMetricsF;
class QWidget;

namespace vexilo::widgets {

// Twips per pixel at the design's font size.
inline constexpr int kTwipsPerPixel = 15;
// The design font (8 points) is this many pixels high.
inline constexpr int kDesignFontHeight = 13;

// How much larger than the design font the widget's font is; never below 1.
double DesignScale(const QWidget* widget);
// Twips at the given scale, rounded to whole pixels.
int TwipsToPixels(int twips, double scale);
// Twips at the scale of the widget's font.
int TwipsToPixels(const QWidget* widget, int twips);
QSize TwipsSize(const QWidget* widget, int width, int height);
QRect TwipsRect(const QWidget* widget, int left, int top, int width, int height);

// The average character width of a font: the 52 letters a..z, A..Z measured and divided by
// 52 (never less than one pixel). The metrics may be a printer's.
double AverageCharWidth(const QFontMetrics& metrics);
double AverageCharWidth(const QFontMetricsF& metrics);
// Dialog units of the font in pixels.
double DialogUnitsToPixels(double dialogUnits, const QFont& font);

}  // namespace vexilo::widgets
