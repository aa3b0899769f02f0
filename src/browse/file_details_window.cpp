// The file details window's contents, read from the tables at every refresh, and what
// choosing a line or a button does.
#include "browse/file_details_window.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "browse/list_routines.h"
#include "browse/navigator.h"
#include "engine/query/file_details.h"
#include "engine/query/tables.h"
#include "platform/host_files.h"
#include "report/file_report.h"
#include "tools/project_icon.h"
#include "widgets/engine_text.h"
#include "widgets/message_box.h"
#include "widgets/stored_picture.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

void FillList(QListWidget* list, const std::vector<query::DetailRow>& rows) {
  // Clearing first makes a refill replace the previous file's lines. Each line carries its table
  // index as data, which is how a chosen line is later traced back to its record.
  list->clear();
  for (const query::DetailRow& row : rows)
    AddWithData(list, widgets::FromEngineText(row.text), row.data);
}

// A disabled list is emptied by EnableList, so its lines come after.
void ShowFileList(QListWidget* list, const query::FileListRows& files) {
  // The enabled state comes from the query along with the rows.
  EnableList(list, files.enabled);
  FillList(list, files.rows);
}

}  // namespace

void FileDetailsWindow::Show(int32_t fileIdx) {
  if (fileIdx <= 0) return;
  widgets::BusyCursor();
  // Set before Refresh, which takes the file from curIdx_ alone. The window is brought up only
  // after it is filled, so the previous file's contents do not appear first.
  curIdx_ = fileIdx;
  Refresh();
  Present();
  widgets::NormalCursor();
}

void FileDetailsWindow::Refresh() {
  // The null test must stay first, as the index check dereferences the analysis. An index that was
  // good before a run can be out of range after it, and this check lets the steps below read
  // Files[curIdx_] without testing again.
  if (context_.analysis == nullptr || !query::IsFileIndex(*context_.analysis, curIdx_)) {
    ShowNothing();
    return;
  }
  ShowKindLine();
  ShowFigures();
  FillLists();
  ShowIcon();
  UpdateHypertextCommands();
}

void FileDetailsWindow::ShowKindLine() {
  const Analysis& a = *context_.analysis;
  const FileRecord& file = a.Files[curIdx_];
  // The path as it is spelt on disk: the tables keep it in upper case.
  fileName_->setText(widgets::FromEngineText(a.files().ShownPath(file.Path)));
  const query::FileKindLine kind = query::KindLineOf(a, curIdx_);
  fileNameLabel_->setText(widgets::FromEngineText(kind.label));
  setWindowTitle(widgets::FromEngineText(kind.caption));
  // For other files the text is emptied as well as hidden, so no earlier form's name is left in
  // the label.
  formName_->setText(kind.isForm ? widgets::FromEngineText(file.FormName) : QString());
  formName_->setVisible(kind.isForm);
  formNameLabel_->setVisible(kind.isForm);
}

void FileDetailsWindow::ShowFigures() {
  const Analysis& a = *context_.analysis;
  const FileRecord& file = a.Files[curIdx_];
  codeLines_->setText(QString::fromStdString(query::CodeLinesText(a, curIdx_)));
  version_->setText(QString::fromStdString(query::VersionText(file.Version)));
  // The length now, not at the analysis: the file may have been edited since. A file that
  // is gone shows no size; everything else is still shown.
  platform::FileStat stat;
  // Something other than a regular file under that path, such as a folder, counts as having no
  // size.
  if (a.files().Stat(file.Path, &stat) && stat.isRegular)
    size_->setText(QString::fromStdString(query::SizeText(stat.size)));
  else
    size_->clear();
}

void FileDetailsWindow::FillLists() {
  const Analysis& a = *context_.analysis;
  const FileRecord& file = a.Files[curIdx_];
  // Disabling a list also empties it, which removes the last file's lines, so these two are filled
  // only if the file has such contents. A Basic file that is not a form gets its variables, while
  // its control list stays empty and disabled.
  EnableList(ctrlList_, file.IsForm);
  EnableList(identList_, file.IsBasic);
  FillList(procList_, query::ProcedureRows(a, curIdx_));
  if (file.IsBasic) FillList(identList_, query::IdentifierRows(a, curIdx_));
  if (file.IsForm) FillList(ctrlList_, query::ControlRows(a, curIdx_));
  ShowFileList(callsList_, query::NeedsRows(a, curIdx_));
  ShowFileList(calledByList_, query::NeededByRows(a, curIdx_));
}

void FileDetailsWindow::ShowIcon() {
  const query::FileKindLine kind = query::KindLineOf(*context_.analysis, curIdx_);
  // The kind's number is the index into the four hidden pictures. This picture is set first and
  // stays unless the form's icon takes its place.
  fileIcon_->setPixmap(kindIcons_[static_cast<int>(kind.icon)]->pixmap());
  if (!kind.isForm) return;
  // The form's own icon from its resource file replaces the kind's picture.
  const tools::FormIcon icon = tools::LoadFormIcon(*context_.analysis, curIdx_);
  // An empty icon blanks the picture. Any outcome other than Empty and Loaded leaves the kind's
  // picture standing.
  if (icon.outcome == tools::IconOutcome::Empty)
    fileIcon_->clear();
  else if (icon.outcome == tools::IconOutcome::Loaded)
    widgets::ShowStoredPicture(fileIcon_, icon.data);
}

