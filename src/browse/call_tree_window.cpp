// The call-tree outline window: the view over the tree's model, its keys and double-clicks,
// and the openers that make a window per request.
#include "browse/call_tree_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "browse/call_tree_model.h"
#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/message_box.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {

using query::CallTreeForm;
using query::CallTreeOutline;

namespace {

constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 6300;
// Each further tree window is moved this far down and right of the centre, for a few steps.
constexpr int kCascadeTwips = 360;
// The shift wraps round: with three visible trees the next one moves 3 * 360 = 1080 twips, with
// eight it is back at the centre (8 % 8 = 0), so a window never moves further than 7 * 360 = 2520
// twips.
constexpr int kCascadeSteps = 8;
// Events are let through this often while "*" works, so that the window is drawn.
constexpr qint64 kYieldMs = 30;

// Only procedure trees come from a scope; the opener of the file tree names its form itself. A
// scope outside the three cases also ends as the tree of all procedures.
CallTreeForm FormOf(CallTreeScope scope) {
  switch (scope) {
    case CallTreeScope::SelectedFile:
      return CallTreeForm::FileProcedures;
    case CallTreeScope::SelectedProcedure:
      return CallTreeForm::Procedure;
    case CallTreeScope::AllProcedures:
      break;
  }
  return CallTreeForm::AllProcedures;
}

}  // namespace

// The outline control: a tree view whose many expanded flags can be set with one layout.
class OutlineView : public QTreeView {
 public:
  explicit OutlineView(QWidget* parent) : QTreeView(parent) {}

  // The items only say which lines to set; the flag itself is read from the outline, so the
  // outline must be changed before this is called.
  void SetExpanded(CallTreeModel& model, const std::vector<int32_t>& items) {
    // With a layout pending, each flag is only stored.
    scheduleDelayedItemsLayout();
    for (const int32_t item : items)
      setExpanded(model.IndexOf(item), model.outline().Expanded(item));
    // Lays the rows out now, once for all the items, instead of when control returns to the event
    // loop.
    executeDelayedItemsLayout();
  }
};

CallTreeWindow* CallTreeWindow::Open(Navigator& navigator, const BrowseContext& context,
                                     CallTreeForm form, int32_t fileIdx, int32_t procIdx) {
  if (context.analysis == nullptr) return nullptr;
  const query::CallTreeDecision decision =
      query::DecideCallTree(*context.analysis, form, fileIdx, procIdx);
  // A refusal without text returns null silently. Both early returns come before the busy cursor
  // is set, so they have no cursor to put back.
  if (!decision.open) {
    if (!decision.message.text.empty()) context.analysis->host().ShowMessage(decision.message);
    return nullptr;
  }
  widgets::BusyCursor();
  // Counted before the new window is made, so that it does not count itself. Hidden trees are left
  // out because they cover nothing.
  int others = 0;
  for (BrowseWindow* open : navigator.Windows())
    if (qobject_cast<CallTreeWindow*>(open) != nullptr && open->isVisible()) ++others;
  auto* window =
      new CallTreeWindow(navigator, context, form, fileIdx, procIdx, context.mainWindow.data());
  // Trees opened one after another would cover each other exactly.
  if (others > 0) {
    widgets::CenterForm(window);
    const int step = widgets::TwipsToPixels(window, kCascadeTwips * (others % kCascadeSteps));
    window->Place(window->x() + step, window->y() + step);
  }
  window->Present();
  widgets::NormalCursor();
  return window;
}

CallTreeWindow::CallTreeWindow(Navigator& navigator, const BrowseContext& context,
                               CallTreeForm form, int32_t fileIdx, int32_t procIdx, QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::CallTree, parent),
      context_(context),
      form_(form),
      fileIdx_(fileIdx),
      procIdx_(procIdx) {
  setObjectName(QStringLiteral("OLTree"));
  // The window frees itself once closed, so a pointer returned by Open must not be used or deleted
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  // The analysis is dereferenced unchecked here and in Fill; Open has already turned a null one
  // away.
  setWindowTitle(
      widgets::FromEngineText(query::CallTreeCaption(*context.analysis, form, fileIdx, procIdx)));
  view_ = new OutlineView(this);
  view_->setObjectName(QStringLiteral("Outline"));
  view_->setHeaderHidden(true);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Toggle handles double-clicks. If the view expanded on them as well, one double-click would
  // flip the branch twice.
  view_->setExpandsOnDoubleClick(false);
  view_->setAnimated(false);
  // The tree view has its own meaning for "*", so the key must be caught before the view gets it.
  view_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Branches the user opens or closes in the view itself are written back here, which keeps the
  // outline's flags equal to what is shown.
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (model_ != nullptr) model_->SetExpanded(index, true);
  });
  connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (model_ != nullptr) model_->SetExpanded(index, false);
  });
  connect(view_, &QTreeView::doubleClicked, this, &CallTreeWindow::Toggle);
  resize(widgets::TwipsSize(this, kWidthTwips, kHeightTwips));
  // Made during a run, the window is filled at the run's end.
  if (!InRun()) Fill();
}

CallTreeWindow::~CallTreeWindow() {
  // View and model are both children of this window. The model is detached and deleted here, while
  // the view still exists, and not left to the base class's deletion of children.
  DropModel();
}

