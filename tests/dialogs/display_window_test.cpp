// The display windows behind the real output engine: captions and colours per display
// number, the report text, Esc hiding a window that the next report reuses, the frame in the
// screen's corner, a minimised window restored by a report, the overflow.
#include "dialogs/display_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

#include "platform/host_files.h"
#include "report/report_output.h"
#include "support/recording_host.h"
#include "support/widget_test.h"
#include "widgets/design_units.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

// The engine with its display destination on real windows.
struct Engine {
  // The arguments are members of this struct, so output must stay declared last: it is then built
  // after everything it is given and destroyed before it.
  Engine() : output(host, files, windows, printer, launcher) {}

  // Sends one complete report. The display number is set first, since it decides which window
  // receives the lines; a window that does not exist yet is created on the way.
  void Report(int displayNumber, const std::vector<std::string>& lines) {
    output.SetDisplayNumber(displayNumber);
    output.BeginReport();
    for (const std::string& line : lines) output.OutLine(line);
    output.EndReport();
  }

  testing::RecordingHost host;
  // No report here goes to a file, so a default environment is enough.
  platform::HostFiles files{platform::HostEnvironment{}};
  DisplayWindows windows;
  report::NullPrinterSink printer;
  platform::ProgramLauncher launcher{""};
  report::ReportOutput output;
};

}  // namespace

// Most tests send a report through a fresh Engine and then look at the window the engine opened
// for that display number; windows do not carry over between tests. The corner calculation is
// tested on plain rectangles instead, so that frames and screens can be chosen freely, and the
// margins on a window without an engine.
class DisplayWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void captionAndColourPerNumber_data();
  void captionAndColourPerNumber();
  void showsTheReportText();
  void escHidesAndTheNextReportReusesTheWindow();
  void everyNewWindowAtTheBottomRight();
  void theFrameTouchesTheCorner_data();
  void theFrameTouchesTheCorner();
  void aReportRestoresAMinimisedWindow();
  void textKeepsEqualMargins();
  void overlongReportEndsTruncated();
};

// The columns must keep the order of the values in each row, and their types must match the QFETCH
// calls. With grey on, the three numbers differ only in their caption.
void DisplayWindowTest::captionAndColourPerNumber_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("dullGray");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("1") << 1 << false << "Display #1" << QColor(0x43, 0xB6, 0x63);
  QTest::newRow("2") << 2 << false << "Display #2" << QColor(0xFF, 0x80, 0xFF);
  QTest::newRow("3") << 3 << false << "Display #3" << QColor(0x80, 0x80, 0xFF);
  QTest::newRow("1 grey") << 1 << true << "Display #1" << QColor(0xC0, 0xC0, 0xC0);
  QTest::newRow("2 grey") << 2 << true << "Display #2" << QColor(0xC0, 0xC0, 0xC0);
  QTest::newRow("3 grey") << 3 << true << "Display #3" << QColor(0xC0, 0xC0, 0xC0);
}

void DisplayWindowTest::captionAndColourPerNumber() {
  QFETCH(int, number);
  QFETCH(bool, dullGray);
  QFETCH(QString, caption);
  QFETCH(QColor, colour);
  Engine engine;
  // Set before the first report, so the window already opens in the right colour.
  engine.output.SetDullGray(dullGray);
  engine.Report(number, {"line"});

  DisplayWindow* window = engine.windows.Existing(number);
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QCOMPARE(window->windowTitle(), caption);
  QCOMPARE(window->palette().color(QPalette::Window), colour);
  // Only the window of that number exists.
  for (int other = 1; other <= 3; ++other) {
    // Existing() gives null for a number not used so far and creates nothing, so asking does not
    // spoil the check.
    if (other != number) QVERIFY(engine.windows.Existing(other) == nullptr);
  }
  QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
}

