// The graph window on the demo: the file graph with every file a node found where it is
// drawn, a click that opens the file's details (or says why not), zoom by wheel, keys and
// buttons, a drag that pans without opening anything, a file's call graph from the file
// details window, and the main window's View and File → Export entries.
#include "browse/graph_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "browse/file_details_window.h"
#include "browse/graph_view.h"
#include "browse/navigator.h"
#include "browse/procedure_details_window.h"
#include "engine/query/tables.h"
#include "exports/graph_dot.h"
#include "support/browsing_project.h"
#include "support/main_window_fixture.h"
#include "support/widget_test.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"

namespace vexilo::browse {
namespace {

using testing::Child;

// Goes from file name to table index to node id, using the function the graph export provides, so
// a test asks the view for a node by its exported id.
QString FileNode(const testing::BrowsingProject& p, const char* name) {
  return QString::fromStdString(exports::FileNodeId(p.File(name)));
}

// Takes viewport coordinates, which is what NodeCentre returns. Callers centre the node first; a
// point scrolled out of sight would miss it.
void ClickAt(GraphView* view, const QPoint& at) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Sends one wheel event to the middle of the viewport. Qt counts 120 per wheel notch, so 120 is
// one notch forward and -240 two notches back. sendEvent delivers at once and takes no ownership,
// so the event can live on the stack.
void Wheel(GraphView* view, int delta) {
  const QPointF at(view->viewport()->rect().center());
  QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &event);
}

}  // namespace

// Each slot builds its own project or main window, so the slots share only the process-wide
// message settings that init and cleanup reset.
class GraphWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
  }
  // Qt Test runs this after a failed slot too, so the setting doesn't outlast the test.
  void cleanup() { widgets::SetAutoAnswerMessages(false); }

  void theDemoFileGraphHasEveryFileWhereItIsDrawn();
  void aClickOnAFileOpensItsDetailsOrSaysWhyNot();
  void wheelKeysAndButtonsZoomAndADragOnlyPans();
  void theFileDetailsWindowOpensTheFilesCallGraph();
  void theMainWindowOpensTheGraphAndExportsTheFiles();
};

void GraphWindowTest::theDemoFileGraphHasEveryFileWhereItIsDrawn() {
  testing::BrowsingProject p(testing::kDemoProject);
  QVERIFY(p.completed);
  // File indexes start at 1, so 0 names no file and asks for the graph of the whole project.
  QVERIFY(p.navigator.ShowGraph(0));
  auto* window = p.First<GraphWindow>();
  QVERIFY(window != nullptr && window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("Dependency graph"));
  GraphView* view = window->view();
  int found = 0;
  for (int32_t f = 1; f <= p.a.NumFiles; ++f) {
    const QString id = QString::fromStdString(exports::FileNodeId(f));
    // Resource files have a place in the file table but must have no node; the comparison below
    // checks both directions.
    const bool resource = query::FileNameOf(p.a, f).ends_with(".FRX");
    QCOMPARE(view->HasNode(id), !resource);
    if (resource) continue;
    // centerOn wants scene coordinates, hence the mapping. Scrolling moves the node within the
    // viewport, so NodeCentre is asked again afterwards instead of being kept.
    view->centerOn(view->mapToScene(view->NodeCentre(id)));
    QCOMPARE(view->NodeAt(view->NodeCentre(id)), id);
    ++found;
  }
  // A fixed count, so the loop can't pass by finding too few files.
  QCOMPARE(found, 13);
}

void GraphWindowTest::aClickOnAFileOpensItsDetailsOrSaysWhyNot() {
  testing::BrowsingProject p(testing::kDemoProject);
  p.navigator.ShowGraph(0);
  GraphView* view = p.First<GraphWindow>()->view();
  const QString addrBook = FileNode(p, "ADDRBOOK.BAS");
  view->centerOn(view->mapToScene(view->NodeCentre(addrBook)));
  ClickAt(view, view->NodeCentre(addrBook));
  auto* details = p.First<FileDetailsWindow>();
  QVERIFY(details != nullptr && details->isVisible());
  QCOMPARE(details->CurrentFile(), p.File("ADDRBOOK.BAS"));
  // Nothing recorded so far, so the single message counted below must come from the second click.
  QVERIFY(widgets::ShownMessages().empty());

  // A file saved as binary has no details: the main window's message instead.
  const QString search = FileNode(p, "SEARCH.FRM");
  view->centerOn(view->mapToScene(view->NodeCentre(search)));
  ClickAt(view, view->NodeCentre(search));
  QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
  QCOMPARE(widgets::ShownMessages().front().text,
           std::string("Please switch to Visual Basic, save this file in text format and try "
                       "again."));
  // The refused click leaves the open details window on the earlier file.
  QCOMPARE(details->CurrentFile(), p.File("ADDRBOOK.BAS"));
}

