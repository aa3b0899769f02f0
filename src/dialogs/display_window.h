// The display windows: the on-screen destination of reports. Each of the three windows shows
// the last report sent to its display number; the output engine sets caption, colour and text.
#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "report/display_sink.h"

class QPlainTextEdit;

namespace vexilo::dialogs {

// 0x00BBGGRR as the output engine writes colours.
QColor ColourFromBgr(uint32_t bgr);

class DisplayWindow : public QWidget {
  Q_OBJECT

 public:
  // The design's size and colour; placed at the bottom-right corner of the screen.
  explicit DisplayWindow(QWidget* parent = nullptr);

  void SetBackColour(uint32_t bgr);
  uint32_t backColour() const { return backColour_; }
  // The report as the engine collected it: the sources' bytes, lines ended by CR LF.
  void SetReportText(const std::string& bytes);
  // The caption, in the sources' bytes as well.
  void SetCaption(const std::string& bytes);
  // Caption and report decoded again, after the sources' code page changed.
  void DecodeAgain();
  QPlainTextEdit* textBox() const { return text_; }

  // Moves the window so that its frame touches the bottom-right corner of the screen.
  void PlaceAtBottomRight();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The placement state comes first: event() reads it while the text box, a child, is made.
  // Set while the window has not been shown since it was created or closed: it is placed
  // anew when it next appears, as a freshly loaded window would be.
  bool placePending_ = true;
  // Shown a moment ago, with the frame it was placed with: a frame known only later places
  // the window again.
  bool awaitingFrame_ = false;
  QMargins placedWithFrame_;
  uint32_t backColour_ = 0;
  QPlainTextEdit* text_;
  std::string reportBytes_;
  std::string captionBytes_;
};

// The three windows of display numbers 1 to 3, created on first use and kept until the
// program ends; Esc or closing only hides one. A report shown in a minimised window restores
// and raises it.
class DisplayWindows : public report::DisplaySink {
 public:
  DisplayWindows();
  ~DisplayWindows() override;
  DisplayWindows(const DisplayWindows&) = delete;
  DisplayWindows& operator=(const DisplayWindows&) = delete;

  void Prepare(int displayNumber, const std::string& caption, uint32_t backColour) override;
  void Show(int displayNumber, const std::string& caption, uint32_t backColour,
            const std::string& text) override;

  // Window n (1 to 3; another number counts as 1), created when first asked for.
  DisplayWindow* Window(int displayNumber);
  // Window n, or nullptr when it has not been used yet.
  DisplayWindow* Existing(int displayNumber) const;
  // Every window made so far decodes its caption and report again.
  void DecodeAgain();

 private:
  std::array<std::unique_ptr<DisplayWindow>, 3> windows_;
};

}  // namespace vexilo::dialogs