void DisplayWindowTest::showsTheReportText() {
  Engine engine;
  engine.output.SetDisplayNumber(2);
  engine.output.BeginReport();
  // The bytes are Windows-1252: E9 is e with acute accent, 93 and 94 are the curly quotes. The
  // window must show them as the matching Unicode characters.
  engine.output.OutLine("Caf\xE9 \x93quoted\x94");
  engine.output.OutLine2("left", "right");
  engine.output.EndReport();

  DisplayWindow* window = engine.windows.Existing(2);
  QVERIFY(window != nullptr);
  QCOMPARE(window->objectName(), QStringLiteral("DisplayForms2"));
  auto* text = testing::Child<QPlainTextEdit>(window, "Text");
  // The engine puts the program's name and an empty line before the report, and OutLine2 joins its
  // two parts with a tab.
  QCOMPARE(text->toPlainText(), QString::fromUtf8("Vexilo 2.1.05\n\nCafé “quoted”\nleft\tright\n"));
  QVERIFY(text->isReadOnly());
  QVERIFY(QFontInfo(text->font()).fixedPitch());
  // One tab stop at 180 dialog units: 45 average character widths.
  const double charWidth = QFontMetricsF(text->font()).horizontalAdvance(QLatin1Char('x'));
  // A horizontal dialog unit is a quarter of the average character width, so 180 / 4 = 45. In a
  // fixed pitch font the width of x is that average; half a pixel is left for rounding.
  QVERIFY(qAbs(text->tabStopDistance() - 45 * charWidth) < 0.5);
}

void DisplayWindowTest::escHidesAndTheNextReportReusesTheWindow() {
  Engine engine;
  engine.Report(3, {"first"});
  DisplayWindow* window = engine.windows.Existing(3);
  QVERIFY(window != nullptr && window->isVisible());

  // The key goes to the text box, which has the focus in use, so this also checks that the box
  // does not swallow Esc.
  QTest::keyClick(window->textBox(), Qt::Key_Escape);
  QVERIFY(!window->isVisible());
  QVERIFY(window->textBox()->toPlainText().contains(QStringLiteral("first")));

  engine.Report(3, {"second"});
  // The same pointer shows that Esc only hid the window. Its text is replaced by the new report,
  // not added to.
  QCOMPARE(engine.windows.Existing(3), window);
  QVERIFY(window->isVisible());
  QVERIFY(!window->textBox()->toPlainText().contains(QStringLiteral("first")));
  QVERIFY(window->textBox()->toPlainText().contains(QStringLiteral("second")));

  // Another display number is an independent window; the first keeps its report.
  engine.Report(1, {"other"});
  QVERIFY(engine.windows.Existing(1) != window);
  QVERIFY(window->textBox()->toPlainText().contains(QStringLiteral("second")));
}

void DisplayWindowTest::everyNewWindowAtTheBottomRight() {
  Engine engine;
  for (int number = 1; number <= 3; ++number) {
    engine.Report(number, {"x"});
    DisplayWindow* window = engine.windows.Existing(number);
    const QRect area = window->screen()->availableGeometry();
    // Each window is placed by its outer frame, so all three lie on the same corner, one over
    // another, with no offset between them.
    QCOMPARE(window->frameGeometry().bottomRight(), area.bottomRight());
  }
  // A window moved away and reused stays where the user put it.
  DisplayWindow* first = engine.windows.Existing(1);
  first->move(10, 20);
  engine.Report(1, {"y"});
  QCOMPARE(first->pos(), QPoint(10, 20));
}

void DisplayWindowTest::theFrameTouchesTheCorner_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QMargins>("frame");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QPoint>("framePosition");
  // The design's 626 x 259 window with a title bar and thin borders at 1280 x 1024.
  QTest::newRow("framed") << QRect(0, 0, 1280, 1024) << QMargins(4, 24, 4, 4) << QSize(626, 259)
                          << QPoint(646, 737);
  // Without a frame the place is the area less the window: 1280 - 626 = 654 and 1024 - 259 = 765.
  QTest::newRow("no frame") << QRect(0, 0, 1280, 1024) << QMargins() << QSize(626, 259)
                            << QPoint(654, 765);
  // The area starts at y 32 and ends at 32 + 992 = 1024. The frame makes the window 628 x 290,
  // which gives 652 and 734.
  QTest::newRow("panel on top") << QRect(0, 32, 1280, 992) << QMargins(1, 30, 1, 1)
                                << QSize(626, 259) << QPoint(652, 734);
  // The area's own left edge counts: 1280 + 800 - 634 = 1446, and 600 - 287 = 313.
  QTest::newRow("second screen") << QRect(1280, 0, 800, 600) << QMargins(4, 24, 4, 4)
                                 << QSize(626, 259) << QPoint(1446, 313);
  // Larger than the area: the title bar stays on it.
  QTest::newRow("too large") << QRect(0, 0, 640, 480) << QMargins(4, 24, 4, 4) << QSize(700, 500)
                             << QPoint(0, 0);
}

