// The main window's run on several threads: the same lists and counters as on one, and the
// Stop button ending the run in either phase while workers read ahead.
#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "desktop/progress_gauge.h"
#include "support/main_window_fixture.h"
#include "support/widget_test.h"

namespace vexilo::desktop {
namespace {

const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

QStringList Rows(MainWindow& window, const char* list) {
  return testing::Rows(testing::Child<QAbstractItemView>(&window, list));
}

QString Text(MainWindow& window, const char* label) {
  return testing::Child<QLabel>(&window, label)->text();
}

}  // namespace

class MainWindowParallelTest : public QObject {
  Q_OBJECT

 private slots:
  void severalThreadsShowWhatOneShows() {
    testing::WindowUnderTest one, four;
    one.window().analysis().Jobs = 1;
    four.window().analysis().Jobs = 4;
    one.Start({kDemo});
    four.Start({kDemo});
    QVERIFY(four.window().analysis().AnalysisCompleted);
    QCOMPARE(Rows(four.window(), "FileList"), Rows(one.window(), "FileList"));
    QCOMPARE(Rows(four.window(), "ProcList"), Rows(one.window(), "ProcList"));
    for (const char* counter : {"SourceLines", "SourceSize", "AllFiles", "TextFiles", "Procedures",
                                "GlobalProcedures", "SourceFiles", "BinaryFiles", "PhaseNr"})
      QCOMPARE(Text(four.window(), counter), Text(one.window(), counter));
  }

  // Pressed when the first file's kind is shown: the run ends after that file is merged.
  void stopInPhaseOne() {
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    window.analysis().Jobs = 4;
    auto* stop = testing::Child<QPushButton>(&window, "StopButton");
    QObject::connect(testing::Child<QListWidget>(&window, "FileList")->model(),
                     &QAbstractItemModel::dataChanged, stop, [stop] {
                       if (stop->isVisible()) stop->click();
                     });
    w.Start({kDemo});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("User Break"));
    QCOMPARE(window.analysis().AnalysisPhase, 0);
    QVERIFY(!window.analysis().AnalysisCompleted);
    QVERIFY(!stop->isVisible());
  }

  // Pressed as the procedure list fills: phase 2 applies no file.
  void stopInPhaseTwo() {
    testing::WindowUnderTest w;
    MainWindow& window = w.window();
    window.analysis().Jobs = 4;
    auto* stop = testing::Child<QPushButton>(&window, "StopButton");
    auto* procs = testing::Child<QListView>(&window, "ProcList");
    QObject::connect(procs->model(), &QAbstractItemModel::modelReset, stop, [stop, procs] {
      if (stop->isVisible() && testing::RowCount(procs) > 0) stop->click();
    });
    w.Start({kDemo});
    QCOMPARE(testing::Child<ProgressGauge>(&window, "Gauge")->statusText(),
             QStringLiteral("User Break"));
    const Analysis& a = window.analysis();
    QCOMPARE(a.AnalysisPhase, 1);
    for (int32_t p = 1; p <= a.NumProcs; ++p) QCOMPARE(a.Procs[p].Calls.Count(), 0);
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowParallelTest)
#include "main_window_parallel_test.moc"
