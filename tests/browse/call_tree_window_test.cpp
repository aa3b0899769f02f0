// The call-tree outline windows on the demo and the call_trees fixture: the pictures by
// state, double-clicks on an item and on its picture, "*" on the root, two independent
// windows closed by Escape, the thirty diamonds opening at once and stopping with the message
// when opened whole, the checks' messages, and the trees the main window's View menu opens.
#include "browse/call_tree_window.h"

#include <QAction>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "browse/browsing_windows.h"
#include "browse/call_tree_model.h"
#include "browse/navigator.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "platform/host_files.h"
#include "support/browsing_project.h"
#include "support/main_window_fixture.h"
#include "support/recording_host.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/message_box.h"

namespace vexilo::browse {
namespace {

using query::OutlinePicture;
using testing::Child;

constexpr const char* kCallTrees = VEXILO_FIXTURES_DIR "/call_trees/CALLTREE.MAK";
constexpr const char* kBinaryForms = VEXILO_FIXTURES_DIR "/reports/binary_forms/BINARY.MAK";

// A project with the program's browsing windows over it.
class Project : public testing::BrowsingProject {
 public:
  explicit Project(const char* mak, RunDepth depth = RunDepth::Complete)
      : BrowsingProject(mak, depth) {}

  Analysis& analysis() { return a; }
  // The window made last.
  CallTreeWindow* Last() const {
    const std::vector<BrowseWindow*> windows = navigator.Windows();
    return windows.empty() ? nullptr : qobject_cast<CallTreeWindow*>(windows.back());
  }
};

QModelIndex Root(CallTreeWindow* window) {
  return window->model()->index(0, 0);
}

int PictureOf(const QModelIndex& index) {
  return index.data(CallTreeModel::kPictureRole).toInt();
}

int Picture(OutlinePicture picture) {
  return static_cast<int>(picture);
}

// Where the view draws the item's picture.
QPoint PicturePoint(QTreeView* view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.rect = view->visualRect(index);
  option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
  const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
  option.decorationSize = QSize(icon, icon);
  option.text = index.data().toString();
  return view->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, view).center();
}

QPoint TextPoint(QTreeView* view, const QModelIndex& index) {
  const QRect rect = view->visualRect(index);
  return QPoint(rect.right() - 4, rect.center().y());
}

void DoubleClick(QTreeView* view, const QPoint& at) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The texts of the rows the view shows, indented by level.
QStringList ShownRows(QTreeView* view) {
  QStringList rows;
  for (QModelIndex index = view->model()->index(0, 0); index.isValid();
       index = view->indexBelow(index)) {
    int level = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++level;
    rows << QString(level * 2, ' ') + index.data().toString();
  }
  return rows;
}

void PressAsterisk(CallTreeWindow* window) {
  QTest::keyClick(window->outline(), Qt::Key_Asterisk);
}

}  // namespace

class CallTreeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
  }
  void cleanup() { widgets::SetAutoAnswerMessages(false); }

  void picturesFollowTheBranchesState();
  void asteriskOnTheRootOpensAndClosesEveryLine();
  void twoTreesAreIndependentWindows();
  void diamondsOpenAtOnceAndStopWithTheMessage();
  void checksRefuseWithTheirMessages_data();
  void checksRefuseWithTheirMessages();
  void theViewMenuOpensTheTrees();
  void aRunEmptiesTheOutlineAndItsEndFillsIt();
  void aLongChainOpensAsDeepAsTheOutlineCan();
};

