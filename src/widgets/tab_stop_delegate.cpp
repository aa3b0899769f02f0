// Column layout and painting of TAB-separated list lines.
#include "widgets/tab_stop_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cmath>

namespace vexilo::widgets {

namespace {

constexpr int kMaxStop = 100000;

}  // namespace

TabStopDelegate::TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Stores the stops in ascending order for LayoutInUnits. No value or a single one means a
// repeating interval; two or more are separate positions.
void TabStopDelegate::setTabStops(const QList<int>& dialogUnits) {
  stops_.clear();
  // Decided by the number of values passed, not the number kept: {40, 0} keeps one stop but does
  // not repeat.
  repeating_ = dialogUnits.size() <= 1;
  for (int stop : dialogUnits) {
    // Far past any screen, and small enough that pixels stay in range.
    stop = std::min(stop, kMaxStop);
    // Drops values that are not positive or do not exceed the stop before: {40, 20, 80} becomes
    // 40, 80. The search in LayoutInUnits relies on this order.
    if (stop > 0 && (stops_.isEmpty() || stop > stops_.last())) stops_.append(stop);
  }
  // An interval of zero would mean a division by zero in the layout, so the default stands in when
  // nothing usable was given.
  if (repeating_ && stops_.isEmpty()) stops_.append(kDefaultInterval);
}

// Returns the pixels in one dialog unit, a quarter of the average character width: at 8 pixels a
// unit is 2, and stop 40 lies at pixel 80. The value is kept between calls and measured again when
// the font or its height changes.
double TabStopDelegate::UnitOf(const QFont& font, const QFontMetrics& metrics) const {
  // The height follows the resolution, which may change with the font the same.
  if (unit_ == 0 || font != unitFont_ || metrics.height() != unitHeight_) {
    unit_ = AverageCharWidth(metrics) / 4.0;
    unitFont_ = font;
    unitHeight_ = metrics.height();
  }
  return unit_;
}

// Measures the unit anew from the given metrics; without a font to compare, the cached unit cannot
// be used.
QList<TabStopDelegate::Segment> TabStopDelegate::layout(const QString& line,
                                                        const QFontMetrics& metrics,
                                                        int margin) const {
  return LayoutInUnits(line, metrics, margin, AverageCharWidth(metrics) / 4.0);
}

QList<TabStopDelegate::Segment> TabStopDelegate::LayoutInUnits(const QString& line,
                                                               const QFontMetrics& metrics,
                                                               int margin, double unit) const {
  const bool repeating = repeating_;
  const int interval = stops_.isEmpty() ? kDefaultInterval : stops_.first();
  // Empty pieces are kept, so two tabs in a row move on by two stops, and even an empty line
  // yields one segment.
  const QStringList pieces = line.split(QLatin1Char('\t'));

  QList<Segment> segments;
  // Positions count from the item's left edge with the margin included, so the margin moves the
  // first column but not the stops.
  int x = margin;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      int next = -1;
      if (repeating) {
        // Finds the first multiple beyond x: with an interval of 64 pixels and x at 19, n is 1 and
        // the next column starts at 64.
        const long long n = static_cast<long long>(std::floor(x / (interval * unit))) + 1;
        next = static_cast<int>(std::lround(n * interval * unit));
        // Rounding can bring the stop back onto x: at 10.4 pixels an interval and x at 10, the
        // first stop rounds to 10, so the second, 21, is taken.
        if (next <= x) next = static_cast<int>(std::lround((n + 1) * interval * unit));
      } else {
        for (int stop : stops_) {
          const int px = static_cast<int>(std::lround(stop * unit));
          if (px > x) {
            next = px;
            break;
          }
        }
        // Past the last stop a tab is as wide as one blank, which still keeps the columns apart.
        if (next < 0) next = x + metrics.horizontalAdvance(QLatin1Char(' '));
      }
      x = next;
    }
    const int width = metrics.horizontalAdvance(pieces[i]);
    segments.append({pieces[i], x, width});
    x += width;
  }
  return segments;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString line = opt.text;
  // With the text removed, the style draws only background, selection, focus and icon; the columns
  // are painted over that below.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  // Starts the text where the style would, after any icon or check box and with the usual inset of
  // item text.
  const int margin = textRect.left() - opt.rect.left() +
                     style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
  const QPalette::ColorRole role =
      (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

  painter->save();
  // A wide line is cut at the item's edge instead of running into its neighbours.
  painter->setClipRect(opt.rect);
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color(group, role));
  const QFontMetrics metrics(opt.font);
  for (const Segment& segment : LayoutInUnits(line, metrics, margin, UnitOf(opt.font, metrics))) {
    const QRect cell(opt.rect.left() + segment.x, opt.rect.top(), segment.width + 1,
                     opt.rect.height());
    painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, segment.text);
  }
  painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QFontMetrics metrics(opt.font);
  // Laid out from margin 0; the 8 pixels added below leave room at the sides. A last column at 160
  // that is 50 wide asks for 218.
  const QList<Segment> segments = LayoutInUnits(opt.text, metrics, 0, UnitOf(opt.font, metrics));
  if (!segments.isEmpty()) {
    const Segment& last = segments.last();
    // Only ever widens the base hint; the height stays as the base class measured it.
    size.setWidth(std::max(size.width(), last.x + last.width + 8));
  }
  return size;
}

}  // namespace vexilo::widgets
