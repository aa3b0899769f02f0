// Item delegate that paints TAB-separated list lines in columns at tab stops given in dialog
// units (a quarter of the list font's average character width), as heading-aligned lists need.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include "widgets/design_units.h"

class QFontMetrics;

namespace vexilo::widgets {

class TabStopDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Dialog units between default stops when none are set.
  static constexpr int kDefaultInterval = 32;

  struct Segment {
    QString text;
    int x = 0;      // from the item's left edge, in pixels
    int width = 0;  // of the text, in pixels
  };

  explicit TabStopDelegate(QObject* parent = nullptr);

  // No stops: a stop every kDefaultInterval units. One stop: a stop every that many units.
  // Several: stops at those positions (those not beyond the one before are dropped); a tab
  // past the last stop becomes the width of a blank.
  void setTabStops(const QList<int>& dialogUnits);
  const QList<int>& tabStops() const { return stops_; }

  // Where each TAB-separated piece of `line` starts; `margin` is where the first one starts.
  // A piece goes to the first stop beyond the end of the text before it.
  QList<Segment> layout(const QString& line, const QFontMetrics& metrics, int margin) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // A dialog unit of the font in pixels. Measuring it shapes a line of text, which cost as
  // much as the rest of a row's painting: it is kept for the font it was measured for.
  double UnitOf(const QFont& font, const QFontMetrics& metrics) const;
  QList<Segment> LayoutInUnits(const QString& line, const QFontMetrics& metrics, int margin,
                               double unit) const;

  QList<int> stops_;
  bool repeating_ = true;
  mutable QFont unitFont_;
  mutable int unitHeight_ = 0;
  mutable double unit_ = 0;  // 0: not measured yet
};

}  // namespace vexilo::widgets