// A double-click on the text or on the picture opens and closes a folder; a leaf keeps its
// picture; a click on a picture selects its item.
void CallTreeWindowTest::picturesFollowTheBranchesState() {
  Project demo(testing::kDemoProject);
  QVERIFY(demo.completed);
  QVERIFY(demo.navigator.ShowFileCallTree());
  CallTreeWindow* window = demo.Last();
  QVERIFY(window != nullptr && window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("File Call Tree"));
  QTreeView* view = window->outline();
  QCOMPARE(view->objectName(), QStringLiteral("Outline"));
  const QModelIndex root = Root(window);
  QCOMPARE(root.data().toString(), QStringLiteral("DEMO.MAK"));
  QCOMPARE(ShownRows(view), QStringList{QStringLiteral("DEMO.MAK")});
  QCOMPARE(PictureOf(root), Picture(OutlinePicture::ClosedFolder));

  DoubleClick(view, TextPoint(view, root));
  QVERIFY(view->isExpanded(root));
  QCOMPARE(PictureOf(root), Picture(OutlinePicture::OpenFolder));
  QVERIFY(view->model()->rowCount(root) > 1);
  DoubleClick(view, PicturePoint(view, root));
  QVERIFY(!view->isExpanded(root));
  QCOMPARE(PictureOf(root), Picture(OutlinePicture::ClosedFolder));
  DoubleClick(view, PicturePoint(view, root));
  QCOMPARE(PictureOf(root), Picture(OutlinePicture::OpenFolder));

  // A file that needs others: its folder, and below it a leaf.
  QModelIndex file;
  for (int row = 0; row < view->model()->rowCount(root) && !file.isValid(); ++row)
    if (view->model()->hasChildren(view->model()->index(row, 0, root)))
      file = view->model()->index(row, 0, root);
  QVERIFY(file.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PicturePoint(view, file));
  QCOMPARE(view->currentIndex(), file);
  DoubleClick(view, PicturePoint(view, file));
  QVERIFY(view->isExpanded(file));
  QCOMPARE(PictureOf(file), Picture(OutlinePicture::OpenFolder));
  const QModelIndex needed = view->model()->index(0, 0, file);
  QCOMPARE(PictureOf(needed), Picture(OutlinePicture::Leaf));
  DoubleClick(view, TextPoint(view, needed));
  QCOMPARE(PictureOf(needed), Picture(OutlinePicture::Leaf));
  DoubleClick(view, TextPoint(view, file));
  QVERIFY(!view->isExpanded(file));
  QCOMPARE(PictureOf(file), Picture(OutlinePicture::ClosedFolder));
  // The pictures are the style's folders and file.
  const QIcon open = view->style()->standardIcon(QStyle::SP_DirOpenIcon);
  QCOMPARE(root.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
           open.pixmap(16).toImage());
}

// "*" on the first item opens every line of the file tree, and then closes every line below
// it.
void CallTreeWindowTest::asteriskOnTheRootOpensAndClosesEveryLine() {
  Project demo(testing::kDemoProject);
  QVERIFY(demo.navigator.ShowFileCallTree());
  CallTreeWindow* window = demo.Last();
  QTreeView* view = window->outline();
  QCOMPARE(view->currentIndex(), Root(window));
  PressAsterisk(window);
  query::CallTreeOutline& outline = window->model()->outline();
  const QStringList all = ShownRows(view);
  QCOMPARE(all.size(), static_cast<int>(outline.ItemCount()));
  QVERIFY(all.size() > 20);
  for (int32_t item = 0; item < outline.ItemCount(); ++item) QVERIFY(outline.Expanded(item));

  PressAsterisk(window);
  QVERIFY(view->isExpanded(Root(window)));
  QCOMPARE(ShownRows(view).size(), 1 + view->model()->rowCount(Root(window)));
  for (int row = 0; row < view->model()->rowCount(Root(window)); ++row)
    QCOMPARE(PictureOf(view->model()->index(row, 0, Root(window))),
             Picture(OutlinePicture::ClosedFolder));
  PressAsterisk(window);
  QCOMPARE(ShownRows(view), all);
}

