// The call-tree outline window: one tree (the file tree, or the procedure tree of the whole
// project, of a file or of a procedure) as an expandable outline whose folder pictures show
// which branches are open. Every request makes a new window, so several trees can be open at
// once. A branch is made when it is first opened; "*" opens or closes everything below the
// selected item and stops, with a message, where the outline would grow too large.
#pragma once

#include <cstdint>
#include <vector>

#include "browse/browse_context.h"
#include "browse/browse_window.h"
#include "browse/navigator.h"
#include "engine/query/call_tree_outline.h"

class QCloseEvent;
class QKeyEvent;
class QTreeView;

namespace vexilo::browse {

class CallTreeModel;
class OutlineView;

class CallTreeWindow : public BrowseWindow {
  Q_OBJECT

 public:
  // Checks the selection (fileIdx, procIdx: the selected file and procedure, 0 for none) and
  // shows the tree in a new window; null, with the check's message if it has one, when the
  // tree cannot be shown.
  static CallTreeWindow* Open(Navigator& navigator, const BrowseContext& context,
                              query::CallTreeForm form, int32_t fileIdx, int32_t procIdx);

  // The selection must be one the check accepts. context must outlive the window.
  CallTreeWindow(Navigator& navigator, const BrowseContext& context, query::CallTreeForm form,
                 int32_t fileIdx, int32_t procIdx, QWidget* parent = nullptr);
  ~CallTreeWindow() override;

  QTreeView* outline() const;
  // Null while a run rebuilds the tables.
  CallTreeModel* model() const { return model_; }

  // The "*" key: opens or closes the lines below the selected item.
  void OpenOrCloseBelow();

 protected:
  void OnRunStarted() override;
  void Refresh() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Fill();
  void DropModel();
  // Gives the view the outline's flags of these items.
  void ShowExpanded(const std::vector<int32_t>& items);
  // A double-click on an item or its picture.
  void Toggle(const QModelIndex& index);
  // True when the key was the window's: Escape or "*".
  bool HandleKey(QKeyEvent* event);

  BrowseContext context_;
  query::CallTreeForm form_;
  int32_t fileIdx_;
  int32_t procIdx_;
  OutlineView* view_ = nullptr;
  CallTreeModel* model_ = nullptr;
  // While "*" works, events are processed; a close asked for meanwhile waits for its end.
  bool busy_ = false;
  bool closeWhenDone_ = false;
};

// Makes the opener of the file tree and of the procedure trees: a new window per request.
void RegisterCallTreeWindows(Navigator& navigator, const BrowseContext& context);

}  // namespace vexilo::browse
