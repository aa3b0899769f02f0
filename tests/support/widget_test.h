// Support for tests of windows and dialogs on the offscreen platform: children found by object
// name with a clear failure, clicking list rows, answering modal dialogs while they run, and
// an analysis of the demo project to build windows on real tables.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/host.h"
#include "platform/host_files.h"

namespace vexilo::testing {

// The child of `parent` of type T named `name`. A missing child ends the test program with a
// message naming both, since every later step would act on nothing.
template <typename T>
T* Child(const QObject* parent, const QString& name) {
  T* child = parent != nullptr ? parent->findChild<T*>(name) : nullptr;
  if (child == nullptr)
    qFatal("no %s named \"%s\" in \"%s\"", T::staticMetaObject.className(), qPrintable(name),
           parent != nullptr ? qPrintable(parent->objectName()) : "(no parent)");
  return child;
}

template <typename T>
T* Child(const QObject* parent, const char* name) {
  return Child<T>(parent, QString::fromLatin1(name));
}

// Clicks a button; a check box or option near its left edge, on its indicator, which the
// centre of a laid-out control may lie beyond.
inline void Click(QAbstractButton* button) {
  const bool push = button->inherits("QPushButton");
  QTest::mouseClick(button, Qt::LeftButton, {},
                    push ? button->rect().center() : QPoint(6, button->height() / 2));
}

// Row `row` of a one-column list (a list widget or a view over a model); a missing row ends
// the test program.
inline QModelIndex RowIndex(const QAbstractItemView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0);
  if (!index.isValid()) qFatal("no row %d in list \"%s\"", row, qPrintable(list->objectName()));
  return index;
}

inline int RowCount(const QAbstractItemView* list) {
  return list->model()->rowCount();
}

inline QString RowText(const QAbstractItemView* list, int row) {
  return RowIndex(list, row).data().toString();
}

// Makes row `row` current and selected, as a program's own selection does.
inline void SetCurrentRow(QAbstractItemView* list, int row) {
  list->setCurrentIndex(RowIndex(list, row));
}

// The centre of row `row`, scrolled into view.
inline QPoint RowCentre(QAbstractItemView* list, int row) {
  const QModelIndex index = RowIndex(list, row);
  list->scrollTo(index);
  return list->visualRect(index).center();
}

// Clicks row `row` of the list (selecting it, as the user does).
inline void ClickRow(QAbstractItemView* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

// Clicks row `row`, then double-clicks it.
inline void DoubleClickRow(QAbstractItemView* list, int row) {
  ClickRow(list, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, row));
}

inline QStringList Rows(const QAbstractItemView* list) {
  QStringList rows;
  for (int i = 0; i < RowCount(list); ++i) rows << RowText(list, i);
  return rows;
}

// Makes `window` the active window, which keyboard input needs; the offscreen platform may
// leave the owner active when a modal dialog opens. False when it did not become active.
inline bool Activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// While it lives, each modal dialog that opens is activated and handed to the next of the
// given actions; a dialog the action leaves open is then closed, so that a failed check never
// hangs the test. Once the actions are used up, any further modal dialog is closed at once
// and its title kept in `unexpected`.
class ModalWatch : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;

  // No action: every modal dialog that opens is unexpected.
  ModalWatch() : ModalWatch(std::deque<Action>{}) {}
  explicit ModalWatch(Action action) : ModalWatch(std::deque<Action>{std::move(action)}) {}
  explicit ModalWatch(std::deque<Action> actions) : actions_(std::move(actions)) {
    QTimer::singleShot(kPollMs, this, &ModalWatch::Poll);
  }

  // How many dialogs were handed to an action.
  int acted() const { return acted_; }
  // Titles of the modal dialogs nobody expected.
  QStringList unexpected;

 private:
  static constexpr int kPollMs = 10;

  void Poll() {
    // A repeating timer does not fire again while its slot runs, so each poll schedules the
    // next: a dialog opened from inside an action is handled too.
    QTimer::singleShot(kPollMs, this, &ModalWatch::Poll);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || handling_.contains(modal)) return;
    const QPointer<QWidget> guard(modal);
    if (actions_.empty()) {
      unexpected << modal->windowTitle();
      Close(modal);
      return;
    }
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    ++acted_;
    handling_.append(guard);
    if (Activate(modal)) action(modal);
    handling_.removeAll(guard);
    if (guard && guard->isVisible()) Close(guard);
  }

  static void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  std::deque<Action> actions_;
  QList<QPointer<QWidget>> handling_;
  int acted_ = 0;
};

// Runs `dialog` by `run` (its Run, exec or the function that shows it) while `action` acts on
// the modal dialog that opens; the result of `run`.
template <typename Run>
auto RunModal(Run&& run, ModalWatch::Action action) {
  ModalWatch watch(std::move(action));
  auto result = run();
  if (watch.acted() == 0) qWarning("the dialog closed before the test acted on it");
  return result;
}

inline constexpr const char* kDemoProject = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

// The demo project analysed to completion with a silent host and a file layer without a
// Wine prefix or search path, for building windows and dialogs on real tables.
class DemoAnalysis {
 public:
  DemoAnalysis()
      : files_(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}),
        analysis_(host_, files_) {
    completed_ = OpenProject(analysis_, kDemoProject, nullptr) == OpenResult::Completed;
  }
  DemoAnalysis(const DemoAnalysis&) = delete;
  DemoAnalysis& operator=(const DemoAnalysis&) = delete;

  bool completed() const { return completed_; }
  Analysis& analysis() { return analysis_; }
  const Analysis& analysis() const { return analysis_; }

  // The index in Procs of the procedure of that name, 0 when there is none.
  int32_t ProcIndex(const std::string& name) const {
    for (int32_t i = 1; i <= analysis_.NumProcs; ++i)
      if (analysis_.Procs[i].Name == name) return i;
    return 0;
  }

 private:
  SilentHost host_;
  platform::HostFiles files_;
  Analysis analysis_;
  bool completed_ = false;
};

}  // namespace vexilo::testing
