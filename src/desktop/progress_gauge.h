// The main window's progress bar: fills from left to right in orange while a run goes on and
// shows the run's final status text ("Ready!", "User Break") when it ends.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vexilo::desktop {

class ProgressGauge : public QWidget {
  Q_OBJECT

 public:
  static inline const QColor kBarColour = QColor(0xFF, 0x80, 0x00);

  explicit ProgressGauge(QWidget* parent = nullptr);

  // Empty bar, no text, the orange drawing colour.
  void Clear();
  // The bar at done / total (nothing drawn for total 0); repaints only when it moves a pixel.
  void SetProgress(long long done, long long total);
  // Cleared, the drawing colour black, the text centred.
  void ShowStatus(const QString& text);

  const QString& statusText() const { return text_; }
  // Filled share, 0 to 1.
  double fraction() const { return fraction_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
  int filledPixels_ = 0;
  QString text_;
};

}  // namespace vexilo::desktop
