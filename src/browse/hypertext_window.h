// The hypertext window ("HyperText"): one procedure's source, or a module's declarations
// section, read from its file, every resolvable name a coloured, underlined link. Pointing
// at a link describes it below the text; clicking it shows the procedure, or the
// declarations section that declares the name with the name in red. Back walks the last
// fifty procedures shown, and the callers of the shown one can be listed. One window serves
// every request; its Back ring outlives it until another project is opened.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "browse/browse_context.h"
#include "browse/browse_window.h"
#include "browse/navigator.h"
#include "engine/query/hypertext_follow.h"
#include "engine/query/hypertext_segments.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace vexilo::browse {

class HypertextView;

class HypertextWindow : public BrowseWindow {
  Q_OBJECT

 public:
  // ring: the Back ring, kept by the opener so that it survives the window.
  HypertextWindow(Navigator& navigator, const BrowseContext& context,
                  std::shared_ptr<query::BackRing> ring, QWidget* parent = nullptr);

  // A request: shows procIdx of fileIdx (the file's declarations section when procIdx is
  // not one of its procedures) with `marked` in red there, brings the window up and scrolls
  // the line holding byte sourcePos (0: none) to the top. The file must be a Basic text file.
  void ShowSource(int32_t fileIdx, int32_t procIdx, int64_t sourcePos, const std::string& marked);

  int32_t currentFile() const { return curFile_; }
  int32_t currentProc() const { return curProc_; }
  const std::vector<query::LinkSegment>& segments() const { return table_.segments; }

 protected:
  void OnRunStarted() override;
  void OnRunFinished(bool completed) override;
  void Refresh() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void Connect();

  void FillFileList();
  void FillProcList();
  void Show();
  void Build();
  // The current file and procedure of a target, with its name to mark; false (and a
  // message) for a file that cannot be shown.
  bool TakeTarget(const query::ShowTarget& target);
  void ShowTarget(const query::ShowTarget& target);

  void FileChosen(int row);
  void ProcChosen(int row);
  void Hover(int32_t segment);
  void Follow(int32_t segment);
  void Back();
  void ShowCallers();
  void FindProcedure();
  void ShowDetails();
  bool KeyOnVScroll(const QKeyEvent& key);
  void StepProcedure(int by);
  void ReadFailed(const std::string& error);

  BrowseContext context_;
  std::shared_ptr<query::BackRing> ring_;
  int32_t curFile_ = 0;
  int32_t curProc_ = 0;
  std::string marked_;  // the name to mark at the next build
  query::SegmentTable table_;
  bool readFailureShown_ = false;

  QComboBox* fileList_ = nullptr;
  QComboBox* procList_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* calledBy_ = nullptr;
  HypertextView* view_ = nullptr;
  QScrollBar* vScroll_ = nullptr;
  QScrollBar* hScroll_ = nullptr;
  QLabel* linkDescr_ = nullptr;
  QLabel* linkFile_ = nullptr;
  QAction* mViewFind_ = nullptr;
  QAction* mViewBack_ = nullptr;
  QAction* mViewCalledBy_ = nullptr;
  QAction* mViewDetails_ = nullptr;
  QAction* mClose_ = nullptr;
};

// ShowHypertext: registers the opener of the one hypertext window, which refuses a file that
// is not a Basic file saved as text with a message, and keeps the Back ring until the
// navigator closes every window for another project.
void RegisterHypertextWindow(Navigator& navigator, const BrowseContext& context);

}  // namespace vexilo::browse
