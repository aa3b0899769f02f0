// The variable and constant list: the module-level and global variables and constants of the
// whole project, filtered by kind, scope and use and sorted by name or by file. From it the
// user opens a declaration, the files that use an identifier, or a report of the list. The
// filters and the order are kept in the settings file: the use filters when they are clicked,
// the others when the window closes. The use filters mean something only after phase 2; before
// it they are disabled and show everything.
#pragma once

#include <string>

#include "browse/browse_context.h"
#include "browse/browse_window.h"
#include "report/identifier_list.h"

class QAction;
class QCheckBox;
class QEvent;
class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vexilo::browse {

class VariableListWindow : public BrowseWindow {
  Q_OBJECT

 public:
  // Reads the kept filters and order. context must outlive the window.
  VariableListWindow(Navigator& navigator, const BrowseContext& context, QWidget* parent = nullptr);
  // A window destroyed without being closed (at the program's end) keeps its choices too.
  ~VariableListWindow() override;

  // Brings the window up, filled on its first showing.
  void ShowVariables();

  // What the check boxes and the order choose now.
  report::IdentListOptions options() const;

 protected:
  void Refresh() override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void ConnectControls();
  void ReadKeptChoices();
  // False with the message when the settings file could not be written.
  bool WriteKeptChoices(std::string* error);

  // The use filters follow the phase: enabled with their kept values at phase 2, else
  // disabled and both ticked.
  void SetUpUseFilters();
  void UpdateCommands();
  // A filter box clicked, by the user or by code: the pair keeps one of its two ticked.
  void OnFilterClicked(QCheckBox* box);
  // Sets a box from code; a change counts as its click.
  void SetBox(QCheckBox* box, bool ticked);
  QCheckBox* PartnerOf(const QCheckBox* box) const;
  void Refill();

  void ShowDeclaration();
  void ShowReferences();
  void RunReport();
  void CloseByButton();

  BrowseContext context_;
  bool filled_ = false;
  // The choices written on closing are written once, at the close or at the destruction.
  bool choicesKept_ = false;

  QListWidget* list_ = nullptr;
  QCheckBox* variables_ = nullptr;
  QCheckBox* constants_ = nullptr;
  QCheckBox* global_ = nullptr;
  QCheckBox* moduleLevel_ = nullptr;
  QCheckBox* live_ = nullptr;
  QCheckBox* dead_ = nullptr;
  QRadioButton* byName_ = nullptr;
  QRadioButton* byFile_ = nullptr;
  QLabel* listCount_ = nullptr;
  QPushButton* showDecl_ = nullptr;
  QPushButton* showCalledBy_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* close_ = nullptr;
  QAction* mViewDecl_ = nullptr;
  QAction* mViewReferences_ = nullptr;
  QAction* mReport_ = nullptr;
  QAction* mClose_ = nullptr;
};

}  // namespace vexilo::browse
