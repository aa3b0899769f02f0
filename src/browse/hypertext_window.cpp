// The hypertext window's behaviour: what a request shows, the drop-downs, following links,
// Back, the callers, and the keys of the text.
#include "browse/hypertext_window.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include "browse/hypertext_view.h"
#include "dialogs/find_procedure_dialog.h"
#include "dialogs/list_select_dialog.h"
#include "engine/analysis.h"
#include "engine/phase2/reference_analysis.h"
#include "engine/query/callers.h"
#include "engine/query/file_kind.h"
#include "engine/query/file_procs.h"
#include "engine/query/hypertext_text.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "report/link_description.h"
#include "widgets/engine_text.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {
namespace {

using widgets::FromEngineText;

const Message kOnlyBasicText{"Only Basic files saved as text can be viewed as hypertext",
                             MessageIcon::Exclamation};
const Message kNotAnalyzed{
    "This information is not available now because the analysis is not complete.",
    MessageIcon::Information};

bool IsBasicText(const Analysis& a, int32_t fileIdx) {
  return query::HypertextKindOf(a, fileIdx) == query::HypertextKind::Open;
}

// An index outside the procedure table gives an empty name, so callers need not test it first.
QString ProcName(const Analysis& a, int32_t procIdx) {
  const ProcRecord* proc = query::ProcAt(a, procIdx);
  return proc != nullptr ? FromEngineText(std::string(TrimTrailingSpaces(proc->Name))) : QString();
}

void SelectData(QComboBox* list, int32_t data) {
  const QSignalBlocker quiet(list);
  // Data that is not in the list gives row -1, which leaves the drop-down with nothing selected.
  list->setCurrentIndex(list->findData(data));
}

}  // namespace

