// The two lists of the main window: clicks keep the file and the procedure selection in
// step; double-clicks, Enter, Ctrl+H and the right and middle mouse buttons show details,
// reports and the hypertext view of the selection.
#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <initializer_list>

#include "desktop/main_window.h"
#include "desktop/main_window_rules.h"
#include "dialogs/find_procedure_dialog.h"
#include "report/call_tree_report.h"
#include "report/file_report.h"
#include "report/procedure_report.h"
#include "widgets/engine_text_list_model.h"
#include "widgets/message_box.h"

namespace vexilo::desktop {

// The selection signals say only that something changed, so both click handlers read the current
// state again through SelectedFile and SelectedProc.
void MainWindow::ConnectControls() {
  connect(fileList_, &QListWidget::itemSelectionChanged, this, &MainWindow::OnFileListClick);
  // A double-click leaves the choice between report and window to ResolveShowMode; the detail
  // buttons below pass DetailsWindow and so ignore that option.
  connect(fileList_, &QListWidget::itemDoubleClicked, this,
          [this] { ShowSelectedFile(ShowMode::AsOptionsSay); });
  connect(procList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MainWindow::OnProcListClick);
  connect(procList_, &QAbstractItemView::doubleClicked, this,
          [this] { ShowSelectedProcedure(ShowMode::AsOptionsSay); });
  // Qt sends key events to the view itself but mouse events to its viewport, so the filter has to
  // sit on both.
  for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{fileList_, procList_}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  connect(showFileDet_, &QPushButton::clicked, this,
          [this] { ShowSelectedFile(ShowMode::DetailsWindow); });
  connect(showProcDet_, &QPushButton::clicked, this,
          [this] { ShowSelectedProcedure(ShowMode::DetailsWindow); });
  connect(showIdentDet_, &QPushButton::clicked, this, [this] { navigator_.ShowVariables(); });
  connect(showHypertext_, &QPushButton::clicked, this, &MainWindow::ShowSelectedHypertext);
  connect(stopButton_, &QPushButton::clicked, this, [this] {
    stopButton_->setVisible(false);
    stopRequested_ = true;
  });
  connect(outputGroup_, &QButtonGroup::idClicked, this, &MainWindow::OnOutputTypeClicked);
  connect(displayGroup_, &QButtonGroup::idClicked, this, &MainWindow::OnDisplayNumberClicked);
}

int32_t MainWindow::SelectedFile() const {
  const QListWidgetItem* item = fileList_->currentItem();
  if (item == nullptr || !item->isSelected()) return 0;
  const int32_t fileIdx = item->data(Qt::UserRole).toInt();
  return fileIdx >= 1 && fileIdx <= analysis_.NumFiles ? fileIdx : 0;
}

// Rows count from 0 and procedures from 1, so row 4 is procedure 5. A current row that is not
// selected, or one past NumProcs, gives 0.
int32_t MainWindow::SelectedProc() const {
  const QModelIndex current = procList_->currentIndex();
  if (!current.isValid() || !procList_->selectionModel()->isSelected(current)) return 0;
  const int32_t procIdx = current.row() + 1;
  return procIdx <= analysis_.NumProcs ? procIdx : 0;
}

// A real change of row fires selectionChanged and so runs OnProcListClick before this returns.
// Callers check the row against ProcRowCount first.
void MainWindow::SetCurrentProcRow(int row) {
  procList_->selectionModel()->setCurrentIndex(procRows_->index(row),
                                               QItemSelectionModel::ClearAndSelect);
}

int MainWindow::ProcRowCount() const {
  return procRows_->rowCount();
}

// A file without a row yields a null item and leaves the selection alone.
void MainWindow::SelectFileLine(int32_t fileIdx) {
  if (QListWidgetItem* item = fileRows_.value(fileIdx)) fileList_->setCurrentItem(item);
}

// This handler and OnProcListClick trigger each other. Clicking procedure 45 of file 3 selects
// file 3, which lands here; the test on the procedure's FileIdx then returns. Without it the
// selection would jump from 45 to the file's first procedure.
void MainWindow::OnFileListClick() {
  const int32_t fileIdx = SelectedFile();
  if (analysis_.AnalysisPhase < 1 || fileIdx == 0) return;
  const int32_t proc = SelectedProc();
  if (proc != 0 && analysis_.Procs[proc].FileIdx == fileIdx) return;
  const int32_t first = query::FirstProcOfFile(analysis_, fileIdx);
  // A first procedure outside the listed rows leaves the procedure selection where it was.
  if (first >= 1 && first <= ProcRowCount()) SetCurrentProcRow(first - 1);
}

void MainWindow::OnProcListClick() {
  const int32_t proc = SelectedProc();
  if (proc != 0) SelectFileLine(analysis_.Procs[proc].FileIdx);
}

// True means the key was dealt with here, even if nothing was selected. Enter follows the
// double-click option on the file list but opens the details window on the procedure list.
bool MainWindow::HandleListKey(QAbstractItemView* list, QKeyEvent* key) {
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter && key->modifiers() == Qt::NoModifier) {
    if (list == fileList_) {
      if (SelectedFile() != 0) ShowSelectedFile(ShowMode::AsOptionsSay);
    } else {
      ShowSelectedProcedure(ShowMode::DetailsWindow);
    }
    return true;
  }
  if (list == fileList_ && key->key() == Qt::Key_H && key->modifiers() == Qt::ControlModifier) {
    ShowFileHypertextFromKey();
    return true;
  }
  return false;
}

