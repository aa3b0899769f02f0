// The procedure details window's behaviour: what a request shows, what each list, button
// and menu entry does, and the history of the procedures shown.
#include "browse/procedure_details_window.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "browse/list_routines.h"
#include "browse/navigator.h"
#include "dialogs/find_procedure_dialog.h"
#include "engine/analysis.h"
#include "engine/query/declaration_line.h"
#include "engine/query/proc_details.h"
#include "engine/query/tables.h"
#include "engine/query/unused_locals.h"
#include "engine/query/verdict_reasons.h"
#include "report/procedure_report.h"
#include "widgets/engine_text.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

// Each row carries its procIdx as data, which the handlers made in Connect read back through
// SelectedEntry to know which procedure to show. Rows keep the order of lines, and an empty vector
// leaves an empty list.
void FillList(QListWidget* list, const std::vector<query::ProcLine>& lines, bool enabled) {
  EnableList(list, enabled);
  list->clear();
  for (const query::ProcLine& line : lines)
    AddWithData(list, widgets::FromEngineText(line.text), line.procIdx);
}

// A button caption shows an ampersand only doubled.
QString ButtonCaption(const std::string& text) {
  QString caption = widgets::FromEngineText(text);
  // Qt takes a single ampersand in a button text as the mark of a shortcut key, so "R&D.bas" has
  // to be set as "R&&D.bas" to be displayed unchanged.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

}  // namespace

// No help page of its own: the page of the procedure lists is the nearest.
ProcedureDetailsWindow::ProcedureDetailsWindow(Navigator& navigator, const BrowseContext& context,
                                               QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::BrowsingWindows, parent), context_(context) {
  setObjectName(QStringLiteral("ProcData"));
  // Qt deletes the window once a close is accepted, and the history rows go with it, so no pointer
  // to the window may be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Procedure details"));
  // The control pointers start out null. Both Build calls therefore come before Connect, which
  // hands the pointers to Qt, and before UpdateCommands, which dereferences two of them.
  BuildControls();
  BuildMenu();
  Connect();
  UpdateCommands();
}

void ProcedureDetailsWindow::Connect() {
  // Makes a handler for one list. The list pointer is captured by value because the parameter is
  // gone by the time the handler runs; the selection is read only then.
  const auto showSelected = [this](QListWidget* list) {
    return [this, list] { Show(SelectedEntry(list)); };
  };
  OnChoose(calls_, showSelected(calls_));
  OnChoose(calledBy_, showSelected(calledBy_));
  // The two ways of choosing a history line differ: a double click leaves the history as it is,
  // while Enter goes through the ordinary Show and puts the procedure on top again unless it is
  // there already.
  OnDoubleClick(history_, [this] { ShowFromHistory(); });
  OnEnter(history_, showSelected(history_));
  connect(filename_, &QPushButton::clicked, this, [this] {
    if (navigator() != nullptr) navigator()->ShowFile(curProc_.FileIdx);
  });
  connect(showHypertext_, &QPushButton::clicked, this, &ProcedureDetailsWindow::ShowHypertext);
  connect(mViewHypertext_, &QAction::triggered, this, &ProcedureDetailsWindow::ShowHypertext);
  connect(report_, &QPushButton::clicked, this, &ProcedureDetailsWindow::RunReport);
  connect(mViewReport_, &QAction::triggered, this, &ProcedureDetailsWindow::RunReport);
  connect(mFindProcedure_, &QAction::triggered, this, &ProcedureDetailsWindow::FindProcedure);
  connect(mViewRefresh_, &QAction::triggered, this, &ProcedureDetailsWindow::Refresh);
  connect(cancel_, &QPushButton::clicked, this, &ProcedureDetailsWindow::CloseWindow);
  connect(mClose_, &QAction::triggered, this, &ProcedureDetailsWindow::CloseWindow);
  // The link is the href written by ShowVerdictReason, a procedure index in decimal digits, so
  // "12" asks the navigator for procedure 12.
  connect(verdict_, &QLabel::linkActivated, this, [this](const QString& link) {
    if (navigator() != nullptr) navigator()->ShowProcedure(link.toInt());
  });
  // The hypertext window kind can come or go while this window is open, and the commands that
  // depend on it have to follow.
  connect(navigator(), &Navigator::kindsChanged, this, &ProcedureDetailsWindow::UpdateCommands);
}