// The ring is shared with the handler that creates the window, so the Back history outlives this
// window, which is destroyed when closed.
HypertextWindow::HypertextWindow(Navigator& navigator, const BrowseContext& context,
                                 std::shared_ptr<query::BackRing> ring, QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::Hypertext, parent),
      context_(context),
      ring_(std::move(ring)) {
  setObjectName(QStringLiteral("HyperText"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("HyperText"));
  // The order matters: BuildMenu puts its bar into the layout made by BuildControls, and Connect
  // needs the widgets and actions of both.
  BuildControls();
  BuildMenu();
  Connect();
  FillFileList();
}

void HypertextWindow::Connect() {
  // The signal activated comes only from the user's choice, not from setCurrentIndex, so the
  // selections made in Show and StepProcedure do not start another Show.
  connect(fileList_, &QComboBox::activated, this, &HypertextWindow::FileChosen);
  connect(procList_, &QComboBox::activated, this, &HypertextWindow::ProcChosen);
  connect(back_, &QPushButton::clicked, this, [this] {
    Back();
    vScroll_->setFocus();
  });
  connect(calledBy_, &QPushButton::clicked, this, [this] {
    ShowCallers();
    vScroll_->setFocus();
  });
  connect(mViewBack_, &QAction::triggered, this, &HypertextWindow::Back);
  connect(mViewCalledBy_, &QAction::triggered, this, &HypertextWindow::ShowCallers);
  connect(mViewFind_, &QAction::triggered, this, &HypertextWindow::FindProcedure);
  connect(mViewDetails_, &QAction::triggered, this, &HypertextWindow::ShowDetails);
  connect(mClose_, &QAction::triggered, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  connect(vScroll_, &QScrollBar::valueChanged, view_, &HypertextView::SetFirstLine);
  connect(hScroll_, &QScrollBar::valueChanged, view_, &HypertextView::SetFirstColumn);
  connect(view_, &HypertextView::pointed, this, &HypertextWindow::Hover);
  connect(view_, &HypertextView::pressed, this, &HypertextWindow::Follow);
  connect(view_, &HypertextView::focusTaken, this, [this] { vScroll_->setFocus(); });
  connect(view_, &HypertextView::readFailed, this, &HypertextWindow::ReadFailed);
  vScroll_->installEventFilter(this);
  view_->installEventFilter(this);
}

void HypertextWindow::ShowSource(int32_t fileIdx, int32_t procIdx, int64_t sourcePos,
                                 const std::string& marked) {
  const Analysis& a = *context_.analysis;
  if (!IsBasicText(a, fileIdx)) return;
  curFile_ = fileIdx;
  const ProcRecord* proc = query::ProcAt(a, procIdx);
  // A procedure outside the table or belonging to another file is replaced by the first procedure
  // of the requested file, so that curFile_ and curProc_ agree.
  curProc_ = proc != nullptr && proc->FileIdx == fileIdx ? procIdx : a.Files[fileIdx].FirstProc;
  marked_ = marked;
  Present();
  if (InRun()) return;  // shown when the run has ended
  Show();
  query::ShownRange range;
  if (sourcePos > 0 && query::ShownRangeOf(a, curProc_, &range))
    vScroll_->setValue(std::max(0, query::ShownLineAt(a, range, sourcePos) - 1));
  vScroll_->setFocus();
}

// Files in table order, the main window's order.
void HypertextWindow::FillFileList() {
  const Analysis& a = *context_.analysis;
  const QSignalBlocker quiet(fileList_);
  fileList_->clear();
  // Each row carries its table index as data, because files that are not text Basic are skipped
  // and rows and indexes drift apart: row 0 may be file 3.
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f)
    if (IsBasicText(a, f)) fileList_->addItem(FromEngineText(query::FileNameOf(a, f)), f);
}

void HypertextWindow::FillProcList() {
  const Analysis& a = *context_.analysis;
  const QSignalBlocker quiet(procList_);
  procList_->clear();
  for (const int32_t p : query::ProcsOfFile(a, curFile_)) procList_->addItem(ProcName(a, p), p);
}

// Every change of procedure ends here, with curFile_ and curProc_ already set. Back does too, so
// the procedure it returns to is pushed again.
void HypertextWindow::Show() {
  widgets::BusyCursor();
  // The view holds a pointer into table_, which Build refills. Busy keeps it from drawing from a
  // half-built table, should a repaint come while Build shows a message.
  view_->SetBusy(true);
  if (curProc_ != 0) ring_->Push(curProc_);
  SelectData(fileList_, curFile_);
  // Filling empties the list, so the selection comes after it, and the title, which reads both
  // selected texts, after that.
  FillProcList();
  SelectData(procList_, curProc_);
  setWindowTitle(fileList_->currentText() + QStringLiteral(" - ") +
                 procList_->currentText().trimmed());
  Build();
  vScroll_->setValue(0);
  hScroll_->setValue(0);
  view_->SetText(curProc_, &table_.segments);
  view_->SetBusy(false);
  // The link labels still describe a link of the former text, and its number means nothing in the
  // new table.
  Hover(-1);
  widgets::NormalCursor();
}

void HypertextWindow::Build() {
  Analysis& a = *context_.analysis;
  // Phase 2 loads its keyword list and the next run unloads it; after a run that ended
  // before phase 2 it is loaded here, so that no keyword is taken for a name.
  if (a.KeywordTable == 0 && !a.AnalysisRunning) LoadPhaseTwoTables(a);
  std::string error;
  // Reset for each text built, so that a new procedure may report a failure again. If building
  // itself fails, the flag is set and the paints that follow do not repeat the message.
  readFailureShown_ = false;
  if (!query::BuildSegments(a, curProc_, marked_, &table_, &error)) {
    readFailureShown_ = true;
    a.host().ShowMessage(Message{error, MessageIcon::Exclamation});
  }
  vScroll_->setRange(0, table_.lineCount);
  // The marking holds for one showing only; the next Show, by link, list or key, marks nothing
  // unless a new target brings its own text.
  marked_.clear();
}

bool HypertextWindow::TakeTarget(const query::ShowTarget& target) {
  const Analysis& a = *context_.analysis;
  // Both indexes are tested before a member changes, so a refused target leaves the shown
  // procedure as it is. File index 0 is refused without a message.
  if (!IsBasicText(a, target.fileIdx) || !query::IsProcIndex(a, target.procIdx)) {
    if (target.fileIdx != 0) context_.analysis->host().ShowMessage(kOnlyBasicText);
    return false;
  }
  curFile_ = target.fileIdx;
  curProc_ = target.procIdx;
  marked_ = target.marked;
  return true;
}

void HypertextWindow::ShowTarget(const query::ShowTarget& target) {
  if (TakeTarget(target)) Show();
}

// The user's choice of a file shows its first procedure; a choice made by code only
// selects.
void HypertextWindow::FileChosen(int row) {
  // The row's data, not the row, is the index into the file table.
  curFile_ = fileList_->itemData(row).toInt();
  FillProcList();
  if (procList_->count() == 0) return;
  procList_->setCurrentIndex(0);
  curProc_ = procList_->itemData(0).toInt();
  Show();
}

void HypertextWindow::ProcChosen(int row) {
  curProc_ = procList_->itemData(row).toInt();
  Show();
}

void HypertextWindow::Hover(int32_t segment) {
  // Besides -1 for no link, this catches a number that is too large for the present table.
  if (segment < 0 || segment >= static_cast<int32_t>(table_.segments.size())) {
    linkDescr_->clear();
    linkFile_->clear();
    return;
  }
  const report::LinkDescription texts = report::DescribeLink(
      *context_.analysis, table_.segments[static_cast<std::size_t>(segment)], curFile_);
  linkDescr_->setText(FromEngineText(texts.description));
  linkFile_->setText(FromEngineText(texts.file));
}

void HypertextWindow::Follow(int32_t segment) {
  if (segment < 0 || segment >= static_cast<int32_t>(table_.segments.size())) return;
  // A copy: Show rebuilds the table the segment lives in.
  const query::LinkSegment link = table_.segments[static_cast<std::size_t>(segment)];
  ShowTarget(query::FollowLink(*context_.analysis, link));
}

void HypertextWindow::Back() {
  const Analysis& a = *context_.analysis;
  const int32_t previous = ring_->Back();
  const ProcRecord* proc = query::ProcAt(a, previous);
  // The ring keeps bare procedure indexes, which a later run can make invalid or move to a file
  // that is not text Basic; then the window stays as it is.
  if (proc == nullptr || !IsBasicText(a, proc->FileIdx)) return;
  // The file is taken from the procedure, since going back may lead into another file.
  curFile_ = proc->FileIdx;
  curProc_ = previous;
  Show();
}

void HypertextWindow::ShowCallers() {
  const Analysis& a = *context_.analysis;
  // The list of callers is offered only from phase 2 on; at phase 1 the user gets the message and
  // no dialog.
  if (a.AnalysisPhase < 2) {
    context_.analysis->host().ShowMessage(kNotAnalyzed);
    return;
  }
  dialogs::ListSelectionDialog select(this);
  select.Clear();
  widgets::SetTabStops(select.findChild<QListWidget*>(QStringLiteral("List")), {100});
  // Each row shows the name, a tab and the file, lined up by the tab stop above. It carries the
  // procedure index, because the dialog's answer is used as that index below.
  for (const int32_t caller : query::Callers(a, curProc_))
    select.AddItem(ProcName(a, caller) + QLatin1Char('\t') +
                       FromEngineText(query::FileNameOf(a, a.Procs[caller].FileIdx)),
                   caller);
  select.SetCaption(QStringLiteral("Procedures that call ") + ProcName(a, curProc_));
  select.SetOkCaption(QStringLiteral("&Show"));
  select.SelectFirst();
  const std::optional<int> chosen = select.Choose();
  // Without a choice the window does not change; with one, the caller goes the same way as a
  // followed link, including the test for text Basic.
  if (chosen) ShowTarget(query::TargetOfProc(a, *chosen));
}

void HypertextWindow::FindProcedure() {
  const std::optional<int32_t> chosen = dialogs::RunFindProcedure(*context_.analysis, this);
  if (chosen) ShowTarget(query::TargetOfProc(*context_.analysis, *chosen));
}

void HypertextWindow::ShowDetails() {
  if (navigator() != nullptr && curProc_ != 0) navigator()->ShowProcedure(curProc_);
}

bool HypertextWindow::eventFilter(QObject* watched, QEvent* event) {
  // A true result keeps the key from the scroll bar. False lets it through, so plain Up, Down,
  // Page Up and Page Down get the bar's own handling.
  if (watched == vScroll_ && event->type() == QEvent::KeyPress)
    return KeyOnVScroll(*static_cast<QKeyEvent*>(event));
  // The wheel over the text scrolls it as the vertical scroll bar does.
  if (watched == view_ && event->type() == QEvent::Wheel) {
    // The event passes this filter again with vScroll_ as the watched object. That matches neither
    // test, so it goes on to the bar and does not loop.
    QCoreApplication::sendEvent(vScroll_, event);
    return true;
  }
  return BrowseWindow::eventFilter(watched, event);
}

bool HypertextWindow::KeyOnVScroll(const QKeyEvent& key) {
  // The keypad flag is removed so that keypad arrows work like the others. The comparisons are
  // exact: Ctrl+Alt+Down counts as neither Alt nor Ctrl.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const bool alt = modifiers == Qt::AltModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
      if (!alt) return false;
      StepProcedure(key.key() == Qt::Key_Down ? 1 : -1);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Left and Right are taken whatever the modifiers, so the vertical bar never sees them. At
      // the ends setValue keeps the value in range.
      hScroll_->setValue(hScroll_->value() + (key.key() == Qt::Key_Right ? 1 : -1));
      return true;
    case Qt::Key_PageDown:
      if (!ctrl) return false;
      // A page is moved whole or not at all. With the range 0 to 255 and a page of 8, column value
      // 247 goes to 255, while 248 stays.
      if (hScroll_->value() + hScroll_->pageStep() <= hScroll_->maximum())
        hScroll_->setValue(hScroll_->value() + hScroll_->pageStep());
      return true;
    case Qt::Key_PageUp:
      if (!ctrl) return false;
      // Likewise to the left: 8 goes to 0, but 5 stays at 5.
      if (hScroll_->value() - hScroll_->pageStep() >= 0)
        hScroll_->setValue(hScroll_->value() - hScroll_->pageStep());
      return true;
    default:
      return false;
  }
}