// Ctrl+H on the file list: the hypertext view of the file, at its first procedure when none
// is selected.
void MainWindow::ShowFileHypertextFromKey() {
  const int32_t fileIdx = SelectedFile();
  if (fileIdx == 0) return;
  const FileRecord& file = analysis_.Files[fileIdx];
  // The row must be set before ShowSelectedHypertext, which reads the selected procedure again to
  // choose where to open.
  if (query::IsSourceFileName(file.Path) && SelectedProc() == 0 && file.FirstProc >= 1 &&
      file.FirstProc <= ProcRowCount())
    SetCurrentProcRow(file.FirstProc - 1);
  ShowSelectedHypertext();
}

// The right button does the same on both lists; the middle button picks the tree report by the
// list it was released on. An index of 0 is passed on, and a refusal without a message then beeps.
bool MainWindow::HandleListMouseUp(QAbstractItemView* list, QMouseEvent* mouse) {
  if (mouse->button() == Qt::RightButton) {
    ShowSelectedHypertext();
    return true;
  }
  if (mouse->button() == Qt::MiddleButton) {
    if (list == fileList_) {
      const int32_t fileIdx = SelectedFile();
      RunReport(
          [&](report::ReportWriter& out) {
            return report::FileProcsTreeReport(out, analysis_, fileIdx);
          },
          true);
    } else {
      const int32_t procIdx = SelectedProc();
      RunReport(
          [&](report::ReportWriter& out) {
            return report::ProcTreeReport(out, analysis_, procIdx);
          },
          true);
    }
    return true;
  }
  return false;
}

ShowMode MainWindow::ResolveShowMode(ShowMode mode) const {
  if (mode == ShowMode::AsOptionsSay)
    mode = dblClickMode_ == 0 ? ShowMode::Report : ShowMode::DetailsWindow;
  return mode;
}

void MainWindow::ShowSelectedFile(ShowMode mode) {
  const int32_t fileIdx = SelectedFile();
  if (fileIdx == 0) return;
  // This decision comes before the mode: InspectFrx and Message files are handled the same way
  // whether a report or a window was asked for.
  const query::FileShowDecision decision = query::DecideFileShow(analysis_, fileIdx);
  switch (decision.action) {
    case query::FileShowAction::ByMode:
      if (ResolveShowMode(mode) == ShowMode::DetailsWindow) {
        navigator_.ShowFile(fileIdx);
      } else {
        RunReport(
            [&](report::ReportWriter& out) {
              return report::FileDetailsReport(out, analysis_, fileIdx);
            },
            false);
      }
      break;
    case query::FileShowAction::InspectFrx:
      if (!navigator_.InspectFrx(fileIdx, analysis_.Files[fileIdx].Path)) widgets::Beep();
      break;
    case query::FileShowAction::Message:
      ShowMessage(decision.message);
      break;
  }
}

void MainWindow::ShowSelectedProcedure(ShowMode mode) {
  const int32_t procIdx = SelectedProc();
  if (procIdx == 0) return;
  if (ResolveShowMode(mode) == ShowMode::DetailsWindow) {
    navigator_.ShowProcedure(procIdx);
    return;
  }
  RunReport(
      [&](report::ReportWriter& out) {
        return report::ProcedureDetailsReport(out, analysis_, procIdx);
      },
      false);
}

void MainWindow::ShowSelectedHypertext() {
  if (analysis_.AnalysisPhase == 0) {
    widgets::Beep();
    return;
  }
  const int32_t proc = SelectedProc();
  // With only a procedure selected, its file is selected first, so the file index must be read
  // after this line.
  if (proc != 0 && SelectedFile() == 0) SelectFileLine(analysis_.Procs[proc].FileIdx);
  const int32_t fileIdx = SelectedFile();
  const query::HypertextDecision decision = query::DecideHypertext(analysis_, fileIdx);
  if (!decision.open) {
    ShowMessage(decision.message);
    return;
  }
  // Selecting the file can run OnFileListClick, so the procedure is read again here. With none
  // selected, a file whose FirstProc is 12 opens at procedure 12.
  const int32_t selected = SelectedProc();
  navigator_.ShowSource(fileIdx, selected != 0 ? selected : analysis_.Files[fileIdx].FirstProc);
}

void MainWindow::FindAndSelectProcedure() {
  // A dialog that returns no value counts as 0 and changes nothing.
  const int procIdx = dialogs::RunFindProcedure(analysis_, this).value_or(0);
  if (procIdx <= 0 || procIdx > ProcRowCount()) return;
  SetCurrentProcRow(procIdx - 1);
  // If the found row was already selected, the line above fires no signal, so the file has to be
  // selected explicitly.
  SelectFileLine(analysis_.Procs[procIdx].FileIdx);
  procList_->setFocus();
}

}  // namespace vexilo::desktop
