// The display window lays out and hides; its caption, colour and text come from the output
// engine. Sizes are the design's twips.
#include "dialogs/display_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

constexpr int kDesignWidth = 9390;
constexpr int kDesignHeight = 3885;
constexpr int kTextMargin = 105;
// One tab stop at 180 dialog units; a dialog unit is a quarter of the average character width.
constexpr double kTabStopDialogUnits = 180;

// How long after showing a frame that the window manager adds late still re-places it.
constexpr int kFrameWaitMs = 2000;

// Qt's text widgets take LF as the line end; a lone CR ends a line as well.
QString ReportToQString(const std::string& bytes) {
  QString text = widgets::FromSourceText(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

QColor ColourFromBgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

DisplayWindow::DisplayWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("DisplayWindow"));
  setWindowTitle(QStringLiteral("Display"));
  // The main window ends the program; a display window left open must not keep it running.
  setAttribute(Qt::WA_QuitOnClose, false);
  SetBackColour(report::kDisplayBackColours[0]);

  text_->setObjectName(QStringLiteral("Text"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setFont(widgets::FixedWidthFont());
  text_->setTabStopDistance(widgets::DialogUnitsToPixels(kTabStopDialogUnits, text_->font()));
  text_->installEventFilter(this);
  setFocusProxy(text_);

  resize(widgets::TwipsSize(this, kDesignWidth, kDesignHeight));
  PlaceAtBottomRight();
}

void DisplayWindow::SetBackColour(uint32_t bgr) {
  backColour_ = bgr;
  widgets::SetBackground(this, ColourFromBgr(bgr));
}

void DisplayWindow::SetReportText(const std::string& bytes) {
  reportBytes_ = bytes;
  text_->setPlainText(ReportToQString(bytes));
}

void DisplayWindow::SetCaption(const std::string& bytes) {
  captionBytes_ = bytes;
  setWindowTitle(widgets::FromSourceText(bytes));
}

void DisplayWindow::DecodeAgain() {
  if (!captionBytes_.empty()) setWindowTitle(widgets::FromSourceText(captionBytes_));
  text_->setPlainText(ReportToQString(reportBytes_));
}

void DisplayWindow::PlaceAtBottomRight() {
  QScreen* scr = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (scr == nullptr) return;
  // The available area: on this desktop panels take the place of the screen's edge. A window
  // larger than the screen keeps its title bar on it.
  placedWithFrame_ = widgets::FrameMargins(this);
  move(widgets::BottomRightFramePosition(scr->availableGeometry(), placedWithFrame_, size()));
}

bool DisplayWindow::event(QEvent* event) {
  // The window manager may add the frame after the window appeared: once it is known, the
  // window is placed again so that the frame, not the text area, touches the corner.
  if (awaitingFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      widgets::FrameMargins(this) != placedWithFrame_) {
    awaitingFrame_ = false;
    PlaceAtBottomRight();
  }
  return QWidget::event(event);
}

bool DisplayWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    hide();  // stays with its text for the next report to the same display number
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DisplayWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Equal margins around the text; a window smaller than the margins leaves no text box.
  const int margin = widgets::TwipsToPixels(this, kTextMargin);
  text_->setGeometry(margin, margin, std::max(0, width() - 2 * margin),
                     std::max(0, height() - 2 * margin));
}

void DisplayWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placePending_ && !event->spontaneous()) {
    // Placed with the frame known so far; a frame the window manager adds later places the
    // window again (event()).
    PlaceAtBottomRight();
    placePending_ = false;
    awaitingFrame_ = true;
    QTimer::singleShot(kFrameWaitMs, this, [this] { awaitingFrame_ = false; });
  }
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
  // Closing unloads the designed window; here it is hidden, and the next report shows it
  // where a newly loaded one would appear.
  placePending_ = true;
  QWidget::closeEvent(event);
}

DisplayWindows::DisplayWindows() = default;
DisplayWindows::~DisplayWindows() = default;

DisplayWindow* DisplayWindows::Window(int displayNumber) {
  displayNumber = report::ValidDisplayNumber(displayNumber);
  auto& window = windows_[displayNumber - 1];
  if (!window) {
    window = std::make_unique<DisplayWindow>();
    window->setObjectName(QStringLiteral("DisplayForms%1").arg(displayNumber));
  }
  return window.get();
}

DisplayWindow* DisplayWindows::Existing(int displayNumber) const {
  return windows_[report::ValidDisplayNumber(displayNumber) - 1].get();
}

void DisplayWindows::DecodeAgain() {
  for (const std::unique_ptr<DisplayWindow>& window : windows_)
    if (window) window->DecodeAgain();
}

void DisplayWindows::Prepare(int displayNumber, const std::string& caption, uint32_t backColour) {
  DisplayWindow* window = Window(displayNumber);
  window->hide();
  window->SetReportText({});
  window->SetCaption(caption);
  window->SetBackColour(backColour);
}

void DisplayWindows::Show(int displayNumber, const std::string& caption, uint32_t backColour,
                          const std::string& text) {
  DisplayWindow* window = Window(displayNumber);
  window->SetCaption(caption);
  window->SetBackColour(backColour);
  window->SetReportText(text);
  // A minimised window would take the report out of sight.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vexilo::dialogs
