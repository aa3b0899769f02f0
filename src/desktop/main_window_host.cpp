// The main window as the engine's host: the lists, counters, phase text and progress the
// run writes, its messages, the stop request and the throttled yield.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "desktop/main_window.h"
#include "desktop/main_window_rows.h"
#include "desktop/progress_gauge.h"
#include "dialogs/list_options_dialogs.h"
#include "tools/project_icon.h"
#include "widgets/engine_text.h"
#include "widgets/engine_text_list_model.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"
#include "widgets/sorted_list_item.h"
#include "widgets/stored_picture.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {
namespace {

// The bytes a list line was made of, to decode it again in another code page.
constexpr int kRowBytesRole = Qt::UserRole + 1;

// Pending events are processed at most this often while a run goes on.
constexpr qint64 kYieldIntervalMs = 30;
// The clock is read once in this many yields; a yield comes once per source line.
constexpr unsigned kYieldClockStride = 64;

}  // namespace

// The elapsed time does not go on under a message box that a run shows (a project that
// cannot be opened, a damaged analysis file); the run's clock does.
MessageAnswer MainWindow::ShowMessage(const Message& message) {
  FlushCounters();
  const bool ticking = elapsedTimer_ != nullptr && elapsedTimer_->isActive();
  if (ticking) elapsedTimer_->stop();
  const MessageAnswer answer = widgets::ShowMessageBox(this, message);
  if (ticking && analysis_.AnalysisRunning) elapsedTimer_->start(1000);
  return answer;
}

// While a run goes on, notices wait for its end and come in one message.
void MainWindow::ShowNotice(const std::string& text) {
  pendingNotices_.push_back(text);
  if (!analysis_.AnalysisRunning) ShowPendingNotices();
}

void MainWindow::FileListed(int fileIdx) {
  const std::string row = FileRowText(analysis_.Files[fileIdx].Path, analysis_.files());
  auto* item = new widgets::SortedListItem(widgets::FromEngineText(row));
  item->setData(Qt::UserRole, fileIdx);
  item->setData(kRowBytesRole, QByteArray::fromStdString(row));
  fileList_->addItem(item);
  fileRows_.insert(fileIdx, item);
}

void MainWindow::FileKindKnown(int fileIdx, bool binary) {
  if (QListWidgetItem* item = fileRows_.value(fileIdx)) {
    item->setText(item->text() + widgets::FromEngineText(FileKindText(binary)));
    item->setData(kRowBytesRole, item->data(kRowBytesRole).toByteArray() +
                                     QByteArray::fromStdString(FileKindText(binary)));
  }
}

void MainWindow::FileUnlisted(int fileIdx) {
  delete fileRows_.take(fileIdx);
}

void MainWindow::SetCounter(Counter counter, long long value) {
  pendingCounters_[static_cast<std::size_t>(counter)] = value;
  if (!analysis_.AnalysisRunning) FlushCounters();
}

void MainWindow::FlushCounters() {
  for (std::size_t k = 0; k < counters_.size(); ++k) {
    if (!pendingCounters_[k]) continue;
    counters_[k]->setText(QString::number(*pendingCounters_[k]));
    pendingCounters_[k].reset();
  }
}

void MainWindow::ResetCounters() {
  // The analysis resets itself once while the window is being made.
  if (timeLabel_ == nullptr) return;
  pendingCounters_.fill(std::nullopt);
  for (QLabel* counter : counters_) counter->clear();
  widgets::SetTextColour(binaryFilesLabel_, QColor(0, 0, 8));
  widgets::SetTextColour(counters_[static_cast<int>(Counter::BinaryFiles)], QColor(0, 0, 8));
}

void MainWindow::BinaryFileFound() {
  widgets::SetTextColour(binaryFilesLabel_, Qt::red);
  widgets::SetTextColour(counters_[static_cast<int>(Counter::BinaryFiles)], Qt::red);
}

void MainWindow::SetProjectTitle(const std::string& title) {
  projectTitleBytes_ = title;
  projectTitle_->setText(widgets::FromSourceText(title));
}

void MainWindow::ProjectClosed() {
  navigator_.CloseWindows();
  procRows_->Clear();
  fileRows_.clear();
  fileList_->clear();
}

