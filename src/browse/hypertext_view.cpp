// Drawing the hypertext and finding the link under the pointer.
#include "browse/hypertext_view.h"

#include <QColor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "engine/analysis.h"
#include "engine/query/hypertext_text.h"
#include "widgets/engine_text.h"
#include "widgets/shown_line.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

QColor ColourOf(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// ASCII in a fixed-width font takes one cell a character, so a run of it is drawn whole;
// other text is drawn character by character at its columns, whatever width the glyphs of
// its font (or their fallback) have, so that it stays in step with the links.
void DrawRun(QPainter& painter, const QPoint& at, std::string_view text, int cellWidth) {
  if (IsAscii(text)) {
    painter.drawText(at, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return;
  }
  for (const widgets::ShownCell& shown : widgets::ShownCells(text, widgets::SourceCodePage()))
    painter.drawText(at + QPoint(shown.cell.column * cellWidth, 0), shown.text);
}

}  // namespace

HypertextView::HypertextView(const Analysis& analysis, QWidget* parent)
    : QWidget(parent), analysis_(analysis) {
  setObjectName(QStringLiteral("HyperText"));
  setFont(widgets::FixedWidthFont());
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

void HypertextView::SetText(int32_t procIdx, const std::vector<query::LinkSegment>* segments) {
  procIdx_ = procIdx;
  segments_ = segments;
  update();
}

void HypertextView::SetBusy(bool busy) {
  busy_ = busy;
  if (!busy) update();
}

void HypertextView::SetFirstLine(int lines) {
  if (lines == firstLine_) return;
  firstLine_ = lines;
  update();
}

void HypertextView::SetFirstColumn(int columns) {
  if (columns == firstColumn_) return;
  firstColumn_ = columns;
  update();
}

QSize HypertextView::CellSize() const {
  const QFontMetrics metrics(font());
  return QSize(std::max(1, metrics.horizontalAdvance(QLatin1Char('W'))),
               std::max(1, metrics.height()));
}

int32_t HypertextView::SegmentAt(const QPoint& point) const {
  if (segments_ == nullptr || point.x() < 0 || point.y() < 0) return -1;
  const QSize cell = CellSize();
  const int line = point.y() / cell.height() + firstLine_ + 1;
  const int column = point.x() / cell.width() + firstColumn_ + 1;
  return query::HitTest(*segments_, line, column);
}

// Line by line from the range's start; the lines above the first shown are read and
// passed over, and reading stops below the bottom edge.
void HypertextView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  query::ShownRange range;
  if (busy_ || segments_ == nullptr || !query::ShownRangeOf(analysis_, procIdx_, &range)) return;
  query::ShownTextReader reader;
  std::string error;
  if (!reader.Open(analysis_, range, &error)) {
    emit readFailed(error);
    return;
  }
  const QSize cell = CellSize();
  const int ascent = QFontMetrics(font()).ascent();
  QFont underlined = font();
  underlined.setUnderline(true);
  int y = 0;
  std::string_view line;
  while (y < height() && reader.Next(&line)) {
    if (reader.lineNo() <= firstLine_) continue;
    for (const query::TextRun& run : query::RunsOfLine(line, *segments_, reader.lineNo())) {
      const int x = (run.column - 1 - firstColumn_) * cell.width();
      if (x >= width()) break;
      if (x + static_cast<int>(run.text.size()) * cell.width() <= 0) continue;
      const query::LinkSegment* segment =
          run.segment >= 0 ? &(*segments_)[static_cast<std::size_t>(run.segment)] : nullptr;
      painter.setPen(segment != nullptr ? ColourOf(segment->colour) : QColor(Qt::black));
      painter.setFont(segment != nullptr && segment->underline ? underlined : font());
      DrawRun(painter, QPoint(x, y + ascent), run.text, cell.width());
    }
    y += cell.height();
  }
}

void HypertextView::mouseMoveEvent(QMouseEvent* event) {
  const int32_t segment = SegmentAt(event->position().toPoint());
  if (segment >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  emit pointed(segment);
}

void HypertextView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  emit pressed(SegmentAt(event->position().toPoint()));
}

void HypertextView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  emit focusTaken();
}

}  // namespace vexilo::browse