void HypertextWindow::StepProcedure(int by) {
  const int row = procList_->currentIndex() + by;
  // There is no wrapping: a step past the first or last procedure does nothing. With no row
  // selected the index is -1, so a step down picks row 0.
  if (row < 0 || row >= procList_->count()) return;
  procList_->setCurrentIndex(row);
  curProc_ = procList_->itemData(row).toInt();
  Show();
}

// Once per procedure shown: a paint that cannot read the file would ask at every repaint.
void HypertextWindow::ReadFailed(const std::string& error) {
  if (readFailureShown_) return;
  readFailureShown_ = true;
  // The signal is sent from inside a paint, where a message box must not open, so the message
  // waits for the event loop. With this as context it is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, [this, error] {
    context_.analysis->host().ShowMessage(Message{error, MessageIcon::Exclamation});
  });
}

void HypertextWindow::OnRunStarted() {
  // Set before the base class acts, so that no repaint reads the analysis from here until the run
  // has finished.
  view_->SetBusy(true);
  BrowseWindow::OnRunStarted();
}

void HypertextWindow::OnRunFinished(bool completed) {
  view_->SetBusy(false);
  BrowseWindow::OnRunFinished(completed);
}

// After a run: the same procedure when it still belongs to the same file, else nothing.
void HypertextWindow::Refresh() {
  const Analysis& a = *context_.analysis;
  FillFileList();
  const ProcRecord* proc = query::ProcAt(a, curProc_);
  if (IsBasicText(a, curFile_) && proc != nullptr && proc->FileIdx == curFile_) {
    Show();
    return;
  }
  // With curProc_ at 0, ShowDetails has nothing to open, and the null segments stop both drawing
  // and link search in the view.
  curFile_ = curProc_ = 0;
  table_ = query::SegmentTable{};
  view_->SetText(0, nullptr);
  procList_->clear();
  setWindowTitle(QStringLiteral("HyperText"));
}

void RegisterHypertextWindow(Navigator& navigator, const BrowseContext& context) {
  auto ring = std::make_shared<query::BackRing>();
  // The QPointer turns null when the window destroys itself on closing, and the next request then
  // makes a new one. The handler's copies of both shared pointers keep them alive between
  // requests.
  auto window = std::make_shared<QPointer<HypertextWindow>>();
  QObject::connect(&navigator, &Navigator::closingAll, &navigator, [ring] { ring->Restart(); });
  navigator.Register(
      WindowKind::Hypertext, [&navigator, context, ring, window](const ShowRequest& request) {
        // Both tests come before the window is made: its constructor dereferences the analysis,
        // and a refused file should not leave an empty window open.
        if (context.analysis == nullptr) return;
        if (!IsBasicText(*context.analysis, request.fileIdx)) {
          context.analysis->host().ShowMessage(kOnlyBasicText);
          return;
        }
        if (!*window) *window = new HypertextWindow(navigator, context, ring, context.mainWindow);
        (*window)->ShowSource(request.fileIdx, request.procIdx, request.sourcePos, request.marked);
      });
}

}  // namespace vexilo::browse