// A big project lists tens of thousands of procedures: only the rows a view shows are made
// and decoded. The procedures' names and files stand until the next run clears the list.
void MainWindow::ProcsListed() {
  procRows_->SetRows(analysis_.NumProcs,
                     [this](int row) { return ProcRowText(analysis_, row + 1); });
}

void MainWindow::RefreshSourceTexts() {
  for (int row = 0; row < fileList_->count(); ++row) {
    QListWidgetItem* item = fileList_->item(row);
    item->setText(widgets::FromEngineText(item->data(kRowBytesRole).toByteArray().toStdString()));
  }
  procRows_->Redecode();
  projectTitle_->setText(widgets::FromSourceText(projectTitleBytes_));
}

void MainWindow::SetBusy(bool busy) {
  busy ? widgets::BusyCursor() : widgets::NormalCursor();
}

std::string MainWindow::AskProjectFile(const FileDialogRequest& request) {
  widgets::NormalCursor();
  return widgets::AskProjectFileName(this, request);
}

// A run rebuilds the tables while it processes events: the open browsing windows wait from
// its beginning to its end, and read the tables again then.
void MainWindow::BeginRun() {
  navigator_.RunStarted();
  gauge_->Clear();
  analysis_.AnalysisPhase = 0;
  phaseNr_->setText(QStringLiteral("0/2"));
  timeLabel_->setText(QStringLiteral("00:00"));
  runClock_.start();
  elapsedTimer_->start(1000);
  stopRequested_ = false;
  mFileOpen_->setEnabled(false);
  fileButtonWanted_ = procButtonsWanted_ = false;
  UpdateBrowseButtons();
  mReportListProcedures_->setEnabled(false);
  stopButton_->setVisible(true);
  fileListOptions_->PrepareForRun();
  procListOptions_->PrepareForRun();
  mView_->menuAction()->setVisible(true);
  mReport_->menuAction()->setVisible(true);
  SetDefaultIcon();
  yieldClock_.start();
}

void MainWindow::ShowProjectPath(const std::string&) {
  SetWindowTitle();
}

void MainWindow::ProjectFileRead() {
  if (fileList_->count() > 0) fileList_->setCurrentRow(0);
  fileButtonWanted_ = true;
  UpdateBrowseButtons();
}

void MainWindow::ShowProjectIcon(int formFileIdx) {
  const tools::FormIcon icon = tools::LoadProjectIcon(analysis_, formFileIdx);
  if (icon.outcome == tools::IconOutcome::Empty) {
    projectIcon_->clear();
  } else if (icon.outcome == tools::IconOutcome::Loaded) {
    widgets::ShowStoredPicture(projectIcon_, icon.data);
  }
}

void MainWindow::SetDefaultIcon() {
  projectIcon_->setPixmap(QApplication::windowIcon().pixmap(projectIcon_->size()));
}

void MainWindow::PhaseOneCompleted() {
  procButtonsWanted_ = true;
  UpdateBrowseButtons();
  mReportListProcedures_->setEnabled(true);
}

void MainWindow::FinishRun(RunEnd end) {
  FlushCounters();
  navigator_.RunFinished(end == RunEnd::Completed);
  FinishAnalysisDisplay(end == RunEnd::Completed);
  if (end == RunEnd::NotOpened) gauge_->ShowStatus(QStringLiteral("Not opened"));
  ShowPendingNotices();
  if (closeAfterRun_) QTimer::singleShot(0, this, &QWidget::close);
  closeAfterRun_ = false;
}

void MainWindow::SetPhaseText(const std::string& text) {
  phaseNr_->setText(QString::fromStdString(text));
}

void MainWindow::SetProgress(long long done, long long total) {
  gauge_->SetProgress(done, total);
}

// Processing events costs far more than a source line, so a run yields at most every 30 ms.
void MainWindow::Yield() {
  if (++yieldCalls_ % kYieldClockStride != 0) return;
  YieldWhileWaiting();
}

// A wait comes every few milliseconds, so the clock is read at each.
void MainWindow::YieldWhileWaiting() {
  if (yieldClock_.isValid() && yieldClock_.elapsed() < kYieldIntervalMs) return;
  FlushCounters();
  QApplication::processEvents();
  yieldClock_.start();
}

}  // namespace vexilo::desktop
