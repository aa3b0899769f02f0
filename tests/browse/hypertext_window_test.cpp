// The hypertext window on the fixture and the demo: each kind of link read from the segment
// table and from the colours drawn at its word, the descriptions under the pointer, links
// followed to procedures and to marked declarations, Back through the ring and the ring's
// life, the callers dialog, the drop-downs, the keys, the refusal of a file that is not
// Basic text, and the windows and buttons that open it.
#include "browse/hypertext_window.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "browse/browsing_windows.h"
#include "browse/hypertext_view.h"
#include "browse/navigator.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "support/browsing_project.h"
#include "support/main_window_fixture.h"
#include "support/recording_host.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/engine_text.h"

namespace vexilo::browse {
namespace {

using query::LinkKind;
using query::LinkSegment;
using testing::Child;

constexpr const char* kFixture = VEXILO_FIXTURES_DIR "/hypertext/HYPER.MAK";

// The hypertext fixture (or another project) with the program's browsing windows over it.
class Browsing : public testing::BrowsingProject {
 public:
  explicit Browsing(const std::string& project = kFixture, RunDepth depth = RunDepth::Complete)
      : BrowsingProject(project, depth) {}

  // The hypertext window; null while there is none.
  HypertextWindow* window() const { return First<HypertextWindow>(); }
  HypertextWindow* Show(const std::string& name) {
    const int32_t p = Proc(name);
    navigator.ShowSource(a.Procs[p].FileIdx, p);
    return window();
  }
};

HypertextView* View(QWidget* w) {
  return Child<HypertextView>(w, "HyperText");
}
QScrollBar* Bar(QWidget* w, const char* name) {
  return Child<QScrollBar>(w, name);
}
QString Label(QWidget* w, const char* name) {
  return Child<QLabel>(w, name)->text();
}

const LinkSegment* Find(HypertextWindow* w, const std::string& text, int nth = 0) {
  for (const LinkSegment& s : w->segments())
    if (s.text == text && nth-- == 0) return &s;
  return nullptr;
}

// Where the view draws a word: its cells, after the scrolled-off lines and columns.
QRect WordRect(HypertextWindow* w, int32_t line, int32_t column, int32_t length) {
  const QSize cell = View(w)->CellSize();
  return QRect((column - 1 - Bar(w, "HScroll")->value()) * cell.width(),
               (line - 1 - Bar(w, "VScroll")->value()) * cell.height(), length * cell.width(),
               cell.height());
}
QRect WordRect(HypertextWindow* w, const LinkSegment& s) {
  return WordRect(w, s.line, s.column, s.length);
}

// A pixel drawn in `colour` over the white ground, anti-aliased or not: every channel is
// the same blend of the colour and white.
bool OfColour(QRgb pixel, const QColor& colour) {
  double low = 1, high = 0;
  for (const auto& [p, c] :
       {std::pair{qRed(pixel), colour.red()}, std::pair{qGreen(pixel), colour.green()},
        std::pair{qBlue(pixel), colour.blue()}}) {
    if (c == 255) {
      if (p < 240) return false;
      continue;
    }
    const double share = (255.0 - p) / (255.0 - c);
    low = std::min(low, share);
    high = std::max(high, share);
  }
  return low >= 0.6 && high - low <= 0.2;
}

int PixelsOf(const QImage& image, const QRect& rect, const QColor& colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.rect().contains(x, y) && OfColour(image.pixel(x, y), colour)) ++count;
  return count;
}

// Some row of the word's cells is almost all of the colour: its underline.
bool Underlined(const QImage& image, const QRect& rect, const QColor& colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    int run = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.rect().contains(x, y) && OfColour(image.pixel(x, y), colour)) ++run;
    if (run >= rect.width() * 8 / 10) return true;
  }
  return false;
}

