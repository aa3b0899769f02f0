// The graph view: a scene of one SVG item sharing the view's renderer; the renderer knows
// each element's bounds, which map a click to the node drawn there.
#include "browse/graph_view.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>

namespace vexilo::browse {
namespace {

// Steps multiply, so one in and one out cancel (1.25 * 0.8 = 1), except where a limit cut the
// first: from 7.0 one step in stops at 8.0 and one out then gives 6.4.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 8.0;

}  // namespace

GraphView::GraphView(QWidget* parent) : QGraphicsView(parent), renderer_(new QSvgRenderer(this)) {
  setObjectName(QStringLiteral("GraphView"));
  setScene(new QGraphicsScene(this));
  setDragMode(QGraphicsView::ScrollHandDrag);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setBackgroundBrush(Qt::white);
  setFocusPolicy(Qt::StrongFocus);
}

bool GraphView::ShowSvg(const QByteArray& svg, const QStringList& nodeIds) {
  // Emptying first means that bytes which fail to load leave no old picture, and that a new one
  // starts at zoom 1.0.
  Clear();
  if (!renderer_->load(svg) || !renderer_->isValid()) return false;
  item_ = new QGraphicsSvgItem;
  item_->setSharedRenderer(renderer_);
  scene()->addItem(item_);
  scene()->setSceneRect(item_->boundingRect());
  nodeIds_ = nodeIds;
  return true;
}

void GraphView::Clear() {
  // This deletes the SVG item, so item_ must be nulled with it. The renderer stays and may still
  // hold the old picture, hence the tests of item_ elsewhere.
  scene()->clear();
  item_ = nullptr;
  nodeIds_.clear();
  resetTransform();
  zoom_ = 1.0;
}

void GraphView::ZoomIn() {
  ZoomBy(kZoomStep);
}

void GraphView::ZoomOut() {
  ZoomBy(1 / kZoomStep);
}

void GraphView::ZoomToFit() {
  if (item_ == nullptr) return;
  const QRectF bounds = item_->boundingRect();
  const QSize room = viewport()->size();
  if (bounds.isEmpty() || room.isEmpty()) return;
  // A 2000 x 500 picture in an 800 x 600 view gives min(1, 0.4, 1.2) = 0.4; a small picture keeps
  // 1.0.
  const double fit =
      std::min({1.0, room.width() / bounds.width(), room.height() / bounds.height()});
  resetTransform();
  zoom_ = 1.0;
  ZoomBy(fit);
  centerOn(item_);
}

void GraphView::ZoomBy(double factor) {
  // zoom_ must match the view's transform. As scale() multiplies what is there, only the ratio is
  // applied: 7.0 times 1.25 is cut to 8.0, so the view is scaled by 8/7.
  const double wanted = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  if (wanted == zoom_) return;
  scale(wanted / zoom_, wanted / zoom_);
  zoom_ = wanted;
}

QRectF GraphView::NodeBounds(const QString& id) const {
  if (item_ == nullptr || !renderer_->elementExists(id)) return {};
  const QRectF box = renderer_->viewBoxF();
  const QRectF drawn = item_->boundingRect();
  if (box.isEmpty()) return {};
  const QRectF node = renderer_->boundsOnElement(id);
  // With a view box 200 wide drawn 400 wide, sx is 2, and a node 30 units from the box's left edge
  // lands 60 from the item's.
  const double sx = drawn.width() / box.width();
  const double sy = drawn.height() / box.height();
  return QRectF(drawn.left() + (node.left() - box.left()) * sx,
                drawn.top() + (node.top() - box.top()) * sy, node.width() * sx, node.height() * sy);
}

QString GraphView::NodeAt(const QPoint& viewPos) const {
  const QPointF at = mapToScene(viewPos);
  // The first id whose rectangle holds the point wins, so the corners around a round node count as
  // the node too.
  for (const QString& id : nodeIds_)
    if (NodeBounds(id).contains(at)) return id;
  return {};
}

bool GraphView::HasNode(const QString& id) const {
  return !NodeBounds(id).isEmpty();
}

QPoint GraphView::NodeCentre(const QString& id) const {
  // An unknown id has a null rectangle with its centre at (0, 0), so ask HasNode first.
  return mapFromScene(NodeBounds(id).center());
}

void GraphView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  for (int k = 0; k < std::abs(steps); ++k) steps > 0 ? ZoomIn() : ZoomOut();
  event->accept();
}

void GraphView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomIn();
      return;
    case Qt::Key_Minus:
      ZoomOut();
      return;
    default:
      QGraphicsView::keyPressEvent(event);
  }
}

void GraphView::mousePressEvent(QMouseEvent* event) {
  pressPos_ = event->position().toPoint();
  QGraphicsView::mousePressEvent(event);
}

// A release near its press is a click; farther, the drag moved the picture.
void GraphView::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // The distance is the sum of both axes: 3 across and 4 down count as 7.
  if ((at - pressPos_).manhattanLength() >= QApplication::startDragDistance()) return;
  if (const QString id = NodeAt(at); !id.isEmpty()) emit nodeClicked(id);
}

}  // namespace vexilo::browse