QTreeView* CallTreeWindow::outline() const {
  return view_;
}

void CallTreeWindow::Fill() {
  DropModel();
  model_ = new CallTreeModel(
      std::make_unique<CallTreeOutline>(*context_.analysis, form_, fileIdx_, procIdx_), this);
  view_->setModel(model_);
  // A view starts with every line closed after setModel, so the items the new outline holds open
  // have to be passed to it.
  ShowExpanded(model_->outline().OpenItems());
  view_->setCurrentIndex(model_->IndexOf(0));
}

void CallTreeWindow::DropModel() {
  if (model_ == nullptr) return;
  // The view must let go of the model before it is deleted, and the null pointer afterwards is
  // what the slots and key handlers test for.
  view_->setModel(nullptr);
  delete model_;
  model_ = nullptr;
}

void CallTreeWindow::ShowExpanded(const std::vector<int32_t>& items) {
  if (model_ == nullptr || items.empty()) return;
  view_->SetExpanded(*model_, items);
  model_->PicturesChanged();
}

void CallTreeWindow::OnRunStarted() {
  BrowseWindow::OnRunStarted();
  // The outline reads tables that the run is about to rebuild, so it must not outlive this call.
  // Until Fill runs again the view is empty and keys and double-clicks on it do nothing.
  DropModel();
}

// The tree is made again from its first items; a selection the tables no longer have
// closes the window.
void CallTreeWindow::Refresh() {
  // The same check as in Open, with the stored selection, but a refusal's message is not shown
  // here.
  if (!query::DecideCallTree(*context_.analysis, form_, fileIdx_, procIdx_).open) {
    close();
    return;
  }
  setWindowTitle(widgets::FromEngineText(
      query::CallTreeCaption(*context_.analysis, form_, fileIdx_, procIdx_)));
  Fill();
}

void CallTreeWindow::Toggle(const QModelIndex& index) {
  const int32_t item = model_ != nullptr ? model_->ItemOf(index) : CallTreeOutline::kNoItem;
  if (item == CallTreeOutline::kNoItem) return;
  const bool open = !model_->outline().Expanded(item);
  // A line without children has a flag too: a file's folder opens all the same.
  if (model_->hasChildren(index))
    view_->setExpanded(index, open);
  else
    model_->SetExpanded(index, open);
}

void CallTreeWindow::OpenOrCloseBelow() {
  // The work below lets events through, so this could be entered again before it ends; busy_ turns
  // the second call away.
  if (model_ == nullptr || busy_) return;
  const int32_t item = model_->ItemOf(view_->currentIndex());
  if (item == CallTreeOutline::kNoItem) return;
  busy_ = true;
  widgets::BusyCursor();
  QElapsedTimer sinceYield;
  sinceYield.start();
  const query::AsteriskResult result =
      model_->outline().Asterisk(item, query::kMaxOutlineItems, [&sinceYield] {
        // Called again and again during the work: 10 ms after the last yield it returns at once,
        // at 35 ms it processes events and starts counting anew. Typing and clicks are held back,
        // but other events, a close among them, can arrive.
        if (sinceYield.elapsed() < kYieldMs) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceYield.restart();
      });
  // Also done when the limit was hit, so the lines changed up to that point are shown before the
  // message appears.
  ShowExpanded(result.changed);
  widgets::NormalCursor();
  // Must be cleared before the close() below, which closeEvent would otherwise refuse again.
  busy_ = false;
  if (result.tooLarge) widgets::ShowMessageBox(this, query::CallTreeTooLarge(form_));
  if (closeWhenDone_) close();
}

bool CallTreeWindow::HandleKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return true;
  }
  // Modifiers are not checked, because "*" often comes with Shift or from the keypad, and both set
  // one.
  if (event->key() == Qt::Key_Asterisk) {
    OpenOrCloseBelow();
    return true;
  }
  return false;
}

// The window sees the outline's keys first.
bool CallTreeWindow::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends the event here, so the tree view does not act on the same key too.
  if (watched == view_ && event->type() == QEvent::KeyPress &&
      HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return BrowseWindow::eventFilter(watched, event);
}

void CallTreeWindow::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) BrowseWindow::keyPressEvent(event);
}

void CallTreeWindow::closeEvent(QCloseEvent* event) {
  // An accepted close would give the window up for deletion while OpenOrCloseBelow is still
  // working on its model. The wish is remembered, and that method closes the window at its end.
  if (busy_) {
    closeWhenDone_ = true;
    event->ignore();
    return;
  }
  BrowseWindow::closeEvent(event);
}

void RegisterCallTreeWindows(Navigator& navigator, const BrowseContext& context) {
  // The handlers hold the navigator by reference and their own copy of the context. The file tree
  // covers the whole project, so its request is ignored and 0, 0 stands for no selection.
  navigator.Register(WindowKind::FileCallTree, [&navigator, context](const ShowRequest&) {
    CallTreeWindow::Open(navigator, context, CallTreeForm::Files, 0, 0);
  });
  navigator.Register(WindowKind::ProcedureCallTree,
                     [&navigator, context](const ShowRequest& request) {
                       CallTreeWindow::Open(navigator, context, FormOf(request.scope),
                                            request.fileIdx, request.procIdx);
                     });
}

}  // namespace vexilo::browse