// Each request makes a window of its own; opening a branch in one leaves the other as it
// was, and Escape closes only the window it was pressed in.
void CallTreeWindowTest::twoTreesAreIndependentWindows() {
  Project demo(testing::kDemoProject);
  const int32_t tool = demo.Proc("cmdTool_Click");
  QVERIFY(tool != 0);
  QVERIFY(demo.navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 0, tool));
  CallTreeWindow* one = demo.Last();
  QVERIFY(demo.navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 0, tool));
  CallTreeWindow* two = demo.Last();
  QVERIFY(one != nullptr && two != nullptr && one != two);
  QCOMPARE(demo.navigator.Windows().size(), std::size_t{2});
  for (CallTreeWindow* window : {one, two}) {
    QCOMPARE(window->windowTitle(), QStringLiteral("Procedure Call Tree: cmdTool_Click"));
    const QStringList rows = ShownRows(window->outline());
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows[0], QStringLiteral("MAINFORM.FRM"));
    QCOMPARE(rows[1], QStringLiteral("  cmdTool_Click (MAINFORM.FRM)"));
  }
  const QStringList before = ShownRows(two->outline());
  const QModelIndex proc = one->model()->index(0, 0, Root(one));
  DoubleClick(one->outline(), TextPoint(one->outline(), proc));
  QVERIFY(!one->outline()->isExpanded(proc));
  QCOMPARE(ShownRows(two->outline()), before);

  QVERIFY(testing::Activate(one));
  QTest::keyClick(one->outline(), Qt::Key_Escape);
  QTRY_COMPARE(demo.navigator.Windows().size(), std::size_t{1});
  QCOMPARE(demo.Last(), two);
  QVERIFY(two->isVisible());
  QCOMPARE(ShownRows(two->outline()), before);
}

// 2^30 paths open at once; "*" stops at the limit with the message, keeps what it opened and
// lets the window be drawn meanwhile; the all-procedures tree names the smaller tree.
void CallTreeWindowTest::diamondsOpenAtOnceAndStopWithTheMessage() {
  Project diamonds(kCallTrees);
  QVERIFY(diamonds.completed);
  QElapsedTimer opening;
  opening.start();
  QVERIFY(
      diamonds.navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 0, diamonds.Proc("A01")));
  CallTreeWindow* one = diamonds.Last();
  QVERIFY(diamonds.navigator.ShowCallTree(CallTreeScope::SelectedFile, diamonds.File("DIAMOND.BAS"),
                                          0));
  CallTreeWindow* file = diamonds.Last();
  QVERIFY(diamonds.navigator.ShowCallTree(CallTreeScope::AllProcedures, 0, 0));
  CallTreeWindow* all = diamonds.Last();
  QVERIFY2(opening.elapsed() < 2000, qPrintable(QString::number(opening.elapsed())));
  QCOMPARE(ShownRows(one->outline()),
           (QStringList{"DIAMOND.BAS", "  A01 (DIAMOND.BAS)", "    A02", "    B02"}));
  QCOMPARE(ShownRows(file->outline()).size(), 61);
  QCOMPARE(file->windowTitle(), QStringLiteral("Procedure Call Tree: DIAMOND.BAS"));
  QCOMPARE(ShownRows(all->outline()), QStringList{"CALLTREE.MAK"});

  // Closed first, A01 opens whole with "*".
  QTreeView* view = one->outline();
  const QModelIndex a01 = one->model()->index(0, 0, Root(one));
  DoubleClick(view, TextPoint(view, a01));
  QVERIFY(!view->isExpanded(a01));
  int ticks = 0;
  QTimer ticking;
  QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
  ticking.start(10);
  QElapsedTimer expanding;
  expanding.start();
  PressAsterisk(one);
  const qint64 took = expanding.elapsed();
  ticking.stop();
  qInfo("\"*\" on 2^30 paths: %lld ms, %lld items, %d timer ticks meanwhile", took,
        static_cast<long long>(one->model()->outline().ItemCount()), ticks);
  QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
  QCOMPARE(widgets::ShownMessages()[0].text,
           std::string("Call tree too large. For large projects, use call tree reports from "
                       "the Report menu instead."));
  QVERIFY(view->isExpanded(a01));
  const int shown = static_cast<int>(ShownRows(view).size());
  QVERIFY2(shown > query::kMaxOutlineItems / 2, qPrintable(QString::number(shown)));
  QVERIFY(one->model()->outline().ItemCount() <= query::kMaxOutlineItems + 50);
  QVERIFY(took < 20000);
  if (took > 200) QVERIFY(ticks > 0);

  all->outline()->setCurrentIndex(Root(all));
  PressAsterisk(all);
  QCOMPARE(widgets::ShownMessages().size(), std::size_t{2});
  QCOMPARE(widgets::ShownMessages()[1].text,
           query::CallTreeTooLarge(query::CallTreeForm::AllProcedures).text);
  QVERIFY(all->outline()->isExpanded(Root(all)));
}

