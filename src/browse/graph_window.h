// The graph window: the project's files and what each needs, or one file's call graph,
// drawn by Graphviz and shown zoomable; a click on a file opens its details, a click on a
// procedure its procedure details. There is one of it; each request replaces the graph.
#pragma once

#include <cstdint>

#include "browse/browse_context.h"
#include "browse/browse_window.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vexilo::browse {

class GraphView;

class GraphWindow : public BrowseWindow {
  Q_OBJECT

 public:
  GraphWindow(Navigator& navigator, const BrowseContext& context, QWidget* parent = nullptr);

  // fileIdx 0: the file graph; else the call graph of that file. Brings the window up.
  void Show(int32_t fileIdx);
  int32_t CurrentFile() const { return fileIdx_; }
  GraphView* view() const { return view_; }

 protected:
  void Refresh() override;

 private:
  void BuildButtons(QVBoxLayout* layout);
  // Draws the graph; false with the message shown in place of the picture.
  bool DrawGraph();
  void OpenNode(const QString& id);
  void OpenFile(int32_t fileIdx);

  BrowseContext context_;
  int32_t fileIdx_ = 0;
  GraphView* view_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* zoomIn_ = nullptr;
  QPushButton* zoomOut_ = nullptr;
  QPushButton* fit_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace vexilo::browse
