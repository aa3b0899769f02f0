// A line of a sorted list: ordered ignoring letter case, as the design's sorted list boxes
// are; lines equal but for case keep a stable order by their exact text.
#pragma once

#include <QListWidgetItem>

namespace vexilo::widgets {

class SortedListItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;

  bool operator<(const QListWidgetItem& other) const override;
};

// Whether line a sorts before line b in a sorted list.
bool SortsBefore(const QString& a, const QString& b);

}  // namespace vexilo::widgets
