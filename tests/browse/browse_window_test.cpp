// The browsing-window base: its help topic for F1, its placement, and its state while a run
// rebuilds the tables, told by the navigator to every window alive.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "browse/browse_window.h"
#include "browse/navigator.h"
#include "widgets/help_key.h"

namespace vexilo::browse {
namespace {

// A window that counts what the base asks of it.
class CountingWindow : public BrowseWindow {
 public:
  explicit CountingWindow(Navigator& navigator,
                          widgets::HelpTopic helpTopic = widgets::HelpTopic::Hypertext)
      : BrowseWindow(navigator, helpTopic) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit"));
    layout->addWidget(edit);
    resize(300, 200);
  }
  QLineEdit* edit = nullptr;
  int refreshes = 0;
  std::vector<bool> finishedRuns;

 protected:
  void OnRunFinished(bool completed) override {
    finishedRuns.push_back(completed);
    BrowseWindow::OnRunFinished(completed);
  }
  void Refresh() override {
    QVERIFY(isEnabled());
    ++refreshes;
  }
};

}  // namespace

class BrowseWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void itsHelpTopicAnswersF1() {
    Navigator navigator;
    CountingWindow window(navigator, widgets::HelpTopic::Hypertext);
    QCOMPARE(window.helpTopic(), widgets::HelpTopic::Hypertext);
    QCOMPARE(widgets::HelpContextFor(window.edit), 120);
    CountingWindow contents(navigator, widgets::HelpTopic::None);
    QCOMPARE(widgets::HelpContextFor(contents.edit), 0);
  }

  // Every window alive is disabled while a run goes on and refreshed once it has ended;
  // one made during the run starts disabled.
  void aRunDisablesAndThenRefreshes() {
    Navigator navigator;
    CountingWindow before(navigator);
    before.Present();
    navigator.RunStarted();
    QVERIFY(navigator.RunActive());
    QVERIFY(!before.isEnabled());
    QVERIFY(before.InRun());
    CountingWindow during(navigator);
    QVERIFY(!during.isEnabled());
    QCOMPARE(before.refreshes, 0);

    navigator.RunFinished(false);
    QVERIFY(!navigator.RunActive());
    for (CountingWindow* window : {&before, &during}) {
      QVERIFY(window->isEnabled());
      QVERIFY(!window->InRun());
      QCOMPARE(window->refreshes, 1);
      QCOMPARE(window->finishedRuns, std::vector<bool>{false});
    }
    // A window made after the run knows nothing of it.
    CountingWindow after(navigator);
    QVERIFY(after.isEnabled());
    navigator.RunFinished(true);
    QCOMPARE(after.refreshes, 0);
    QCOMPARE(before.refreshes, 1);
  }

  // A window closed and destroyed drops out; one that outlives the navigator stays usable.
  void windowsComeAndGo() {
    auto navigator = std::make_unique<Navigator>();
    auto first = std::make_unique<CountingWindow>(*navigator);
    CountingWindow second(*navigator);
    QCOMPARE(navigator->Windows().size(), std::size_t{2});
    first.reset();
    QCOMPARE(navigator->Windows(), std::vector<BrowseWindow*>{&second});
    navigator->RunStarted();
    navigator->RunFinished(true);
    QCOMPARE(second.refreshes, 1);
    navigator.reset();
    QVERIFY(second.navigator() == nullptr);
  }

  // Presented again after being minimised, a window comes back restored and on top; it is
  // placed once, and the user's move is kept.
  void presentRestoresAndKeepsThePlace() {
    Navigator navigator;
    CountingWindow window(navigator);
    window.Present();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(screen.contains(window.frameGeometry()));
    window.Place(screen.left() + 10, screen.top() + 20);
    const QPoint placed = window.pos();
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    window.Present();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QCOMPARE(window.pos(), placed);
  }
};

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::BrowseWindowTest)
#include "browse_window_test.moc"
