/*
 * Draws the small pictures for the kinds of file in code, so no image files are needed. KindIcon
 * starts from a transparent pixmap and paints a page or one or two windows on it, using fixed
 * pixel positions.
 */
#include "browse/file_kind_icons.h"

#include <QPainter>
#include <algorithm>

namespace vexilo::browse {
namespace {

const QColor kTitleBar(0, 0, 128);
const QColor kFace(192, 192, 192);
const QColor kAppWorkspace(128, 128, 128);

// A window with a title bar in rect.
void DrawWindow(QPainter& p, const QRect& rect, const QColor& client) {
  p.setPen(Qt::black);
  p.setBrush(client);
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is shrunk
  // to stay inside rect.
  p.drawRect(rect.adjusted(0, 0, -1, -1));
  // A height of 28 gives a bar of 5 pixels; 13 would give 2 and is raised to 3.
  const int titleHeight = std::max(3, rect.height() / 5);
  p.fillRect(QRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, titleHeight), kTitleBar);
}

void DrawModule(QPainter& p) {
  const int fold = 7;
  const QPolygon page(
      {QPoint(6, 2), QPoint(25 - fold, 2), QPoint(25, 2 + fold), QPoint(25, 29), QPoint(6, 29)});
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.drawPolyline(
      QPolygon({QPoint(25 - fold, 2), QPoint(25 - fold, 2 + fold), QPoint(25, 2 + fold)}));
  p.setPen(kTitleBar);
  // Lines at y = 12, 15, 18, 21 and 24, alternately long and short, look like text.
  for (int y = 12; y <= 25; y += 3) p.drawLine(9, y, y % 2 == 0 ? 22 : 18, y);
}

}  // namespace

QPixmap KindIcon(query::FileIconKind kind) {
  QPixmap pixmap(kKindIconSize, kKindIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  switch (kind) {
    case query::FileIconKind::Module:
      DrawModule(p);
      break;
    case query::FileIconKind::Form:
      DrawWindow(p, QRect(2, 4, 28, 24), kFace);
      break;
    case query::FileIconKind::MDIChild:
      p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(1, 1, 29, 29);
      DrawWindow(p, QRect(8, 10, 20, 17), kFace);
      break;
    case query::FileIconKind::MDIParent:
      DrawWindow(p, QRect(1, 2, 30, 28), kAppWorkspace);
      // Painted second so that it lies on top of the parent window.
      DrawWindow(p, QRect(6, 12, 16, 13), kFace);
      break;
  }
  return pixmap;
}

}  // namespace vexilo::browse