void CallTreeWindowTest::checksRefuseWithTheirMessages_data() {
  QTest::addColumn<QString>("project");
  QTest::addColumn<bool>("phaseOne");
  QTest::addColumn<int>("scope");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("procedure");  // "#" for the file's declarations
  QTest::addColumn<QString>("message");    // "" for none
  const QString notEnded = QStringLiteral("The analysis has not ended yet... Please be patient!");
  const int file = static_cast<int>(CallTreeScope::SelectedFile);
  const int proc = static_cast<int>(CallTreeScope::SelectedProcedure);
  const QString trees = QString::fromLatin1(kCallTrees);
  const QString binary = QString::fromLatin1(kBinaryForms);
  QTest::newRow("procedure before phase 2") << trees << true << proc << ""
                                            << "Ping" << notEnded;
  QTest::newRow("file before phase 2") << trees << true << file << "PAIR.BAS"
                                       << "" << notEnded;
  QTest::newRow("declarations") << trees << false << proc << "PAIR.BAS"
                                << "#"
                                << "Cannot show a call tree for a declarations section";
  QTest::newRow("no procedure") << trees << false << proc << ""
                                << ""
                                << "";
  QTest::newRow("no file") << trees << false << file << ""
                           << ""
                           << "";
  QTest::newRow("a library") << binary << false << file << "GRID.VBX"
                             << ""
                             << "File GRID.VBX is not a basic file.";
  QTest::newRow("a binary form") << binary << false << file << "BINFORM.FRM"
                                 << ""
                                 << "File BINFORM.FRM was not saved in text format.";
}

// A refused tree makes no window; the message goes to the host, as the main window's are.
void CallTreeWindowTest::checksRefuseWithTheirMessages() {
  QFETCH(QString, project);
  QFETCH(bool, phaseOne);
  QFETCH(int, scope);
  QFETCH(QString, file);
  QFETCH(QString, procedure);
  QFETCH(QString, message);
  const QByteArray mak = project.toLocal8Bit();
  Project p(mak.constData(), phaseOne ? RunDepth::PhaseOne : RunDepth::Complete);
  QVERIFY(p.completed);
  const int32_t fileIdx = file.isEmpty() ? 0 : p.File(file.toLatin1().constData());
  int32_t procIdx = 0;
  if (procedure == QStringLiteral("#"))
    procIdx = query::ProcsOfFile(p.analysis(), fileIdx).first();
  else if (!procedure.isEmpty())
    procIdx = p.Proc(procedure.toLatin1().constData());
  QVERIFY(p.navigator.ShowCallTree(static_cast<CallTreeScope>(scope), fileIdx, procIdx));
  QVERIFY(p.navigator.Windows().empty());
  QCOMPARE(p.host.messages.size(), message.isEmpty() ? std::size_t{0} : std::size_t{1});
  if (!message.isEmpty()) QCOMPARE(QString::fromStdString(p.host.messages[0].text), message);
}

