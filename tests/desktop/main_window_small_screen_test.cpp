// The fixed-size main window on a screen too small for it: twice the scale on a 1280 x 1024
// screen. The offscreen platform is given that screen before the application starts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "support/main_window_fixture.h"

namespace vexilo::desktop {

class MainWindowSmallScreenTest : public QObject {
  Q_OBJECT

 public:
  static QString ConfigPath() {
    return QDir::tempPath() +
           QStringLiteral("/vexilo-small-screen-%1.json").arg(QCoreApplication::applicationPid());
  }

  // Before the application exists: the platform reads its screens from this file.
  static void initMain() {
    QFile file(ConfigPath());
    if (file.open(QIODevice::WriteOnly))
      file.write(R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,
                  "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ConfigPath()));
    qputenv("QT_SCALE_FACTOR", "2");
  }

 private slots:
  void cleanupTestCase() { QFile::remove(ConfigPath()); }

  void theWindowStaysOnTheScreen() {
    testing::WindowUnderTest w;
    widgets::QueueProjectFileName(QString());
    w.Start({});
    MainWindow& window = w.window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(640, 512));
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));

    // The design keeps its size inside a scroll area that reaches all of it.
    auto* scroller = qobject_cast<QScrollArea*>(window.centralWidget());
    QVERIFY(scroller != nullptr);
    QWidget* design = scroller->widget();
    QCOMPARE(design->objectName(), QStringLiteral("Vexilo"));
    QVERIFY(design->height() > scroller->viewport()->height());
    QVERIFY(design->findChild<QListView*>(QStringLiteral("ProcList")) != nullptr);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    const QRect shown(-design->pos(), scroller->viewport()->size());
    QVERIFY(shown.contains(design->rect().bottomRight()));
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::MainWindowSmallScreenTest)
#include "main_window_small_screen_test.moc"