// The call lists, the history and the find dialog all lead here. The index is tested before Update
// uses it as a subscript, and a rejected one leaves the displayed procedure untouched.
void ProcedureDetailsWindow::Show(int32_t procIdx) {
  if (context_.analysis == nullptr || !query::IsProcIndex(*context_.analysis, procIdx)) return;
  widgets::BusyCursor();
  Update(procIdx);
  Present();
  widgets::NormalCursor();
}

// The caller must have checked both the analysis and procIdx. The index and the record are set
// together because Refresh and its helpers read both and take them to describe the same procedure.
void ProcedureDetailsWindow::Update(int32_t procIdx) {
  curIdx_ = procIdx;
  curProc_ = context_.analysis->Procs[procIdx];
  Refresh();
}

void ProcedureDetailsWindow::Refresh() {
  // Index 0 stands for no procedure, so a refresh before the first Show has nothing to fill in.
  if (curIdx_ == 0 || context_.analysis == nullptr) return;
  const query::ProcDetails details = query::DescribeProc(*context_.analysis, curIdx_, curProc_);
  procName_->setText(widgets::FromEngineText(details.name));
  setWindowTitle(widgets::FromEngineText(details.caption));
  filename_->setText(ButtonCaption(details.fileName));
  ShowDeclaration();
  dead_->setText(QString::fromStdString(details.dead));
  complexity_->setText(QString::fromStdString(details.complexity));
  ShowVerdictReason();
  ShowUnusedNames();
  ShowLists(details);
  codeLines_->setText(QString::fromStdString(details.codeLines));
  AddToHistory(details);
  UpdateCommands();
}

// A line that cannot be read leaves the declaration empty; the message box says why.
void ProcedureDetailsWindow::ShowDeclaration() {
  // Cleared before anything can return, so that a procedure without a declaration line, or one
  // whose line cannot be read, does not keep the text of the one shown before it.
  declaration_->clear();
  declarationLabel_->setVisible(query::HasDeclarationLine(curProc_));
  if (!query::HasDeclarationLine(curProc_)) return;
  std::string line, error;
  if (query::ReadDeclarationLine(*context_.analysis, curProc_, &line, &error)) {
    declaration_->setText(widgets::FromEngineText(line));
    return;
  }
  context_.analysis->host().ShowMessage(
      query::DeclarationReadFailure(*context_.analysis, curProc_, error));
}

void ProcedureDetailsWindow::ShowLists(const query::ProcDetails& details) {
  FillList(calledBy_, details.calledBy, details.calledByEnabled);
  FillList(calls_, details.calls, details.callsEnabled);
}

void ProcedureDetailsWindow::ShowVerdictReason() {
  const Analysis& a = *context_.analysis;
  // ReasonOf is asked only when phase 2 has been reached and the index is still valid in the
  // present tables. Otherwise both labels are hidden.
  const bool known = a.AnalysisPhase >= 2 && query::IsProcIndex(a, curIdx_);
  verdictLabel_->setVisible(known);
  verdict_->setVisible(known);
  if (!known) return;
  const query::VerdictReason& reason = query::ReasonOf(a, curIdx_);
  verdictLabel_->setText(QString::fromLatin1(query::VerdictLabel(reason)));
  QString html;
  for (const query::ReasonPiece& piece : query::ReasonPieces(a, reason)) {
    if (piece.kind == query::ReasonPiece::Kind::Text) {
      // The label text is HTML, so each piece is escaped before it is added. Text pieces are
      // decoded as UTF-8, the other kinds as engine text.
      html += QString::fromUtf8(piece.text).toHtmlEscaped();
      continue;
    }
    const QString text = widgets::FromEngineText(piece.text).toHtmlEscaped();
    // Only a Name piece becomes a link. The index is put in before the text, so a percent sign
    // followed by a digit in the name is not mistaken for a placeholder.
    if (piece.kind == query::ReasonPiece::Kind::Name)
      html += QStringLiteral("<a href=\"%1\">%2</a>").arg(piece.procIdx).arg(text);
    else
      html += text;
  }
  verdict_->setText(html);
}

