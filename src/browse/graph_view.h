// A drawn graph in a view: the SVG Graphviz wrote, zoomed with the wheel or + and -, moved
// by dragging, and a click on a node told by the node's id in the SVG.
#pragma once

#include <QByteArray>
#include <QGraphicsView>
#include <QPoint>
#include <QString>
#include <QStringList>

class QGraphicsSvgItem;
class QSvgRenderer;

namespace vexilo::browse {

class GraphView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit GraphView(QWidget* parent = nullptr);

  // Shows the picture at its natural size; nodeIds: the ids a click may find. False when
  // the bytes are no SVG (the view is then empty).
  bool ShowSvg(const QByteArray& svg, const QStringList& nodeIds);
  void Clear();

  void ZoomIn();
  void ZoomOut();
  // The whole picture in the view, never enlarged.
  void ZoomToFit();
  double Zoom() const { return zoom_; }

  // The node under a point of the view; empty for none.
  QString NodeAt(const QPoint& viewPos) const;
  // Whether the picture draws the node; where its middle is in the view now (for tests).
  bool HasNode(const QString& id) const;
  QPoint NodeCentre(const QString& id) const;

 signals:
  void nodeClicked(const QString& id);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ZoomBy(double factor);
  // A node's bounds in the scene: the renderer's are in the SVG's own units.
  QRectF NodeBounds(const QString& id) const;

  QSvgRenderer* renderer_ = nullptr;
  QGraphicsSvgItem* item_ = nullptr;
  QStringList nodeIds_;
  double zoom_ = 1.0;
  QPoint pressPos_;
};

}  // namespace vexilo::browse
