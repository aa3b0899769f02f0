// The base of every browsing window: a top-level window over the analysis tables that the
// navigator knows, with its help topic for F1, its placement on the screen, and its state
// while a run rebuilds the tables (disabled, then refreshed when the run has ended).
#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/help_index.h"

namespace vexilo::browse {

class Navigator;

class BrowseWindow : public QWidget {
  Q_OBJECT

 public:
  // helpTopic: the help page F1 opens while the window has the focus (None: the contents).
  // The window is known to the navigator from now until it is destroyed; made during a run,
  // it starts disabled.
  BrowseWindow(Navigator& navigator, widgets::HelpTopic helpTopic, QWidget* parent = nullptr);
  ~BrowseWindow() override;

  // Null once the navigator is gone (at program end).
  Navigator* navigator() const { return navigator_; }
  widgets::HelpTopic helpTopic() const { return helpTopic_; }

  // Brings the window up: centred over its owner the first time, restored when minimised,
  // raised and activated.
  void Present();
  // Moves and sizes the window (frame included, -1 keeps a size), kept inside the screen.
  void Place(int left, int top, int width = -1, int height = -1);

  // Whether a run is rebuilding the tables now (the window is disabled meanwhile).
  bool InRun() const { return inRun_; }

  // Closes the window and gives the focus to `next` (the main window, for a Close button).
  void CloseAndActivate(QWidget* next);

 protected:
  // At a run's start the window stops reading the tables: the base disables it. A window
  // whose painting reads the tables also drops its models here.
  virtual void OnRunStarted();
  // At the run's end: the base enables the window again and calls Refresh. completed is
  // false for a stopped run (the tables then hold only what the run got to).
  virtual void OnRunFinished(bool completed);
  // Reads the tables again and shows what the window showed, as far as it still exists.
  virtual void Refresh() = 0;

 private:
  friend class Navigator;
  void RunStarted();
  void RunFinished(bool completed);

  QPointer<Navigator> navigator_;
  widgets::HelpTopic helpTopic_;
  bool inRun_ = false;
  bool placed_ = false;
};

}  // namespace vexilo::browse
