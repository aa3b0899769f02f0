// The Report menu's commands and the report destination: the option dialogs before the list
// reports, the selection the detail and call tree reports need, and the "Report to:" frame
// kept in step with the output engine.
#include <QButtonGroup>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "desktop/main_window.h"
#include "dialogs/list_options_dialogs.h"
#include "dialogs/output_format_dialog.h"
#include "persist/analysis_file_writer.h"
#include "report/call_tree_report.h"
#include "report/file_list_report.h"
#include "report/file_report.h"
#include "report/local_definitions_report.h"
#include "report/problem_report.h"
#include "report/procedure_list_report.h"
#include "report/procedure_report.h"
#include "report/summary_report.h"
#include "report/variables_report.h"
#include "settings/settings.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {

// A refused report shows its message; one refused for want of a selection beeps when
// beepWithoutSelection is set and does nothing otherwise.
void MainWindow::RunReport(const std::function<report::ReportResult(report::ReportWriter&)>& write,
                           bool beepWithoutSelection) {
  // The writer function runs here and has finished before RunReport returns, which is why callers
  // may capture their local variables by reference.
  const report::ReportResult result = write(*output_);
  if (result.ok) return;
  if (!result.message.empty())
    ShowMessage(Message{result.message, result.icon});
  else if (beepWithoutSelection)
    widgets::Beep();
}

void MainWindow::ReportFileDetails() {
  // Going through ShowSelectedFile means that a file that DecideFileShow does not leave to the
  // mode gets its inspector or message here too, instead of a report.
  ShowSelectedFile(ShowMode::Report);
}

void MainWindow::ReportProcedureDetails() {
  // Without a selection the index is 0 and still goes to the report; if that refuses without a
  // message, nothing happens.
  const int32_t procIdx = SelectedProc();
  RunReport(
      [&](report::ReportWriter& out) {
        return report::ProcedureDetailsReport(out, analysis_, procIdx);
      },
      false);
}

void MainWindow::ReportProcedureTree(browse::CallTreeScope scope) {
  widgets::BusyCursor();
  // Both indexes are read whatever the scope; the switch uses at most one of them.
  const int32_t fileIdx = SelectedFile();
  const int32_t procIdx = SelectedProc();
  // The return type is spelled out because the closing return of an empty brace list gives the
  // compiler nothing to deduce it from.
  RunReport(
      [&](report::ReportWriter& out) -> report::ReportResult {
        switch (scope) {
          case browse::CallTreeScope::SelectedFile:
            return report::FileProcsTreeReport(out, analysis_, fileIdx);
          case browse::CallTreeScope::SelectedProcedure:
            return report::ProcTreeReport(out, analysis_, procIdx);
          case browse::CallTreeScope::AllProcedures:
            break;
        }
        report::AllProcsTreeReport(out, analysis_);
        return {};
      },
      true);
  widgets::NormalCursor();
}

void MainWindow::ReportFileTree() {
  ShowMessage(Message{"Feature not implemented yet.", MessageIcon::Exclamation});
}

void MainWindow::ListFiles() {
  // Any result but Ok leaves without writing a report.
  if (fileListOptions_->Run() != widgets::DialogResult::Ok) return;
  report::FileListReport(*output_, analysis_, fileListOptions_->options());
}

void MainWindow::ListProcedures() {
  if (procListOptions_->Run() != widgets::DialogResult::Ok) return;
  // The options are copied out of the dialog, and the lambda then refers to this local copy.
  const report::ProcedureListOptions options = procListOptions_->options();
  RunReport(
      [&](report::ReportWriter& out) {
        return report::ProcedureListReport(out, analysis_, options);
      },
      false);
}

void MainWindow::ListVariables() {
  if (varsOptions_->Run() != widgets::DialogResult::Ok) return;
  const report::VariablesOptions options = varsOptions_->options();
  RunReport(
      [&](report::ReportWriter& out) { return report::VariablesReport(out, analysis_, options); },
      false);
}

void MainWindow::ReportLocalDefinitions() {
  report::LocalDefinitionsReport(*output_, analysis_);
}

void MainWindow::ReportProblems() {
  report::ProblemReport(*output_, analysis_);
}

void MainWindow::ReportSummary() {
  report::SummaryReport(*output_, analysis_);
}

void MainWindow::SaveAnalysis() {
  widgets::BusyCursor();
  // The namespace is needed: a plain SaveAnalysis would name this method itself.
  persist::SaveAnalysis(analysis_);
  widgets::NormalCursor();
}

void MainWindow::OnOutputTypeClicked(int index) {
  SelectOutputDestination(index);
}

// Choosing a display number also chooses Display as the destination. The number is set first, so
// it is in place when the destination switches.
void MainWindow::OnDisplayNumberClicked(int number) {
  output_->SetDisplayNumber(number);
  if (!outputType_[0]->isChecked()) outputType_[0]->setChecked(true);
  SelectOutputDestination(0);
}

// File and Editor ask for the file each time they are chosen. A cancel goes back to the
// previous destination, which asks again when it was File or Editor; cancelling that too
// falls back to Display, so the user can always get out.
void MainWindow::SelectOutputDestination(int index) {
  // Out-of-range numbers are pulled in, so 7 becomes 4 and -1 becomes 0; the index is then valid
  // for outputType_.
  index = std::clamp(index, 0, 4);
  // The engine keeps its old destination until the end of this method, so this is what a cancel
  // can return to.
  const int previous = static_cast<int>(output_->destination());
  if (index == 2 || index == 3) {
    const QString title =
        QString::fromLatin1(index == 3 ? dialogs::kChooseEditorTitle : dialogs::kChooseFileTitle);
    const dialogs::OutputFileChoice choice =
        dialogs::ChooseOutputFile(title, settings_.GetChoice(settings::kOutputFileType),
                                  widgets::ProjectFolder(analysis_.ProjectPath), this);
    // Confirmation governs the format and the empty path governs the fallback; the two are tested
    // separately.
    if (choice.confirmed) {
      std::string error;
      SaveSetting(settings_.PutChoice(settings::kOutputFileType, choice.fileTypeIndex, &error),
                  error);
      output_->SetFormat(choice.format);
    }
    if (fileList_->isEnabled()) fileList_->setFocus();
    widgets::NormalCursor();
    if (choice.path.empty()) {
      // Say File (2) is in force and the user picks Editor (3) and cancels: the fallback is 2,
      // which asks again. Cancelling that finds the flag set and falls back to 0, which asks
      // nothing. Coming from Printer (1), the first cancel returns to 1 without a further dialog.
      const int fallback = retryingDestination_ ? 0 : previous;
      // Must be set before the nested call, which reads it, and cleared after it, so that the next
      // choice starts afresh.
      retryingDestination_ = true;
      outputType_[fallback]->setChecked(true);
      SelectOutputDestination(fallback);
      retryingDestination_ = false;
      return;
    }
    // The file name is handed over before the destination switches, so the engine has it by then.
    output_->SetOutFileName(choice.path);
  }
  output_->SetDestination(static_cast<report::OutputDestination>(index));
  if (!outputType_[index]->isChecked()) outputType_[index]->setChecked(true);
}

void MainWindow::OnDestinationChangedByEngine(report::OutputDestination destination) {
  // Only the radio button moves, as the engine has already switched. Calling
  // SelectOutputDestination here would open the file dialog for File and Editor.
  outputType_[static_cast<int>(destination)]->setChecked(true);
}

}  // namespace vexilo::desktop
