/*
 * Builds the browsing lists and hangs shared behaviour on them. AddWithData stores a table index
 * under Qt::UserRole and SelectedEntry reads it back, so callers never translate rows into
 * indexes. Enter handling and tab stop tracking are event filters parented to the list, which is
 * why the functions that install them return nothing to keep or delete.
 */
#include "browse/list_routines.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <utility>

#include "widgets/tab_stop_delegate.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

class EnterFilter : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> onEnter)
      : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onEnter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};

// Re-applies the stops when the list or a heading label moves or changes size.
class TabStopFollower : public QObject {
 public:
  TabStopFollower(QListWidget* list, const QList<QWidget*>& labels) : QObject(list), list_(list) {
    for (QWidget* label : labels) labels_.append(label);
    list->installEventFilter(this);
    for (QWidget* label : labels)
      if (label) label->installEventFilter(this);
    // Sets the stops once right away, so the list has columns before the first event arrives.
    Apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::FontChange:
        Apply();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Apply() {
    // A label can still send events while the list is going away; the guarded pointer is null by
    // then.
    if (!list_) return;
    QList<QWidget*> labels;
    for (const QPointer<QWidget>& label : labels_) labels.append(label.data());
    widgets::SetTabStopsFromLabels(labels, list_);
    // New stops change only how lines are painted, so the visible lines have to be repainted.
    list_->viewport()->update();
  }

  QPointer<QListWidget> list_;
  // The labels belong to the window, not to this object; one deleted early reads as null and keeps
  // its place in the order.
  QList<QPointer<QWidget>> labels_;
};

}  // namespace

QListWidget* MakeBrowseList(const QString& name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // setItemDelegate does not take ownership, so the list is made the delegate's parent.
  list->setItemDelegate(new widgets::TabStopDelegate(list));
  // The view measures one line and reuses its height, so every line must be equally high.
  list->setUniformItemSizes(true);
  return list;
}

int32_t SelectedEntry(const QListWidget* list) {
  if (list == nullptr) return 0;
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return 0;
  // A line without stored data also gives 0, so 0 can never serve as a real index.
  return selected.front()->data(Qt::UserRole).toInt();
}

void AddWithData(QListWidget* list, const QString& line, int32_t data) {
  // Passing the list to the constructor appends the item and hands it to the list.
  auto* item = new QListWidgetItem(line, list);
  item->setData(Qt::UserRole, data);
}

void EnableList(QListWidget* list, bool enabled) {
  QPalette palette = list->palette();
  if (enabled) {
    // Taken from the application, because the list's own palette may still hold the grey.
    const QPalette standard = QApplication::palette(list);
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     standard.color(QPalette::Disabled, QPalette::Base));
    palette.setColor(QPalette::Base, standard.color(QPalette::Base));
  } else {
    // Disabling drops the lines too, so the caller has to fill the list again after enabling it.
    list->clear();
    const QColor grey(kDisabledListGrey, kDisabledListGrey, kDisabledListGrey);
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    palette.setColor(QPalette::Base, grey);
  }
  list->setPalette(palette);
  list->setEnabled(enabled);
}

void OnDoubleClick(QListWidget* list, std::function<void()> onDoubleClick) {
  // The list is also the context object, so the connection ends with it. The clicked item is
  // dropped; an action finds its line through SelectedEntry.
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [action = std::move(onDoubleClick)](QListWidgetItem*) { action(); });
}

void OnEnter(QListWidget* list, std::function<void()> onEnter) {
  list->installEventFilter(new EnterFilter(list, std::move(onEnter)));
}

void OnChoose(QListWidget* list, const std::function<void()>& onChoose) {
  OnDoubleClick(list, onChoose);
  OnEnter(list, onChoose);
}

void KeepTabStopsUnderLabels(QListWidget* list, const QList<QWidget*>& labels) {
  new TabStopFollower(list, labels);
}

}  // namespace vexilo::browse