void GraphWindowTest::wheelKeysAndButtonsZoomAndADragOnlyPans() {
  testing::BrowsingProject p(testing::kDemoProject);
  p.navigator.ShowGraph(0);
  GraphWindow* window = p.First<GraphWindow>();
  GraphView* view = window->view();
  // The opening scale depends on picture and window size, so the checks compare against it instead
  // of fixed numbers.
  const double fitted = view->Zoom();
  Wheel(view, 120);
  QVERIFY(view->Zoom() > fitted);
  // One notch in, then two out: the net effect is one notch below the opening scale.
  Wheel(view, -240);
  QVERIFY(view->Zoom() < fitted);
  const double before = view->Zoom();
  QTest::keyClick(view, Qt::Key_Plus);
  QVERIFY(view->Zoom() > before);
  QTest::keyClick(view, Qt::Key_Minus);
  // QCOMPARE compares doubles approximately, so rounding in the step up and down does no harm.
  QCOMPARE(view->Zoom(), before);
  Child<QPushButton>(window, "ZoomIn")->click();
  Child<QPushButton>(window, "ZoomIn")->click();
  Child<QPushButton>(window, "ZoomIn")->click();
  QVERIFY(view->Zoom() > 1.0);

  // Zoomed in, a drag that starts on a node moves the picture and opens nothing.
  const QString mainForm = FileNode(p, "MAINFORM.FRM");
  view->centerOn(view->mapToScene(view->NodeCentre(mainForm)));
  const QPoint start = view->NodeCentre(mainForm);
  // Read after centerOn, which itself moves the scroll bar.
  const int scrolled = view->horizontalScrollBar()->value();
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(view->viewport(), start + QPoint(60, 0));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start + QPoint(60, 0));
  // Dragging right pulls the picture right, which uncovers what lies to the left and lowers the
  // bar's value.
  QVERIFY(view->horizontalScrollBar()->value() < scrolled);
  QVERIFY(p.First<FileDetailsWindow>() == nullptr);

  Child<QPushButton>(window, "ZoomFit")->click();
  QVERIFY(view->Zoom() <= 1.0);
}

void GraphWindowTest::theFileDetailsWindowOpensTheFilesCallGraph() {
  testing::BrowsingProject p(testing::kDemoProject);
  p.navigator.ShowFile(p.File("CARDFORM.FRM"));
  auto* details = p.First<FileDetailsWindow>();
  QPushButton* button = Child<QPushButton>(details, "CallGraph");
  QVERIFY(button->isEnabled());
  button->click();
  auto* window = p.First<GraphWindow>();
  QVERIFY(window != nullptr && window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("Call graph: CARDFORM.FRM"));
  // A procedure of another file drawn at the boundary opens its procedure details.
  GraphView* view = window->view();
  const int32_t putCard = p.Proc("PutCard");
  const QString id = QString::fromStdString(exports::ProcNodeId(putCard));
  QVERIFY(view->HasNode(id));
  view->centerOn(view->mapToScene(view->NodeCentre(id)));
  ClickAt(view, view->NodeCentre(id));
  auto* procedure = p.First<ProcedureDetailsWindow>();
  QVERIFY(procedure != nullptr);
  QCOMPARE(procedure->currentProc(), putCard);

  // A file saved as binary has no procedures to draw.
  p.navigator.ShowFile(p.File("SEARCH.FRM"));
  // The button belongs to the window opened first, so this also relies on ShowFile reusing that
  // window.
  QVERIFY(!button->isEnabled());
}

void GraphWindowTest::theMainWindowOpensTheGraphAndExportsTheFiles() {
  testing::WindowUnderTest under;
  under.Start({testing::kDemoProject});
  desktop::MainWindow& main = under.window();
  // The menu never really opens here, so the signal Qt would send first is emitted by hand, before
  // the entry's state is read.
  emit Child<QMenu>(&main, "mView")->aboutToShow();
  QAction* view = Child<QAction>(&main, "mViewGraph");
  QVERIFY(view->isEnabled());
  view->trigger();
  // The newest window is last in the list; the cast gives null if it is of another type.
  auto* window = qobject_cast<GraphWindow*>(main.navigator().Windows().back());
  QVERIFY(window != nullptr && window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("Dependency graph"));

  QTemporaryDir out;
  emit Child<QMenu>(&main, "mFile")->aboutToShow();
  const QString sarif = out.filePath(QStringLiteral("demo.sarif"));
  // The name must be queued before the trigger, so that the save dialog has its answer ready.
  widgets::SaveAsDialog::QueueFileName(sarif);
  Child<QAction>(&main, "mFileExportSarif")->trigger();
  QFile log(sarif);
  QVERIFY(log.open(QIODevice::ReadOnly));
  QVERIFY(log.readAll().contains("\"ruleId\": \"VB3003\""));
  const QString png = out.filePath(QStringLiteral("files.png"));
  widgets::SaveAsDialog::QueueFileName(png);
  Child<QAction>(&main, "mFileExportGraph")->trigger();
  QFile picture(png);
  QVERIFY(picture.open(QIODevice::ReadOnly));
  // Checks the first four bytes of the PNG signature, so a file in another format under this name
  // would fail.
  QVERIFY(picture.read(4) == QByteArray("\x89PNG"));
  QVERIFY(widgets::ShownMessages().empty());
}

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::GraphWindowTest)
#include "graph_window_test.moc"
