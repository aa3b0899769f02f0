// The text area of the hypertext window: a procedure's source drawn in a fixed-width font,
// its links coloured and underlined. Only the lines that fit are drawn, read again from the
// file at every paint; the segment table is all it keeps. Columns and lines are cells of its
// own font, so links stay under their words at any font and size.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/query/hypertext_segments.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::browse {

class HypertextView : public QWidget {
  Q_OBJECT

 public:
  explicit HypertextView(const Analysis& analysis, QWidget* parent = nullptr);

  // What to draw: procIdx's text with these links (which must outlive the view's use of
  // them); procIdx 0 draws nothing.
  void SetText(int32_t procIdx, const std::vector<query::LinkSegment>* segments);
  // While busy, nothing is drawn.
  void SetBusy(bool busy);
  // The first line and column drawn are the ones after these (the scroll bars' values).
  void SetFirstLine(int lines);
  void SetFirstColumn(int columns);

  // The cell of one character: the width and height of "W" in the view's font.
  QSize CellSize() const;
  // The link at a point of the view; -1 for none.
  int32_t SegmentAt(const QPoint& point) const;

 signals:
  // The pointer moved over the link (-1: over no link).
  void pointed(int32_t segment);
  // A mouse button was pressed on the link (-1: on no link).
  void pressed(int32_t segment);
  // The view took the focus (the window hands it on).
  void focusTaken();
  // The file could not be read while drawing.
  void readFailed(const std::string& error);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  const Analysis& analysis_;
  int32_t procIdx_ = 0;
  const std::vector<query::LinkSegment>* segments_ = nullptr;
  bool busy_ = false;
  int firstLine_ = 0;
  int firstColumn_ = 0;
};

}  // namespace vexilo::browse
