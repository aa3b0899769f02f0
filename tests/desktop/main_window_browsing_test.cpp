// The browsing windows as the main window opens them on the demo project: its View menu and
// buttons, a window opened while a run goes on, and a new project closing them.
#include <QAction>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>

#include "support/main_window_fixture.h"
#include "support/widget_test.h"

namespace vexilo {
namespace {

using desktop::MainWindow;

const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

QListWidget* List(QWidget* parent, const char* name) {
  return testing::Child<QListWidget>(parent, QString::fromLatin1(name));
}

QListView* ProcList(QWidget* parent) {
  return testing::Child<QListView>(parent, "ProcList");
}

// Selects the line of a list whose first column (after any blanks) is `text`.
bool SelectLine(QAbstractItemView* list, const QString& text) {
  for (int row = 0; row < testing::RowCount(list); ++row) {
    const QStringList columns = testing::RowText(list, row).split('\t');
    for (const QString& column : columns) {
      if (column.trimmed() != text) continue;
      testing::SetCurrentRow(list, row);
      return true;
    }
  }
  return false;
}

void TriggerViewEntry(MainWindow& w, const char* name) {
  emit testing::Child<QMenu>(&w, QStringLiteral("mView"))->aboutToShow();
  QAction* action = testing::Child<QAction>(&w, QString::fromLatin1(name));
  QVERIFY2(action->isEnabled(), name);
  action->trigger();
}

// Calls `onChange` whenever the watched widget is enabled or disabled.
class EnabledWatch : public QObject {
 public:
  EnabledWatch(QWidget* watched, std::function<void()> onChange)
      : QObject(watched), onChange_(std::move(onChange)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) onChange_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onChange_;
};

QWidget* Window(MainWindow& w, const char* name) {
  return w.findChild<QWidget*>(QString::fromLatin1(name));
}

}  // namespace

class MainWindowBrowsingTest : public QObject {
  Q_OBJECT

 private slots:
  // The View menu's three entries on the selection, as a user reaches them.
  void theViewMenuOpensTheDetailsOfTheSelection() {
    testing::WindowUnderTest demo;
    demo.Start({kDemo});
    MainWindow& w = demo.window();
    QVERIFY(SelectLine(List(&w, "FileList"), QStringLiteral("ABOUT.FRM")));
    TriggerViewEntry(w, "mViewFile");
    QWidget* file = Window(w, "FileData");
    QVERIFY(file != nullptr && file->isVisible());
    QCOMPARE(file->windowTitle(), QStringLiteral("Form: frmAbout"));

    QVERIFY(SelectLine(ProcList(&w), QStringLiteral("cmdTool_Click")));
    TriggerViewEntry(w, "mViewProcedure");
    QWidget* proc = Window(w, "ProcData");
    QVERIFY(proc != nullptr && proc->isVisible());
    QCOMPARE(proc->windowTitle(), QStringLiteral("Event: cmdTool_Click"));

    TriggerViewEntry(w, "mViewIdents");
    QWidget* idents = Window(w, "IdentData");
    QVERIFY(idents != nullptr && idents->isVisible());
    QCOMPARE(idents->windowTitle(), QStringLiteral("Variables and constants"));

    // The buttons reach the same windows.
    QVERIFY(SelectLine(List(&w, "FileList"), QStringLiteral("ADDRBOOK.BAS")));
    testing::Child<QPushButton>(&w, QStringLiteral("ShowFileDet"))->click();
    QCOMPARE(Window(w, "FileData"), file);
    QCOMPARE(file->windowTitle(), QStringLiteral("Module: ADDRBOOK.BAS"));
    QVERIFY(widgets::ShownMessages().empty());
  }

  // The outline windows and the hypertext view from the View menu, as a user reaches them.
  void theViewMenuOpensTheTreesAndTheSource() {
    testing::WindowUnderTest demo;
    demo.Start({kDemo});
    MainWindow& w = demo.window();
    const auto trees = [&w] {
      QStringList captions;
      for (QWidget* window : w.findChildren<QWidget*>(QStringLiteral("OLTree")))
        if (window->isVisible()) captions << window->windowTitle();
      captions.sort();
      return captions;
    };
    TriggerViewEntry(w, "mViewFileTree");
    QCOMPARE(trees(), QStringList{QStringLiteral("File Call Tree")});
    TriggerViewEntry(w, "mViewProcTree0");
    QCOMPARE(trees(), (QStringList{QStringLiteral("File Call Tree"),
                                   QStringLiteral("Procedure Call Tree")}));

    QVERIFY(SelectLine(ProcList(&w), QStringLiteral("cmdTool_Click")));
    TriggerViewEntry(w, "mViewHypertext");
    QWidget* source = Window(w, "HyperText");
    QVERIFY(source != nullptr && source->isVisible());
    QCOMPARE(source->windowTitle(), QStringLiteral("MAINFORM.FRM - cmdTool_Click"));
    QVERIFY(widgets::ShownMessages().empty());
  }

  // A window opened after phase 1 shows what needs phase 2 as not analysed, disabled, and
  // is filled when the run ends; the next project closes it.
  void aWindowOpenedDuringARunIsFilledWhenItEnds() {
    testing::WindowUnderTest demo;
    MainWindow& w = demo.window();
    demo.Start({}, false);
    QPointer<QWidget> file;
    bool opened = false;  // once: the next run must not open another
    QString duringRun;
    bool enabledDuringRun = true;
    // The procedure buttons are enabled when phase 1 has ended.
    new EnabledWatch(testing::Child<QPushButton>(&w, QStringLiteral("ShowProcDet")), [&] {
      if (opened || w.analysis().AnalysisPhase != 1) return;
      opened = true;
      w.navigator().ShowFile(w.analysis().FindFile(w.analysis().Files[1].Path));
      file = Window(w, "FileData");
      if (!file) return;
      enabledDuringRun = file->isEnabled();
      duringRun = List(file, "CalledByList")->item(0)->text();
    });
    QCOMPARE(w.OpenProjectFile(kDemo), OpenResult::Completed);
    QVERIFY(file);
    QCOMPARE(duringRun, QStringLiteral("Not analyzed yet"));
    QVERIFY(!enabledDuringRun);
    QVERIFY(file->isEnabled());
    QVERIFY(List(file, "CalledByList")->item(0)->text() != QStringLiteral("Not analyzed yet"));

    w.navigator().ShowProcedure(1);
    QPointer<QWidget> proc = Window(w, "ProcData");
    QVERIFY(proc);
    QCOMPARE(w.OpenProjectFile(kDemo), OpenResult::Completed);
    QTest::qWait(0);  // closed windows are deleted from the event loop
    QVERIFY(!file || !file->isVisible());
    QVERIFY(!proc || !proc->isVisible());
  }
};

}  // namespace vexilo

QTEST_MAIN(vexilo::MainWindowBrowsingTest)
#include "main_window_browsing_test.moc"