// From the main window's View menu: the file tree, the whole project's tree, and the trees of
// the selected file and procedure, each in a window of its own.
void CallTreeWindowTest::theViewMenuOpensTheTrees() {
  testing::WindowUnderTest under;
  under.Start({testing::kDemoProject});
  desktop::MainWindow& main = under.window();
  QListView* procs = Child<QListView>(&main, "ProcList");
  for (int row = 0; row < testing::RowCount(procs); ++row)
    if (testing::RowText(procs, row).section('\t', 1).trimmed() == QStringLiteral("cmdTool_Click"))
      testing::ClickRow(procs, row);
  QVERIFY(main.SelectedProc() != 0);
  emit Child<QMenu>(&main, "mView")->aboutToShow();
  QVERIFY(Child<QAction>(&main, "mViewFileTree")->isEnabled());
  QVERIFY(Child<QAction>(&main, "mViewCallTree")->isEnabled());
  const char* entries[] = {"mViewFileTree", "mViewProcTree0", "mViewProcTree1", "mViewProcTree2"};
  const QStringList captions = {"File Call Tree", "Procedure Call Tree",
                                "Procedure Call Tree: MAINFORM.FRM",
                                "Procedure Call Tree: cmdTool_Click"};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    Child<QAction>(&main, entries[i])->trigger();
    QCOMPARE(main.navigator().Windows().size(), i + 1);
    auto* window = qobject_cast<CallTreeWindow*>(main.navigator().Windows().back());
    QVERIFY(window != nullptr && window->isVisible());
    QCOMPARE(window->windowTitle(), captions[static_cast<int>(i)]);
  }
  auto* tool = qobject_cast<CallTreeWindow*>(main.navigator().Windows().back());
  const QStringList rows = ShownRows(tool->outline());
  QCOMPARE(rows.mid(0, 2), (QStringList{"MAINFORM.FRM", "  cmdTool_Click (MAINFORM.FRM)"}));
  QVERIFY(widgets::ShownMessages().empty());
}

// The outline reads the tables, so a run takes it away; at the run's end the tree is made
// again from its first items, also in a window made during the run.
void CallTreeWindowTest::aRunEmptiesTheOutlineAndItsEndFillsIt() {
  Project demo(testing::kDemoProject);
  QVERIFY(
      demo.navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 0, demo.Proc("cmdTool_Click")));
  CallTreeWindow* before = demo.Last();
  const QStringList rows = ShownRows(before->outline());
  demo.navigator.RunStarted();
  QVERIFY(!before->isEnabled());
  QVERIFY(before->model() == nullptr);
  QVERIFY(demo.navigator.ShowFileCallTree());
  CallTreeWindow* during = demo.Last();
  QVERIFY(during != before && during->model() == nullptr);
  demo.navigator.RunFinished(true);
  QVERIFY(before->isEnabled());
  QCOMPARE(ShownRows(before->outline()), rows);
  QCOMPARE(ShownRows(during->outline()), QStringList{QStringLiteral("DEMO.MAK")});
  // The second window is not hidden under the first.
  QVERIFY(during->pos() != before->pos());
}

// A chain of calls deeper than the outline lays out: "*" opens it to the depth limit and
// says so. Laid out whole, a chain this long overflows the machine stack of the view.
void CallTreeWindowTest::aLongChainOpensAsDeepAsTheOutlineCan() {
  constexpr int kLength = 150000;
  std::string chain;
  for (int p = 1; p <= kLength; ++p) {
    chain += "Sub P" + std::to_string(p) + " ()\n";
    if (p < kLength) chain += "    P" + std::to_string(p + 1) + "\n";
    chain += "End Sub\n";
  }
  testing::TempProject files;
  files.Write("CHAIN.BAS", chain);
  const std::string mak = files.Write("CHAIN.MAK", "CHAIN.BAS\n");
  Project project(mak.c_str());
  QVERIFY(project.completed);
  QVERIFY(project.navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 0, project.Proc("P1")));
  CallTreeWindow* window = project.Last();
  QTreeView* view = window->outline();
  const QModelIndex p1 = window->model()->index(0, 0, Root(window));
  DoubleClick(view, TextPoint(view, p1));
  view->setCurrentIndex(p1);
  PressAsterisk(window);
  QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
  const QStringList rows = ShownRows(view);
  QVERIFY2(rows.size() > query::kMaxOutlineDepth && rows.size() < kLength,
           qPrintable(QString::number(rows.size())));
}

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::CallTreeWindowTest)
#include "call_tree_window_test.moc"