void DisplayWindowTest::theFrameTouchesTheCorner() {
  QFETCH(QRect, available);
  QFETCH(QMargins, frame);
  QFETCH(QSize, size);
  QFETCH(QPoint, framePosition);
  const QPoint at = widgets::BottomRightFramePosition(available, frame, size);
  QCOMPARE(at, framePosition);
  const QRect outer(at, size.grownBy(frame));
  // The row that is too large is left out: 700 + 8 = 708 is wider than 640, so its corner cannot
  // meet the area's and its place is held at the top left.
  if (outer.width() <= available.width() && outer.height() <= available.height())
    QCOMPARE(outer.bottomRight(), available.bottomRight());
}

void DisplayWindowTest::aReportRestoresAMinimisedWindow() {
  Engine engine;
  engine.Report(2, {"first"});
  DisplayWindow* window = engine.windows.Existing(2);
  window->showMinimized();
  // The window system may minimise with a delay. Without waiting, the second report could find a
  // window that is not minimised yet and the test would prove nothing.
  QTRY_VERIFY(window->isMinimized());
  engine.Report(2, {"second"});
  QVERIFY(!window->isMinimized());
  QVERIFY(window->isVisible());
  QTRY_COMPARE(QApplication::activeWindow(), window);
  QVERIFY(window->textBox()->toPlainText().contains(QStringLiteral("second")));
}

void DisplayWindowTest::textKeepsEqualMargins() {
  DisplayWindow window;
  window.resize(400, 300);
  window.show();
  // 105 twips, grown with the font as the window is.
  const int margin = widgets::TwipsToPixels(&window, 105);
  // 105 twips are 7 pixels at 96 dpi; a larger font may only widen the margin. With 7, the text
  // box in a 400 x 300 window is 386 x 286.
  QVERIFY(margin >= 7);
  QCOMPARE(window.textBox()->geometry(), QRect(margin, margin, 400 - 2 * margin, 300 - 2 * margin));
  // Smaller than the margins: no negative size.
  window.resize(10, 10);
  // With a margin of 7, 10 - 14 would be -4; the size must stop at zero.
  QCOMPARE(window.textBox()->geometry().size(), QSize(0, 0));
}

void DisplayWindowTest::overlongReportEndsTruncated() {
  Engine engine;
  const std::string line(100, 'x');
  // 400 lines of 100 characters are well past the limit, so the report is cut before its end.
  engine.Report(1, std::vector<std::string>(400, line));

  // Collection stops after the line that passes 32000 characters counted with CR LF.
  std::string collected = "Vexilo 2.1.05\r\n\r\n";
  QString expected = QStringLiteral("Vexilo 2.1.05\n\n");
  while (collected.size() <= 32000) {
    collected += line + "\r\n";
    expected += QString::fromStdString(line) + "\n";
  }
  expected += QStringLiteral("<truncated>\n");
  QCOMPARE(engine.windows.Existing(1)->textBox()->toPlainText(), expected);
  // One message for the whole report, although many more lines arrive after the limit is passed.
  QCOMPARE(engine.host.messages.size(), size_t{1});
  QCOMPARE(engine.host.messages[0].text,
           std::string("Sorry, out of string space! Output truncated. Use the 'File...' "
                       "option with a text file for large reports!"));
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::DisplayWindowTest)
#include "display_window_test.moc"
