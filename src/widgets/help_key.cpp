/*
 * Catches a plain F1 through an event filter on the whole application and opens help for the place
 * where it was pressed. Context numbers travel as a dynamic property that SetHelpTopic writes and
 * HelpContextFor reads back, from the menu entry outward through the parent widgets. A result of 0
 * opens the contents. The filter sees nothing until InstallHelpKey has run with an application
 * object in place.
 */
#include "widgets/help_key.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "widgets/help_window.h"

namespace vexilo::widgets {
namespace {

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The application filter also sees events sent to objects that are not widgets, such as native
    // windows; skipping those keeps one key press from being handled there first.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
      return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Taken here, so the Contents entry's own F1 shortcut does not fire as well.
      event->accept();
      return true;
    }
    // An open menu takes precedence over the widget that received the key.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = static_cast<QWidget*>(watched);
    // Read before the menu is closed, while its highlighted entry can still be asked for.
    const int context = HelpContextFor(target);
    if (auto* menu = qobject_cast<QMenu*>(target)) menu->close();
    if (context != 0)
      ShowHelpContext(context);
    else
      ShowHelpContents();
    return true;
  }
};

}  // namespace

void SetHelpTopic(QObject* object, HelpTopic topic) {
  if (object != nullptr) object->setProperty(kHelpContextProperty, HelpContextOf(topic));
}

void InstallHelpKey() {
  static HelpKeyFilter* filter = nullptr;
  // Without an application the pointer stays null, so a later call can still install the filter.
  if (filter != nullptr || qApp == nullptr) return;
  filter = new HelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

int HelpContextFor(QWidget* widget) {
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    if (QAction* active = menu->activeAction()) {
      // A property that was never set reads as 0, so "not set" and HelpTopic::None both pass the
      // search on to the next candidate.
      const int context = active->property(kHelpContextProperty).toInt();
      if (context != 0) return context;
    }
    const int context = menu->menuAction()->property(kHelpContextProperty).toInt();
    if (context != 0) return context;
    widget = menu->parentWidget();
  }
  // The walk crosses window borders: a dialog without a topic over a window with topic 170 yields
  // 170.
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const int context = w->property(kHelpContextProperty).toInt();
    if (context != 0) return context;
  }
  return 0;
}

}  // namespace vexilo::widgets
