// The procedure details window: one procedure's name, kind, file, declaration line, size,
// complexity and dead flag, the procedures it calls and those that call it. Choosing a line
// of the call lists or of the history shows that procedure in the same window, so the window
// browses the call graph; there is one window, and every request to show a procedure reuses it.
#pragma once

#include <QString>
#include <cstdint>

#include "browse/browse_context.h"
#include "browse/browse_window.h"
#include "engine/records.h"

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace vexilo::query {
struct ProcDetails;
}

namespace vexilo::browse {

class ProcedureDetailsWindow : public BrowseWindow {
  Q_OBJECT

 public:
  ProcedureDetailsWindow(Navigator& navigator, const BrowseContext& context,
                         QWidget* parent = nullptr);

  // Shows procIdx (pushed on the history) and brings the window up, with the busy cursor;
  // an index that names no procedure does nothing.
  void Show(int32_t procIdx);

  // The procedure shown; 0 before the first Show.
  int32_t currentProc() const { return curIdx_; }

 protected:
  void Refresh() override;

 private:
  void BuildControls();
  void BuildMenu();
  void Connect();

  // Takes procIdx and a copy of its record, then refreshes.
  void Update(int32_t procIdx);
  void ShowDeclaration();
  void ShowLists(const query::ProcDetails& details);
  // Why alive or dead, each name a link; after phase 2 only.
  void ShowVerdictReason();
  void ShowUnusedNames();
  void AddToHistory(const query::ProcDetails& details);
  void UpdateCommands();
  // A history line double-clicked: shown without being pushed again.
  void ShowFromHistory();
  void FindProcedure();
  void ShowHypertext();
  void RunReport();
  void CloseWindow();

  BrowseContext context_;
  int32_t curIdx_ = 0;
  ProcRecord curProc_;
  bool suppressHistory_ = false;

  QLabel* procName_ = nullptr;
  QPushButton* filename_ = nullptr;
  QLabel* declarationLabel_ = nullptr;
  QLabel* declaration_ = nullptr;
  QLabel* codeLines_ = nullptr;
  QLabel* complexity_ = nullptr;
  QLabel* dead_ = nullptr;
  QLabel* verdictLabel_ = nullptr;
  QLabel* verdict_ = nullptr;
  QLabel* unusedLabel_ = nullptr;
  QLabel* unused_ = nullptr;
  QListWidget* calls_ = nullptr;
  QListWidget* calledBy_ = nullptr;
  QListWidget* history_ = nullptr;
  QPushButton* showHypertext_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QAction* mFindProcedure_ = nullptr;
  QAction* mViewHypertext_ = nullptr;
  QAction* mViewReport_ = nullptr;
  QAction* mViewRefresh_ = nullptr;
  QAction* mClose_ = nullptr;
};

}  // namespace vexilo::browse
