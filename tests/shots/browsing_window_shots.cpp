// browsing-window-shots: the pictures of the browsing windows in docs/, taken on the demo
// project through the real main window (scripts/screenshot.sh runs it on its X display).
// Usage: browsing-window-shots FILE_DETAILS.png PROCEDURE_DETAILS.png VARIABLES.png
//        CALL_TREE.png HYPERTEXT.png FRX_INSPECTOR.png GRAPH.png
#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <cstdio>

#include "browse/graph_view.h"
#include "browse/graph_window.h"
#include "browse/hypertext_view.h"
#include "browse/hypertext_window.h"
#include "desktop/main_window.h"
#include "engine/query/tables.h"
#include "support/main_window_fixture.h"

namespace {

using vexilo::desktop::MainWindow;
using vexilo::desktop::ShowMode;

QWidget* Window(MainWindow& w, const char* name) {
  return w.findChild<QWidget*>(QString::fromLatin1(name));
}

// Selects the line of a list one of whose columns is `text`.
bool Select(QAbstractItemView* list, const QString& text) {
  const QAbstractItemModel* rows = list->model();
  for (int row = 0; row < rows->rowCount(); ++row)
    for (const QString& column : rows->index(row, 0).data().toString().split('\t'))
      if (column.trimmed() == text) {
        list->setCurrentIndex(rows->index(row, 0));
        return true;
      }
  return false;
}

// The pointer over the first link of that word, so that the labels describe it.
bool PointAt(vexilo::browse::HypertextWindow* window, const std::string& word) {
  auto* view = window->findChild<vexilo::browse::HypertextView*>(QStringLiteral("HyperText"));
  if (view == nullptr) return false;
  for (const vexilo::query::LinkSegment& s : window->segments()) {
    if (s.text != word) continue;
    const QSize cell = view->CellSize();
    const QPointF at((s.column - 1) * cell.width() + cell.width() / 2.0,
                     (s.line - 0.5) * cell.height());
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    return true;
  }
  return false;
}

// The window with its frame, as the screen shows it; the window alone without a screen.
bool Shoot(QWidget* window, const char* path) {
  if (window == nullptr) return false;
  window->raise();
  window->activateWindow();
  QTest::qWait(400);
  const QRect frame = window->frameGeometry();
  QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(),
                                                              frame.width(), frame.height());
  if (shot.isNull() || shot.width() < 10) shot = window->grab();
  if (!shot.save(QString::fromLocal8Bit(path))) return false;
  std::printf("Wrote %s\n", path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: %s FILE_DETAILS.png PROCEDURE_DETAILS.png VARIABLES.png CALL_TREE.png "
                 "HYPERTEXT.png FRX_INSPECTOR.png GRAPH.png\n",
                 argv[0]);
    return 2;
  }
  vexilo::testing::WindowUnderTest demo;
  demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
  MainWindow& w = demo.window();
  auto* files = w.findChild<QListWidget*>(QStringLiteral("FileList"));
  auto* procs = w.findChild<QListView*>(QStringLiteral("ProcList"));
  bool ok = Select(files, QStringLiteral("ABOUT.FRM"));
  w.ShowSelectedFile(ShowMode::DetailsWindow);
  ok = Shoot(Window(w, "FileData"), argv[1]) && ok;
  // Two procedures, so that the history shows one.
  ok = Select(procs, QStringLiteral("cmdTool_Click")) && ok;
  w.ShowSelectedProcedure(ShowMode::DetailsWindow);
  ok = Select(procs, QStringLiteral("FindCard")) && ok;
  w.ShowSelectedProcedure(ShowMode::DetailsWindow);
  ok = Shoot(Window(w, "ProcData"), argv[2]) && ok;
  w.navigator().ShowVariables();
  ok = Shoot(Window(w, "IdentData"), argv[3]) && ok;
  // The tree of cmdTool_Click with one of its branches opened whole.
  ok = Select(procs, QStringLiteral("cmdTool_Click")) && ok;
  w.navigator().ShowCallTree(vexilo::browse::CallTreeScope::SelectedProcedure, w.SelectedFile(),
                             w.SelectedProc());
  if (auto* outline = w.findChild<QTreeView*>(QStringLiteral("Outline"))) {
    const QModelIndex root = outline->model()->index(0, 0);
    outline->setCurrentIndex(outline->model()->index(1, 0, outline->model()->index(0, 0, root)));
    QTest::keyClick(outline, Qt::Key_Asterisk);
  }
  ok = Shoot(Window(w, "OLTree"), argv[4]) && ok;
  // A procedure with links of most kinds, the pointer on a global constant.
  ok = Select(procs, QStringLiteral("MDIForm_Load")) && ok;
  w.ShowSelectedHypertext();
  auto* hypertext = w.findChild<vexilo::browse::HypertextWindow*>(QStringLiteral("HyperText"));
  ok = hypertext != nullptr && PointAt(hypertext, "APP_NAME") && ok;
  ok = Shoot(hypertext, argv[5]) && ok;
  // The About form's resource file with the picture box's bitmap chosen.
  const int32_t aboutFrx = vexilo::query::FileNamed(w.analysis(), "ABOUT.FRX");
  ok = aboutFrx > 0 && w.navigator().InspectFrx(aboutFrx, w.analysis().Files[aboutFrx].Path) && ok;
  QWidget* inspector = Window(w, "FRXForm");
  auto* pictures = w.findChild<QListWidget*>(QStringLiteral("PictureList"));
  ok = pictures != nullptr && Select(pictures, QStringLiteral("(Bitmap)")) && ok;
  ok = Shoot(inspector, argv[6]) && ok;
  // The dependency graph, the whole picture in the window.
  ok = w.navigator().ShowGraph(0) && ok;
  auto* graph = w.findChild<vexilo::browse::GraphWindow*>(QStringLiteral("GraphWindow"));
  if (graph != nullptr) {
    QTest::qWait(400);
    graph->view()->ZoomToFit();
  }
  ok = Shoot(graph, argv[7]) && ok;
  return ok ? 0 : 1;
}