// The file is no longer in the tables (a stopped run read fewer): an empty window.
void FileDetailsWindow::ShowNothing() {
  setWindowTitle(QStringLiteral("File details"));
  // curIdx_ is kept, so a later refresh shows the file again if its index is valid by then.
  for (QLabel* label : {fileName_, formName_, version_, size_, codeLines_}) label->clear();
  fileIcon_->clear();
  procList_->clear();
  for (QListWidget* list : {identList_, ctrlList_, callsList_, calledByList_})
    EnableList(list, false);
  // With no valid file the hypertext and call graph commands all become disabled.
  UpdateHypertextCommands();
}

void FileDetailsWindow::ShowSelectedProcedure() {
  const int32_t procIdx = SelectedEntry(procList_);
  if (procIdx > 0 && navigator()) navigator()->ShowProcedure(procIdx);
}

void FileDetailsWindow::ShowHypertext() {
  // Also guarantees that the navigator used below is not null.
  if (!HypertextAvailable()) return;
  int32_t procIdx = SelectedEntry(procList_);
  // With no line selected the first procedure in the list is used; if the list is empty too,
  // procIdx stays 0 and there is only a beep.
  if (procIdx == 0 && procList_->count() > 0)
    procIdx = procList_->item(0)->data(Qt::UserRole).toInt();
  if (procIdx == 0) {
    widgets::Beep();
    return;
  }
  navigator()->ShowSource(curIdx_, procIdx);
}

void FileDetailsWindow::ShowControlEvents() {
  const int32_t ctrlIdx = SelectedEntry(ctrlList_);
  const Analysis& a = *context_.analysis;
  // Zero means that no control is selected. The index is checked against the tables before
  // Controls is read with it.
  if (ctrlIdx == 0 || !query::IsControlIndex(a, ctrlIdx)) return;
  // Zero means the control has no event procedure, which leads to the message below. A source that
  // cannot be shown only beeps.
  const int32_t procIdx = query::FirstEventProcOf(a, curIdx_, ctrlIdx);
  if (procIdx != 0) {
    if (!navigator() || !navigator()->ShowSource(curIdx_, procIdx)) widgets::Beep();
    return;
  }
  Message message;
  message.text = a.Controls[ctrlIdx].Name + " doesn't have any events";
  message.title = "Cannot show events";
  message.icon = MessageIcon::Exclamation;
  widgets::ShowMessageBox(this, message);
}

void FileDetailsWindow::ShowSelectedFile(QListWidget* list) {
  const int32_t fileIdx = SelectedEntry(list);
  if (fileIdx > 0 && navigator()) navigator()->ShowFile(fileIdx);
}

void FileDetailsWindow::RunReport() {
  if (!context_.runReport || !query::IsFileIndex(*context_.analysis, curIdx_)) return;
  const Analysis& a = *context_.analysis;
  // Copied so that the report keeps its file even if this window moves on to another; the callback
  // uses nothing of the window itself.
  const int32_t fileIdx = curIdx_;
  context_.runReport([&a, fileIdx](report::ReportWriter& out) {
    return report::FileDetailsReport(out, a, fileIdx);
  });
}

void FileDetailsWindow::CloseToMainWindow() {
  CloseAndActivate(context_.mainWindow);
}

bool FileDetailsWindow::HypertextAvailable() const {
  const FileRecord* file = context_.analysis ? query::FileAt(*context_.analysis, curIdx_) : nullptr;
  // Needs a Basic file saved as text, a navigator, and a registered hypertext window; curIdx_
  // being 0 or out of date is left to FileAt's null result.
  return file != nullptr && file->IsBasic && !file->IsBinary && navigator() &&
         navigator()->Has(WindowKind::Hypertext);
}

void FileDetailsWindow::UpdateHypertextCommands() {
  const bool available = HypertextAvailable();
  hypertextButton_->setEnabled(available);
  mViewHypertext_->setEnabled(available);
  // The call graph commands are updated along with these, so callers need only this one method for
  // both pairs.
  UpdateCallGraphCommands();
}

// A file with procedures of its own: a Basic file saved as text, or a library.
bool FileDetailsWindow::CallGraphAvailable() const {
  const FileRecord* file = context_.analysis ? query::FileAt(*context_.analysis, curIdx_) : nullptr;
  // Wider than the hypertext test: a library passes without being a Basic file.
  return file != nullptr && ((file->IsBasic && !file->IsBinary) || file->IsLibrary) &&
         navigator() && navigator()->Has(WindowKind::Graph);
}

void FileDetailsWindow::UpdateCallGraphCommands() {
  const bool available = CallGraphAvailable();
  callGraph_->setEnabled(available);
  mViewCallGraph_->setEnabled(available);
}

void FileDetailsWindow::ShowCallGraph() {
  // Tested again at the click, because the state may have changed since the button was last
  // enabled; the test also covers a null navigator.
  if (CallGraphAvailable()) navigator()->ShowGraph(curIdx_);
}

}  // namespace vexilo::browse
