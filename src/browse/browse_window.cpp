/*
 * Ties a window's life to the navigator: construction registers it, destruction removes it, and in
 * between the navigator's run notices disable and later refresh it. RunStarted and RunFinished
 * pass those notices through inRun_, so a repeated start or an unmatched finish never reaches the
 * virtual hooks. Present and Place share placed_, which keeps centring from overriding a position
 * already set.
 */
#include "browse/browse_window.h"

#include "browse/navigator.h"
#include "widgets/help_key.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {

BrowseWindow::BrowseWindow(Navigator& navigator, widgets::HelpTopic helpTopic, QWidget* parent)
    : QWidget(parent, Qt::Window), navigator_(&navigator), helpTopic_(helpTopic) {
  widgets::SetHelpTopic(this, helpTopic);
  navigator.AddWindow(this);
  // During construction the virtual call reaches this class's OnRunStarted, not a derived
  // override.
  if (navigator.RunActive()) RunStarted();
}

BrowseWindow::~BrowseWindow() {
  if (navigator_) navigator_->RemoveWindow(this);
}

void BrowseWindow::Present() {
  if (!placed_) {
    widgets::CenterForm(this);
    placed_ = true;
  }
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void BrowseWindow::Place(int left, int top, int width, int height) {
  widgets::PlaceForm(this, left, top, width, height);
  placed_ = true;
}

void BrowseWindow::CloseAndActivate(QWidget* next) {
  // Closing may destroy other widgets, so the pointer is checked again afterwards.
  const QPointer<QWidget> guarded = next;
  close();
  if (guarded) guarded->activateWindow();
}

void BrowseWindow::OnRunStarted() {
  setEnabled(false);
}

void BrowseWindow::OnRunFinished(bool /*completed*/) {
  setEnabled(true);
  Refresh();
}

void BrowseWindow::RunStarted() {
  if (inRun_) return;
  inRun_ = true;
  OnRunStarted();
}

void BrowseWindow::RunFinished(bool completed) {
  if (!inRun_) return;
  inRun_ = false;
  OnRunFinished(completed);
}

}  // namespace vexilo::browse
