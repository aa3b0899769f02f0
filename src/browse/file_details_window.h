// The file details window: one file of the project with its kind, path, form name,
// version, size and code lines, its procedures, variables and constants, the controls of a
// form with their event counts, and the files it needs and is needed by. Choosing a line
// goes on to a procedure's details, the hypertext view or another file in this same window.
// There is one of it; each request replaces the file shown.
#pragma once

#include <QPointer>
#include <cstdint>

#include "browse/browse_context.h"
#include "browse/browse_window.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace vexilo::browse {

class FileDetailsWindow : public BrowseWindow {
  Q_OBJECT

 public:
  FileDetailsWindow(Navigator& navigator, const BrowseContext& context, QWidget* parent = nullptr);

  // Shows file fileIdx and brings the window up; an index of 0 or less does nothing.
  void Show(int32_t fileIdx);
  // The Files index shown; 0 before the first Show.
  int32_t CurrentFile() const { return curIdx_; }

 protected:
  void Refresh() override;

 private:
  // Construction, one part of the window each.
  void BuildMenu(QVBoxLayout* layout);
  void BuildHeader(QVBoxLayout* layout);
  void BuildLists(QVBoxLayout* layout);
  void BuildButtons(QVBoxLayout* layout);
  void ConnectActions();

  // The parts of Refresh, in its order.
  void ShowKindLine();
  void ShowFigures();
  void FillLists();
  void ShowIcon();
  void ShowNothing();

  // What choosing does.
  void ShowSelectedProcedure();
  void ShowHypertext();
  void ShowControlEvents();
  void ShowSelectedFile(QListWidget* list);
  void RunReport();
  void CloseToMainWindow();
  bool HypertextAvailable() const;
  void UpdateHypertextCommands();
  // The call graph of the file shown, in the graph window.
  void ShowCallGraph();
  bool CallGraphAvailable() const;
  void UpdateCallGraphCommands();

  BrowseContext context_;
  int32_t curIdx_ = 0;

  QLabel* fileNameLabel_ = nullptr;
  QLabel* fileName_ = nullptr;
  QLabel* formNameLabel_ = nullptr;
  QLabel* formName_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* codeLines_ = nullptr;
  QLabel* fileIcon_ = nullptr;
  // The four kind pictures, hidden, one per query::FileIconKind.
  QLabel* kindIcons_[4] = {};
  QListWidget* procList_ = nullptr;
  QListWidget* identList_ = nullptr;
  QListWidget* ctrlList_ = nullptr;
  QListWidget* callsList_ = nullptr;
  QListWidget* calledByList_ = nullptr;
  QPushButton* procDetails_ = nullptr;
  QPushButton* hypertextButton_ = nullptr;
  QPushButton* callGraph_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QMenu* mView_ = nullptr;
  QAction* mViewReport_ = nullptr;
  QAction* mViewHypertext_ = nullptr;
  QAction* mViewCallGraph_ = nullptr;
  QAction* mViewRefresh_ = nullptr;
  QAction* mClose_ = nullptr;
};

}  // namespace vexilo::browse
