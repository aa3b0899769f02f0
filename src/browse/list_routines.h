// The list routines every browsing window shares: lines carry the table index of what they
// show, a disabled list is greyed, and double-click or Enter chooses the selected line.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QListWidget;
class QWidget;

namespace vexilo::browse {

// The light grey of a disabled list.
inline constexpr int kDisabledListGrey = 224;

// A single-selection list whose TAB-separated lines are painted in columns.
QListWidget* MakeBrowseList(const QString& name, QWidget* parent);

// The table index the selected line carries; 0 when no line is selected.
int32_t SelectedEntry(const QListWidget* list);
// Appends a line carrying a table index.
void AddWithData(QListWidget* list, const QString& line, int32_t data);
// An enabled list paints the window colour; a disabled one is greyed (RGB 224, 224, 224).
void EnableList(QListWidget* list, bool enabled);

// A double-click on a line calls onDoubleClick.
void OnDoubleClick(QListWidget* list, std::function<void()> onDoubleClick);
// Enter or Return in the list is swallowed (the list never sees it) and calls onEnter.
void OnEnter(QListWidget* list, std::function<void()> onEnter);
// Both of the above with one action, as most lists have.
void OnChoose(QListWidget* list, const std::function<void()>& onChoose);

// The list's tab stops follow the left edges of its heading labels, now and whenever the
// list is shown or resized, so that the columns line up at any font size.
void KeepTabStopsUnderLabels(QListWidget* list, const QList<QWidget*>& labels);

}  // namespace vexilo::browse
