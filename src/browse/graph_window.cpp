// The graph window: the DOT of the exports layer, drawn as SVG by Graphviz, and the nodes'
// ids mapped back to the tables.
#include "browse/graph_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "browse/graph_view.h"
#include "browse/navigator.h"
#include "engine/query/file_kind.h"
#include "engine/query/tables.h"
#include "exports/graph_dot.h"
#include "exports/graph_render.h"
#include "widgets/engine_text.h"
#include "widgets/message_box.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::browse {

GraphWindow::GraphWindow(Navigator& navigator, const BrowseContext& context, QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::BrowsingWindows, parent), context_(context) {
  setObjectName(QStringLiteral("GraphWindow"));
  // Closing destroys the window and its view, so a pointer kept elsewhere must be able to notice
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Dependency graph"));
  auto* layout = new QVBoxLayout(this);
  view_ = new GraphView(this);
  problem_ = widgets::MakeLabel(QString(), QStringLiteral("GraphProblem"), this);
  problem_->setWordWrap(true);
  problem_->hide();
  layout->addWidget(problem_);
  layout->addWidget(view_, 1);
  BuildButtons(layout);
  connect(view_, &GraphView::nodeClicked, this, &GraphWindow::OpenNode);
  resize(900, 640);
}

void GraphWindow::BuildButtons(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  zoomIn_ = widgets::MakeButton(QStringLiteral("Zoom &in"), QStringLiteral("ZoomIn"), this);
  zoomOut_ = widgets::MakeButton(QStringLiteral("Zoom &out"), QStringLiteral("ZoomOut"), this);
  fit_ = widgets::MakeButton(QStringLiteral("&Fit"), QStringLiteral("ZoomFit"), this);
  close_ = widgets::MakeButton(QStringLiteral("&Close"), QStringLiteral("Cancel"), this);
  row->addWidget(zoomIn_);
  row->addWidget(zoomOut_);
  row->addWidget(fit_);
  row->addStretch(1);
  row->addWidget(close_);
  for (QPushButton* button : {zoomIn_, zoomOut_, fit_, close_}) button->setAutoDefault(false);
  layout->addLayout(row);
  connect(zoomIn_, &QPushButton::clicked, view_, &GraphView::ZoomIn);
  connect(zoomOut_, &QPushButton::clicked, view_, &GraphView::ZoomOut);
  connect(fit_, &QPushButton::clicked, view_, &GraphView::ZoomToFit);
  connect(close_, &QPushButton::clicked, this, [this] { CloseAndActivate(context_.mainWindow); });
}

void GraphWindow::Show(int32_t fileIdx) {
  widgets::BusyCursor();
  // Stored before Refresh, because DrawGraph takes the graph to draw from fileIdx_, and so does a
  // later Refresh that comes without a request.
  fileIdx_ = fileIdx;
  Refresh();
  Present();
  // Fitting needs the viewport's real size, so it comes after the window is brought up. When
  // drawing failed there is no item and the call does nothing.
  view_->ZoomToFit();
  view_->setFocus();
  widgets::NormalCursor();
}

void GraphWindow::Refresh() {
  const bool drawn = DrawGraph();
  problem_->setVisible(!drawn);
  // Close is left out of the list, so it still works when there is no picture to zoom.
  for (QPushButton* button : {zoomIn_, zoomOut_, fit_}) button->setEnabled(drawn);
}

bool GraphWindow::DrawGraph() {
  // Cleared before the first early return, so that a problem text is not shown beside the graph of
  // an earlier request.
  view_->Clear();
  if (context_.analysis == nullptr) return false;
  const Analysis& a = *context_.analysis;
  // Index 0 stands for the whole project and skips this test. Another index can go stale between
  // the request and a later Refresh.
  if (fileIdx_ != 0 && !query::IsFileIndex(a, fileIdx_)) {
    problem_->setText(QStringLiteral("The file is no longer in the project."));
    return false;
  }
  exports::DotOptions options;
  options.codePage = widgets::SourceCodePage();
  std::string dot;
  QStringList ids;
  if (fileIdx_ == 0) {
    setWindowTitle(QStringLiteral("Dependency graph"));
    dot = exports::FileGraphDot(a, options);
    // Indexes start at 1 and the loop ends at the first one outside the table. The ids collected
    // here are the only ones a click can find.
    for (int32_t f = 1; query::IsFileIndex(a, f); ++f)
      ids.append(QString::fromStdString(exports::FileNodeId(f)));
  } else {
    setWindowTitle(QStringLiteral("Call graph: ") +
                   widgets::FromEngineText(query::FileNameOf(a, fileIdx_)));
    dot = exports::CallGraphDot(a, fileIdx_, options);
    // The procedures of the whole project are listed, not just this file's, so that a drawn
    // procedure of another file can be clicked too. An id the SVG lacks has empty bounds and is
    // never hit.
    for (int32_t p = 1; query::IsProcIndex(a, p); ++p)
      ids.append(QString::fromStdString(exports::ProcNodeId(p)));
  }
  std::string svg, error;
  if (!exports::RenderGraph(dot, exports::GraphFormat::Svg, &svg, &error)) {
    problem_->setText(QString::fromStdString(error));
    return false;
  }
  return view_->ShowSvg(QByteArray::fromStdString(svg), ids);
}

void GraphWindow::OpenNode(const QString& id) {
  // A click during a run is dropped, not kept for later. OpenFile relies on this test too, as it
  // dereferences the analysis unchecked.
  if (context_.analysis == nullptr || !navigator() || InRun()) return;
  const std::string text = id.toStdString();
  // The id alone tells what was clicked, whichever graph is shown: 0 from the file lookup means it
  // is no file, and the procedure lookup is tried next. If both give 0, nothing opens.
  if (const int32_t fileIdx = exports::FileOfNodeId(text); fileIdx != 0)
    OpenFile(fileIdx);
  else if (const int32_t procIdx = exports::ProcOfNodeId(text); procIdx != 0)
    navigator()->ShowProcedure(procIdx);
}

// As the main window's file list: the details of a library or a text Basic file, a message
// for what has none.
void GraphWindow::OpenFile(int32_t fileIdx) {
  // Only ByMode opens the details; for other decisions the message is shown, and with an empty
  // text the click has no effect.
  const query::FileShowDecision decision = query::DecideFileShow(*context_.analysis, fileIdx);
  if (decision.action == query::FileShowAction::ByMode)
    navigator()->ShowFile(fileIdx);
  else if (!decision.message.text.empty())
    widgets::ShowMessageBox(this, decision.message);
}

}  // namespace vexilo::browse