QColor Colour(LinkKind kind) {
  const uint32_t rgb = query::LinkColour(kind);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QImage Grab(HypertextWindow* w) {
  return View(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pointer moved to, or pressed at, the middle of a word's first cell.
void SendMouse(HypertextWindow* w, QEvent::Type type, const QRect& word) {
  const QPoint at(word.left() + View(w)->CellSize().width() / 2, word.center().y());
  const QPointF global = View(w)->mapToGlobal(QPointF(at));
  QMouseEvent event(type, QPointF(at), global,
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(View(w), &event);
}
void Point(HypertextWindow* w, const LinkSegment& s) {
  SendMouse(w, QEvent::MouseMove, WordRect(w, s));
}
void Press(HypertextWindow* w, const LinkSegment& s) {
  SendMouse(w, QEvent::MouseButtonPress, WordRect(w, s));
}

QStringList Items(QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

}  // namespace

class HypertextWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { widgets::ClearMessageRecord(); }

  // Each kind from the table and from the drawn colours at its word: coloured and underlined
  // links, the local Counter plain black (it shadows the global), a recursive name plain.
  void eachKindIsDrawnInItsColourAtItsWord() {
    Browsing b;
    QVERIFY(b.completed);
    HypertextWindow* w = b.Show("UseAll");
    QVERIFY(w != nullptr && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("LINKS.BAS - UseAll"));
    const QImage image = Grab(w);
    struct Case {
      const char* word;
      LinkKind kind;
    };
    for (const Case& c :
         {Case{"Helper", LinkKind::OwnProc}, Case{"ShowReport", LinkKind::PublicProc},
          Case{"GetTickCount", LinkKind::DllProc}, Case{"TITLE", LinkKind::GlobalIdent},
          Case{"Total", LinkKind::ModuleIdent}, Case{"LIMIT", LinkKind::ModuleIdent}}) {
      const LinkSegment* s = Find(w, c.word);
      QVERIFY2(s != nullptr, c.word);
      QCOMPARE(s->kind, c.kind);
      const QRect rect = WordRect(w, *s);
      QVERIFY2(Underlined(image, rect, Colour(c.kind)), c.word);
      QVERIFY2(PixelsOf(image, rect, Qt::black) == 0, c.word);
    }
    // "    Counter = n": the local is black, not the global's blue.
    QVERIFY(PixelsOf(image, WordRect(w, 3, 5, 7), Qt::black) > 0);
    QCOMPARE(PixelsOf(image, WordRect(w, 3, 5, 7), Colour(LinkKind::GlobalIdent)), 0);
    QVERIFY(!Find(w, "Counter") && !Find(w, "Secret"));

    w = b.Show("Fact");
    QVERIFY(w->segments().empty());
    const QImage fact = Grab(w);
    QVERIFY(PixelsOf(fact, WordRect(w, 2, 20, 4), Qt::black) > 0);  // "Fact = 1"
    QCOMPARE(PixelsOf(fact, WordRect(w, 2, 20, 4), Colour(LinkKind::OwnProc)), 0);

    // A link after a TAB stays under its word when the text is scrolled sideways.
    w = b.Show("Helper");
    const LinkSegment* total = Find(w, "Total");
    QVERIFY(total != nullptr);
    QCOMPARE(total->column, 9);
    Bar(w, "HScroll")->setValue(4);
    QVERIFY(Underlined(Grab(w), WordRect(w, *total), Colour(LinkKind::ModuleIdent)));
    QCOMPARE(WordRect(w, *total).left(), 4 * View(w)->CellSize().width());
    // In a larger font the cells grow and the link stays under its word.
    QFont larger = View(w)->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    View(w)->setFont(larger);
    QVERIFY(Underlined(Grab(w), WordRect(w, *total), Colour(LinkKind::ModuleIdent)));
  }

  // Under the pointer: the hand and both descriptions, an ampersand shown as written; off
  // every link the arrow and empty labels.
  void pointingAtALinkDescribesIt() {
    Browsing b;
    HypertextWindow* w = b.Show("UseAll");
    struct Case {
      const char* word;
      const char* description;
      const char* file;
    };
    for (const Case& c :
         {Case{"TITLE", "Global Const TITLE = \"Q&A\"", "File: GLOBALS.BAS"},
          Case{"ShowReport", "Sub ShowReport", "File: OTHER.BAS"}, Case{"Helper", "Sub Helper", ""},
          Case{"GetTickCount", "Function GetTickCount", "File: USER"}}) {
      Point(w, *Find(w, c.word));
      QCOMPARE(Label(w, "LinkDescr"), QString::fromLatin1(c.description));
      QCOMPARE(Label(w, "LinkFile"), QString::fromLatin1(c.file));
      QCOMPARE(View(w)->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(Child<QLabel>(w, "LinkDescr")->textFormat(), Qt::PlainText);
    SendMouse(w, QEvent::MouseMove, WordRect(w, 3, 5, 7));
    QVERIFY(Label(w, "LinkDescr").isEmpty() && Label(w, "LinkFile").isEmpty());
    QCOMPARE(View(w)->cursor().shape(), Qt::ArrowCursor);
  }

  // A global constant and a DLL procedure open the declarations section that declares them,
  // the name in red and not underlined; a procedure opens itself. Back returns each time.
  void followingLinksAndComingBack() {
    Browsing b;
    HypertextWindow* w = b.Show("UseAll");
    const int32_t globals = b.File("GLOBALS.BAS");
    struct Case {
      const char* word;
      const char* caption;
      int32_t line;
    };
    for (const Case& c : {Case{"TITLE", "GLOBALS.BAS - (declarations)", 4},
                          Case{"GetTickCount", "GLOBALS.BAS - (declarations)", 5}}) {
      Press(w, *Find(w, c.word));
      QCOMPARE(w->windowTitle(), QString::fromLatin1(c.caption));
      QCOMPARE(w->currentFile(), globals);
      QCOMPARE(w->currentProc(), b.a.Files[globals].FirstProc);
      QCOMPARE(w->segments().size(), std::size_t{1});
      const LinkSegment& marked = w->segments()[0];
      QCOMPARE(marked.text, std::string(c.word));
      QCOMPARE(marked.kind, LinkKind::Marked);
      QCOMPARE(marked.line, c.line);
      const QImage image = Grab(w);
      QVERIFY(PixelsOf(image, WordRect(w, marked), Colour(LinkKind::Marked)) > 0);
      QVERIFY(!Underlined(image, WordRect(w, marked), Colour(LinkKind::Marked)));
      // The marked word is no link: pressing it does nothing.
      Press(w, marked);
      QCOMPARE(w->currentProc(), b.a.Files[globals].FirstProc);
      testing::Click(Child<QPushButton>(w, "Back"));
      QCOMPARE(w->windowTitle(), QStringLiteral("LINKS.BAS - UseAll"));
      QVERIFY(Bar(w, "VScroll")->hasFocus() || !w->isActiveWindow());
    }
    Press(w, *Find(w, "ShowReport"));
    QCOMPARE(w->windowTitle(), QStringLiteral("OTHER.BAS - ShowReport"));
    // The mark lasts one build: shown again, the section has no red.
    b.navigator.ShowSource(globals, b.a.Files[globals].FirstProc);
    QVERIFY(w->segments().empty());
    QVERIFY(b.host.messages.empty());
  }

  // Fifty-one procedures shown, then Back walks back through 49 of them and stops. The ring
  // outlives the window; a new project (CloseWindows) starts it over.
  void backThroughTheRingAndItsLife() {
    Browsing b(testing::kDemoProject);
    QVERIFY(b.completed);
    std::vector<int32_t> shown;
    for (int32_t p = 1; p <= b.a.NumProcs && shown.size() < 51; ++p) {
      if (b.a.Procs[p].IsDLL || b.a.Procs[p].IsDeclarations) continue;
      b.navigator.ShowSource(b.a.Procs[p].FileIdx, p);
      shown.push_back(p);
    }
    QCOMPARE(shown.size(), std::size_t{51});
    HypertextWindow* w = b.window();
    QAction* back = Child<QAction>(w, "mViewBack");
    std::vector<int32_t> walked;
    for (;;) {
      const int32_t before = w->currentProc();
      back->trigger();
      if (w->currentProc() == before) break;
      walked.push_back(w->currentProc());
    }
    QCOMPARE(walked.size(), std::size_t{49});
    QCOMPARE(walked.front(), shown[49]);
    QCOMPARE(walked.back(), shown[1]);

    b.Show("FindCard");
    b.Show("Warn");
    w->close();
    QTRY_VERIFY(b.window() == nullptr);
    w = b.Show("NewCardWindow");
    QVERIFY(w != nullptr);
    Child<QAction>(w, "mViewBack")->trigger();
    QCOMPARE(w->currentProc(), b.Proc("Warn"));

    b.navigator.CloseWindows();
    QTRY_VERIFY(b.window() == nullptr);
    w = b.Show("NewCardWindow");
    Child<QAction>(w, "mViewBack")->trigger();
    QCOMPARE(w->currentProc(), b.Proc("NewCardWindow"));
  }

  // The callers in the list selection dialog: its caption, OK caption and first line
  // selected; Show opens the chosen caller. Before phase 2 only the information message.
  void theCallersDialog() {
    Browsing b(testing::kDemoProject);
    HypertextWindow* w = b.Show("FindCard");
    QStringList rows;
    QString title, ok;
    int selected = -1;
    testing::ModalWatch watch([&](QWidget* dialog) {
      title = dialog->windowTitle();
      ok = Child<QPushButton>(dialog, "OK")->text();
      auto* list = Child<QListWidget>(dialog, "List");
      rows = testing::Rows(list);
      selected = list->currentRow();
      testing::Click(Child<QPushButton>(dialog, "OK"));
    });
    testing::Click(Child<QPushButton>(w, "CalledByButton"));
    QCOMPARE(watch.acted(), 1);
    QCOMPARE(title, QStringLiteral("Procedures that call FindCard"));
    QCOMPARE(ok, QStringLiteral("&Show"));
    QCOMPARE(rows, QStringList{"mnuEditFindNext_Click\tMAINFORM.FRM"});
    QCOMPARE(selected, 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("MAINFORM.FRM - mnuEditFindNext_Click"));

    Browsing early(testing::kDemoProject, RunDepth::PhaseOne);
    HypertextWindow* e = early.Show("FindCard");
    testing::ModalWatch none;
    Child<QAction>(e, "mViewcalledBy")->trigger();
    QVERIFY(none.unexpected.isEmpty());
    QCOMPARE(early.host.messages.size(), std::size_t{1});
    QCOMPARE(early.host.messages[0].text,
             std::string("This information is not available now because the analysis is not "
                         "complete."));
    QCOMPARE(early.host.messages[0].icon, MessageIcon::Information);
    // Links are there before phase 2 too.
    QVERIFY(!e->segments().empty());
  }

  // The drop-downs: the Basic text files, the procedures of the current file; a user's
  // choice shows, a change by code does not.
  void theDropDowns() {
    Browsing b;
    HypertextWindow* w = b.Show("UseAll");
    auto* files = Child<QComboBox>(w, "FileList");
    auto* procs = Child<QComboBox>(w, "ProcList");
    QCOMPARE(Items(files), (QStringList{"GLOBALS.BAS", "LINKS.BAS", "OTHER.BAS", "VIEWER.FRM"}));
    QCOMPARE(Items(procs), (QStringList{"(declarations)", "UseAll", "Helper", "Fact", "Bump"}));
    QCOMPARE(procs->currentText(), QStringLiteral("UseAll"));
    procs->setCurrentIndex(3);
    QCOMPARE(w->currentProc(), b.Proc("UseAll"));
    emit procs->activated(3);
    QCOMPARE(w->windowTitle(), QStringLiteral("LINKS.BAS - Fact"));
    files->setCurrentIndex(3);
    QCOMPARE(w->currentFile(), b.File("LINKS.BAS"));
    emit files->activated(3);
    QCOMPARE(w->windowTitle(), QStringLiteral("VIEWER.FRM - (declarations of form Viewer)"));
    QCOMPARE(Items(procs),
             (QStringList{"(declarations of form Viewer)", "cmdGo_Click", "Refresh"}));
  }

  // The keys on the vertical scroll bar, then Escape closes the window.
  void theKeyboardTable() {
    Browsing b;
    HypertextWindow* w = b.Show("Helper");
    QVERIFY(testing::Activate(w));
    QScrollBar* v = Bar(w, "VScroll");
    QScrollBar* h = Bar(w, "HScroll");
    QCOMPARE(v->maximum(), 5);  // the lines shown
    QCOMPARE(h->maximum(), 255);
    struct Case {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* proc;
      int first, column;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Right, Qt::NoModifier, "Helper", 0, 1},
        {Qt::Key_Right, Qt::NoModifier, "Helper", 0, 2},
        {Qt::Key_Left, Qt::NoModifier, "Helper", 0, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, "Helper", 0, 9},
        {Qt::Key_PageUp, Qt::ControlModifier, "Helper", 0, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, "Helper", 0, 1},  // would go below 0
        {Qt::Key_Left, Qt::NoModifier, "Helper", 0, 0},
        {Qt::Key_Left, Qt::NoModifier, "Helper", 0, 0},
        {Qt::Key_Down, Qt::NoModifier, "Helper", 1, 0},
        {Qt::Key_Down, Qt::NoModifier, "Helper", 2, 0},
        {Qt::Key_Up, Qt::NoModifier, "Helper", 1, 0},
        {Qt::Key_PageDown, Qt::NoModifier, "Helper", 5, 0},
        {Qt::Key_PageUp, Qt::NoModifier, "Helper", 0, 0},
        {Qt::Key_Down, Qt::AltModifier, "Fact", 0, 0},
        {Qt::Key_Down, Qt::AltModifier, "Bump", 0, 0},
        {Qt::Key_Down, Qt::AltModifier, "Bump", 0, 0},  // the last one
        {Qt::Key_Up, Qt::AltModifier, "Fact", 0, 0},
        {Qt::Key_Up, Qt::AltModifier, "Helper", 0, 0},
        {Qt::Key_Up, Qt::AltModifier, "UseAll", 0, 0},
        {Qt::Key_Up, Qt::AltModifier, "(declarations)", 0, 0},
        {Qt::Key_Up, Qt::AltModifier, "(declarations)", 0, 0},  // the first one
    };
    for (const Case& c : cases) {
      QTest::keyClick(v, c.key, c.modifiers);
      QCOMPARE(procsText(w), QString::fromLatin1(c.proc));
      QCOMPARE(v->value(), c.first);
      QCOMPARE(h->value(), c.column);
    }
    Bar(w, "HScroll")->setValue(250);
    QTest::keyClick(v, Qt::Key_PageDown, Qt::ControlModifier);  // would pass the maximum
    QCOMPARE(h->value(), 250);
    QTest::keyClick(Child<QComboBox>(w, "FileList"), Qt::Key_Escape);
    QTRY_VERIFY(b.window() == nullptr);
  }

  // A file that is not Basic text is refused with the message, and no window opens; a
  // request for a procedure of another file shows the file's declarations section.
  void refusalsAndRequests() {
    Browsing b;
    b.navigator.ShowSource(b.a.Procs[b.Proc("GetTickCount")].FileIdx, b.Proc("GetTickCount"));
    QVERIFY(b.window() == nullptr);
    QCOMPARE(b.host.messages.size(), std::size_t{1});
    QCOMPARE(b.host.messages[0].text,
             std::string("Only Basic files saved as text can be viewed as hypertext"));
    QCOMPARE(b.host.messages[0].icon, MessageIcon::Exclamation);
    b.navigator.ShowSource(b.File("OTHER.BAS"), b.Proc("UseAll"));
    HypertextWindow* w = b.window();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("OTHER.BAS - (declarations)"));
    // A source position scrolls its line to the top.
    const int32_t helper = b.Proc("Helper");
    b.navigator.ShowSource(b.File("LINKS.BAS"), helper, b.a.Procs[helper].CommentPos + 15);
    QCOMPARE(Bar(w, "VScroll")->value(), 1);
  }

  // Find shows the procedure chosen, a DLL procedure by its marked Declare; Procedure
  // details opens the shown procedure's details.
  void findAndProcedureDetails() {
    Browsing b;
    HypertextWindow* w = b.Show("UseAll");
    testing::ModalWatch watch([](QWidget* dialog) {
      auto* text = Child<QLineEdit>(dialog, "Text");
      text->setText(QStringLiteral("GetTick*"));
      testing::Click(Child<QPushButton>(dialog, "Find"));
      testing::ClickRow(Child<QListWidget>(dialog, "List"), 0);
      testing::Click(Child<QPushButton>(dialog, "ShowIt"));
    });
    Child<QAction>(w, "mViewFind")->trigger();
    QCOMPARE(watch.acted(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("GLOBALS.BAS - (declarations)"));
    QCOMPARE(w->segments().size(), std::size_t{1});
    QCOMPARE(w->segments()[0].text, std::string("GetTickCount"));

    b.Show("Fact");
    Child<QAction>(w, "mViewDetails")->trigger();
    QWidget* details = nullptr;
    for (BrowseWindow* window : b.navigator.Windows())
      if (window->objectName() == QStringLiteral("ProcData")) details = window;
    QVERIFY(details != nullptr && details->isVisible());
    QCOMPARE(details->windowTitle(), QStringLiteral("Function: Fact"));
  }

  // During a run the window is disabled and draws nothing; at its end the same procedure is
  // built again from the new tables.
  void aRunRebuildsWhatIsShown() {
    Browsing b;
    HypertextWindow* w = b.Show("Bump");
    b.navigator.RunStarted();
    QVERIFY(!w->isEnabled());
    QCOMPARE(PixelsOf(Grab(w), View(w)->rect(), Qt::black), 0);
    QCOMPARE(OpenProject(b.a, kFixture, nullptr), OpenResult::Completed);
    b.navigator.RunFinished(true);
    QVERIFY(w->isEnabled());
    QCOMPARE(w->windowTitle(), QStringLiteral("LINKS.BAS - Bump"));
    QCOMPARE(w->segments().size(), std::size_t{2});
    QVERIFY(PixelsOf(Grab(w), View(w)->rect(), Qt::black) > 0);
  }

  // Shift-JIS: a double-byte character takes two columns, so the links after one stay at
  // their words, and the text is drawn in the sources' code page.
  void aShiftJisSourceKeepsItsLinksInPlace() {
    widgets::SetSourceCodePage(932);
    const auto restore = qScopeGuard([] { widgets::SetSourceCodePage(1252); });
    Browsing b(VEXILO_FIXTURES_DIR "/shift_jis/JAPAN.MAK");
    QVERIFY(b.completed);
    int32_t click = 0;
    for (int32_t p = 1; p <= b.a.NumProcs; ++p)
      if (b.a.Procs[p].Name.rfind("cmd", 0) == 0) click = p;
    QVERIFY(click != 0);
    b.navigator.ShowSource(b.a.Procs[click].FileIdx, click);
    HypertextWindow* w = b.window();
    QCOMPARE(w->windowTitle(), QString::fromUtf8("MAINFORM.FRM - cmd\u8a08\u7b97_Click"));
    QCOMPARE(w->segments().size(), std::size_t{2});
    const LinkSegment& init = w->segments()[0];
    const LinkSegment& total = w->segments()[1];
    QCOMPARE(std::make_tuple(init.line, init.column, init.length, init.kind),
             std::make_tuple(3, 5, 6, LinkKind::PublicProc));
    // After   MsgBox "<three double-byte characters> " & Str$(
    QCOMPARE(std::make_tuple(total.line, total.column, total.length, total.kind),
             std::make_tuple(4, 29, 6, LinkKind::PublicProc));
    Point(w, total);
    QCOMPARE(Label(w, "LinkFile"), QStringLiteral("File: KEISAN.BAS"));
    // Whatever glyphs the fonts have, the links' colour is drawn at their cells only.
    const QImage image = Grab(w);
    const QColor purple = Colour(LinkKind::PublicProc);
    QVERIFY(PixelsOf(image, WordRect(w, total), purple) > 0);
    QVERIFY(PixelsOf(image, WordRect(w, 4, 1, 28), purple) == 0);
    QVERIFY(PixelsOf(image, WordRect(w, 4, 13, 6), Qt::black) > 0);  // the string's characters
  }

  // The source file is gone after the analysis: the system's error text, once.
  void anUnreadableSourceFile() {
    testing::TempProject project;
    project.Write("MOD.BAS", "Sub Caller ()\n  Target\nEnd Sub\nSub Target ()\nEnd Sub\n");
    Browsing b(project.Write("P.MAK", "MOD.BAS\n"));
    QVERIFY(b.completed);
    std::filesystem::remove(project.Path("MOD.BAS"));
    HypertextWindow* w = b.Show("Caller");
    QVERIFY(w != nullptr);
    View(w)->repaint();
    QTest::qWait(20);
    QCOMPARE(b.host.messages.size(), std::size_t{1});
    QCOMPARE(b.host.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(!b.host.messages[0].text.empty());
    QVERIFY(w->segments().empty());
  }

  // The real main window on the demo: its Hypertext button for the selected cmdTool_Click,
  // and the buttons of the procedure details, file details and variables windows.
  void theWindowsThatOpenIt() {
    testing::WindowUnderTest demo;
    demo.Start({testing::kDemoProject});
    desktop::MainWindow& main = demo.window();
    auto* procs = Child<QListView>(&main, "ProcList");
    int row = -1;
    for (int r = 0; r < testing::RowCount(procs); ++r)
      if (testing::RowText(procs, r).endsWith(QStringLiteral("\tcmdTool_Click"))) row = r;
    QVERIFY(row >= 0);
    testing::SetCurrentRow(procs, row);
    QVERIFY(Child<QPushButton>(&main, "ShowHypertext")->isEnabled());
    testing::Click(Child<QPushButton>(&main, "ShowHypertext"));
    auto* w = main.findChild<HypertextWindow*>(QStringLiteral("HyperText"));
    QVERIFY(w != nullptr && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("MAINFORM.FRM - cmdTool_Click"));
    QVERIFY(Find(w, "mnuFileNew_Click") != nullptr);

    Navigator& navigator = main.navigator();
    const Analysis& a = main.analysis();
    const auto procNamed = [&a](const char* name) { return query::ProcNamed(a, name); };
    navigator.ShowProcedure(procNamed("FindCard"));
    auto* details = main.findChild<QWidget*>(QStringLiteral("ProcData"));
    QVERIFY(details != nullptr);
    testing::Click(Child<QPushButton>(details, "ShowHypertext"));
    QCOMPARE(w->windowTitle(), QStringLiteral("ADDRBOOK.BAS - FindCard"));

    navigator.ShowFile(query::FileNamed(a, "FILEIO.BAS"));
    auto* file = main.findChild<QWidget*>(QStringLiteral("FileData"));
    QVERIFY(file != nullptr);
    testing::Click(Child<QPushButton>(file, "HyperTextButton"));
    QCOMPARE(w->windowTitle(), QStringLiteral("FILEIO.BAS - (declarations)"));

    // View declaration marks the name in its declarations section.
    navigator.ShowVariables();
    auto* variables = main.findChild<QWidget*>(QStringLiteral("IdentData"));
    QVERIFY(variables != nullptr);
    auto* list = Child<QListWidget>(variables, "IdentList");
    int maxCards = -1;
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->text().startsWith(QStringLiteral("MAX_CARDS\t"))) maxCards = r;
    QVERIFY(maxCards >= 0);
    list->setCurrentRow(maxCards);
    testing::Click(Child<QPushButton>(variables, "ShowDecl"));
    QCOMPARE(w->windowTitle(), QStringLiteral("GLOBAL.BAS - (declarations)"));
    QCOMPARE(w->segments().size(), std::size_t{1});
    QCOMPARE(w->segments()[0].text, std::string("MAX_CARDS"));
    QCOMPARE(w->segments()[0].kind, LinkKind::Marked);
    QVERIFY(widgets::ShownMessages().empty());
  }

 private:
  static QString procsText(HypertextWindow* w) {
    return Child<QComboBox>(w, "ProcList")->currentText();
  }
};

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::HypertextWindowTest)
#include "hypertext_window_test.moc"
