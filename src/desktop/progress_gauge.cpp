/*
 * Draws a run's progress as a filled bar, or a closing text in its place. The setters only store
 * state and ask for a repaint; paintEvent draws from that state. A text and a filled bar exclude
 * each other, since each setter resets the other.
 */
#include "desktop/progress_gauge.h"

#include <QPainter>
#include <algorithm>

namespace vexilo::desktop {

ProgressGauge::ProgressGauge(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Gauge"));
  setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressGauge::Clear() {
  fraction_ = 0;
  filledPixels_ = 0;
  text_.clear();
  update();
}

void ProgressGauge::SetProgress(long long done, long long total) {
  const double fraction =
      total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0)
                : 0.0;
  fraction_ = fraction;
  const int pixels = static_cast<int>(fraction * width());
  // A text still on show forces a repaint even when the pixel count is unchanged. At width 414, 1
  // of 1000 is 0.414, so 0 pixels and no repaint of an empty bar.
  if (pixels == filledPixels_ && text_.isEmpty()) return;
  filledPixels_ = pixels;
  text_.clear();
  update();
}

void ProgressGauge::ShowStatus(const QString& text) {
  fraction_ = 0;
  filledPixels_ = 0;
  text_ = text;
  update();
}

QSize ProgressGauge::sizeHint() const {
  return {414, std::max(17, fontMetrics().height() + 4)};
}

void ProgressGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A one-pixel outline reaches one pixel past the rectangle's size, so the right and bottom edges
  // are pulled in.
  const QRect area = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), Qt::white);
  if (fraction_ > 0) {
    QRect bar = rect();
    // Worked out from the fraction again, so the bar stays right after a resize.
    bar.setWidth(static_cast<int>(fraction_ * width()));
    painter.fillRect(bar, kBarColour);
  }
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(area);
  if (!text_.isEmpty()) {
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, text_);
  }
}

}  // namespace vexilo::desktop