// Only a procedure with a body has local names of its own to count.
void ProcedureDetailsWindow::ShowUnusedNames() {
  const Analysis& a = *context_.analysis;
  // Phase 1 is enough here, whereas the verdict waits for phase 2.
  const bool known = a.AnalysisPhase >= 1 && query::IsProcIndex(a, curIdx_) && !curProc_.IsDLL &&
                     !curProc_.IsDeclarations;
  unusedLabel_->setVisible(known);
  unused_->setVisible(known);
  if (!known) return;
  unused_->setText(
      widgets::FromEngineText(query::UnusedNamesText(query::UnusedLocalsOf(a, curIdx_))));
}

// The newest entry is row 0, and only that row is compared. Showing 5, 5, 7, 5 gives three rows,
// 5, 7, 5, so a procedure can appear more than once.
void ProcedureDetailsWindow::AddToHistory(const query::ProcDetails& details) {
  if (suppressHistory_) return;
  // The count is tested first because item(0) is null in an empty list.
  if (history_->count() > 0 && history_->item(0)->data(Qt::UserRole).toInt() == curIdx_) return;
  auto* item = new QListWidgetItem(widgets::FromEngineText(details.historyLine.text));
  item->setData(Qt::UserRole, curIdx_);
  history_->insertItem(0, item);
}

void ProcedureDetailsWindow::UpdateCommands() {
  const bool hypertext = curIdx_ != 0 && !curProc_.IsDLL && navigator() != nullptr &&
                         navigator()->Has(WindowKind::Hypertext);
  mViewHypertext_->setEnabled(hypertext);
  showHypertext_->setEnabled(hypertext);
}

void ProcedureDetailsWindow::ShowFromHistory() {
  // Show reaches AddToHistory through Update and Refresh before it returns, so the flag has to be
  // up for the whole call and down again afterwards, or later procedures would not be recorded.
  suppressHistory_ = true;
  Show(SelectedEntry(history_));
  suppressHistory_ = false;
}

void ProcedureDetailsWindow::FindProcedure() {
  if (context_.analysis == nullptr) return;
  // A dialog that ends without a choice gives an empty optional, which becomes 0, the index that
  // stands for no procedure.
  const int32_t procIdx = dialogs::RunFindProcedure(*context_.analysis, this).value_or(0);
  if (procIdx != 0) Show(procIdx);
}

void ProcedureDetailsWindow::ShowHypertext() {
  if (navigator() != nullptr && curIdx_ != 0) navigator()->ShowSource(curProc_.FileIdx, curIdx_);
}

void ProcedureDetailsWindow::RunReport() {
  if (!context_.runReport || context_.analysis == nullptr || curIdx_ == 0) return;
  const Analysis& analysis = *context_.analysis;
  // The report function gets its own copy of the index and does not capture the window, so it
  // stays with the procedure shown when the report was asked for. The analysis is held by
  // reference and must live until the report is done.
  const int32_t procIdx = curIdx_;
  context_.runReport([&analysis, procIdx](report::ReportWriter& out) {
    return report::ProcedureDetailsReport(out, analysis, procIdx);
  });
}

void ProcedureDetailsWindow::CloseWindow() {
  CloseAndActivate(context_.mainWindow);
}

}  // namespace vexilo::browse
