/*
 * Orders list lines by a comparison that ignores case first and breaks ties by exact text: "apple"
 * and "Apple" tie, then "Apple" goes first because 'A' has the lower code.
 */
#include "widgets/sorted_list_item.h"

namespace vexilo::widgets {

bool SortsBefore(const QString& a, const QString& b) {
  const int folded = QString::compare(a, b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

bool SortedListItem::operator<(const QListWidgetItem& other) const {
  return SortsBefore(text(), other.text());
}

}  // namespace vexilo::widgets
