/*
 * Turns design measures into screen pixels. Twips go through one scale, taken from the height of
 * the widget's font, and sizes and rectangles compute it once for all their parts. Dialog units go
 * by the average letter width of a font instead and stay fractional.
 */
#include "widgets/design_units.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vexilo::widgets {
namespace {

const QString& MeasuringLetters() {
  static const QString letters =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  return letters;
}

}  // namespace

double DesignScale(const QWidget* widget) {
  if (widget == nullptr) return 1.0;
  // A font 26 pixels high gives 2.0, so 1440 twips become 192 pixels; one 10 pixels high stays at
  // 1.0.
  return std::max(1.0, widget->fontMetrics().height() / double(kDesignFontHeight));
}

int TwipsToPixels(int twips, double scale) {
  return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

int TwipsToPixels(const QWidget* widget, int twips) {
  return TwipsToPixels(twips, DesignScale(widget));
}

QSize TwipsSize(const QWidget* widget, int width, int height) {
  const double scale = DesignScale(widget);
  return QSize(TwipsToPixels(width, scale), TwipsToPixels(height, scale));
}

QRect TwipsRect(const QWidget* widget, int left, int top, int width, int height) {
  const double scale = DesignScale(widget);
  // Each part is rounded on its own: at scale 1, left 7 and width 7 both give 0, though 14 twips
  // give 1.
  return QRect(TwipsToPixels(left, scale), TwipsToPixels(top, scale), TwipsToPixels(width, scale),
               TwipsToPixels(height, scale));
}

double AverageCharWidth(const QFontMetrics& metrics) {
  const double width = metrics.horizontalAdvance(MeasuringLetters()) / 52.0;
  return width > 0 ? width : 1.0;
}

double AverageCharWidth(const QFontMetricsF& metrics) {
  const double width = metrics.horizontalAdvance(MeasuringLetters()) / 52.0;
  return width > 0 ? width : 1.0;
}

double DialogUnitsToPixels(double dialogUnits, const QFont& font) {
  return dialogUnits * AverageCharWidth(QFontMetricsF(font)) / 4.0;
}

}  // namespace vexilo::widgets
