// Printed reports through the real output engine into PDF files, read back with pdftotext:
// the second column at character column 45, headings, wrapping, page breaks, failures.
#include "dialogs/printer_output.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/host_files.h"
#include "report/report_output.h"
#include "support/recording_host.h"

namespace vexilo::dialogs {
namespace {

class NoDisplay : public report::DisplaySink {
 public:
  void Show(int, const std::string&, uint32_t, const std::string&) override {}
};

// The engine with its printer destination on a QtPrinter writing PDF files into dir.
struct Engine {
  explicit Engine(const QString& dir)
      : printer(host, dir, QtPrinter::Target::PdfFile),
        output(host, files, display, printer, launcher) {
    output.SetDestination(report::OutputDestination::Printer);
  }

  testing::RecordingHost host;
  platform::HostFiles files{platform::HostEnvironment{}};
  NoDisplay display;
  QtPrinter printer;
  platform::ProgramLauncher launcher{""};
  report::ReportOutput output;
};

struct Word {
  QString text;
  double xMin, yMin, xMax;
  int page;
};

// The words of a PDF with their boxes (pdftotext -bbox), in reading order.
struct PdfText {
  QList<Word> words;
  double pageWidth = 0;
  int pages = 0;

  const Word* Find(const QString& text) const {
    for (const Word& word : words) {
      if (word.text == text) return &word;
    }
    return nullptr;
  }
};

PdfText ReadBack(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished(30000);
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  PdfText result;
  static const QRegularExpression kAny(QString::fromLatin1(
      R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
      R"re(yMax="[\d.]+">([^<]*)</word>)re"));
  for (auto it = kAny.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      result.pageWidth = m.captured(1).toDouble();
      ++result.pages;
    } else {
      result.words.append({m.captured(5), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble(), result.pages});
    }
  }
  return result;
}

QString FontsOf(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdffonts"), {pdf});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePdfTools() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

}  // namespace

class PrinterOutputTest : public QObject {
  Q_OBJECT

 private slots:
  void reportPrintedToPdf();
  void longLinesWrapAndPagesOverflow();
  void unwritablePdfGivesAMessage();
};

void PrinterOutputTest::reportPrintedToPdf() {
  QTemporaryDir dir;
  Engine engine(dir.path());
  report::ReportOutput& out = engine.output;
  out.BeginReport();
  out.OutHeading("Procedures", "DEMO.MAK");
  out.OutLine2("short", "right1");
  out.OutLine2("a_left_column_that_runs_well_past_the_second_column", "right2");
  out.OutBoldLine("boldline");
  out.SetItalic(true);
  out.OutLine("italicline");
  out.SetItalic(false);
  out.OutPageBreak();
  out.OutLine("Caf\xE9 secondpage");
  out.EndReport();

  const QString pdf = engine.printer.lastPdfPath();
  QVERIFY(!pdf.isEmpty());
  QCOMPARE(QFileInfo(pdf).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  QVERIFY(QFileInfo(pdf).size() > 0);
  QCOMPARE(engine.host.messages.size(), size_t{1});
  QCOMPARE(engine.host.messages[0].icon, MessageIcon::Information);
  QCOMPARE(QString::fromStdString(engine.host.messages[0].text),
           "The report was saved as the PDF file " + pdf + ".");

  if (!HavePdfTools()) QSKIP("pdftotext is not installed");
  const PdfText text = ReadBack(pdf);
  QCOMPARE(text.pages, 2);
  for (const char* word :
       {"Vexilo", "2.1.05", "Procedures", "DEMO.MAK", "boldline", "italicline"}) {
    QVERIFY2(text.Find(QString::fromLatin1(word)) != nullptr, word);
    QCOMPARE(text.Find(QString::fromLatin1(word))->page, 1);
  }
  QVERIFY(text.Find(QStringLiteral("Café")) != nullptr);
  QCOMPARE(text.Find(QStringLiteral("secondpage"))->page, 2);

  // The second column starts at column 45: 44 character widths right of the first.
  const Word* left = text.Find(QStringLiteral("short"));
  const Word* right1 = text.Find(QStringLiteral("right1"));
  const Word* right2 = text.Find(QStringLiteral("right2"));
  const Word* longLeft =
      text.Find(QStringLiteral("a_left_column_that_runs_well_past_the_second_column"));
  QVERIFY(left && right1 && right2 && longLeft);
  const double charWidth = (left->xMax - left->xMin) / 5;
  QVERIFY2(qAbs(right1->xMin - left->xMin - 44 * charWidth) < 1.0,
           qPrintable(QString::number(right1->xMin - left->xMin)));
  QVERIFY(qAbs(right1->yMin - left->yMin) < 0.5);
  QVERIFY(qAbs(right2->xMin - right1->xMin) < 0.5);
  // A first column past the second one pushes it to the next line.
  QVERIFY(right2->yMin > longLeft->yMin + 1);
  // The heading's subtitle is a second column too.
  QVERIFY(qAbs(text.Find(QStringLiteral("DEMO.MAK"))->xMin - right1->xMin) < 0.5);

  const QString fonts = FontsOf(pdf);
  QVERIFY2(fonts.contains(QStringLiteral("Bold")), qPrintable(fonts));
  QVERIFY2(fonts.contains(QStringLiteral("Oblique")) || fonts.contains(QStringLiteral("Italic")),
           qPrintable(fonts));
}

void PrinterOutputTest::longLinesWrapAndPagesOverflow() {
  QTemporaryDir dir;
  Engine engine(dir.path());
  report::ReportOutput& out = engine.output;
  out.BeginReport();
  QString longLine;
  for (int i = 1; i <= 60; ++i) longLine += QStringLiteral("w%1 ").arg(i, 3, 10, QLatin1Char('0'));
  out.OutLine(longLine.toStdString());
  for (int i = 1; i <= 150; ++i) out.OutLine(QStringLiteral("line%1").arg(i).toStdString());
  out.EndReport();

  if (!HavePdfTools()) QSKIP("pdftotext is not installed");
  const PdfText text = ReadBack(engine.printer.lastPdfPath());
  // Every word of the long line, in order, on more than one line, inside the page.
  double lastY = 0;
  int lines = 0;
  for (int i = 1; i <= 60; ++i) {
    const Word* word = text.Find(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    QVERIFY(word != nullptr);
    QVERIFY(word->xMax < text.pageWidth);
    if (word->yMin > lastY + 0.5) ++lines;
    lastY = word->yMin;
  }
  QVERIFY(lines > 1);
  // 150 short lines need more than one page; none is lost and they stay in order.
  QVERIFY(text.pages > 1);
  int previousPage = 1;
  double previousY = 0;
  for (int i = 1; i <= 150; ++i) {
    const Word* word = text.Find(QStringLiteral("line%1").arg(i));
    QVERIFY2(word != nullptr, qPrintable(QString::number(i)));
    QVERIFY(word->page > previousPage || word->yMin > previousY);
    previousPage = word->page;
    previousY = word->yMin;
  }
}

void PrinterOutputTest::unwritablePdfGivesAMessage() {
  QTemporaryDir dir;
  // A directory path through a regular file cannot be created, whoever runs the test.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Engine engine(dir.filePath(QStringLiteral("file/reports")));
  engine.output.BeginReport();
  engine.output.OutLine("one");
  engine.output.OutHeading("two", "three");
  engine.output.EndReport();

  QVERIFY(engine.printer.lastPdfPath().isEmpty());
  QCOMPARE(engine.host.messages.size(), size_t{1});
  QCOMPARE(engine.host.messages[0].icon, MessageIcon::Exclamation);
  const QString message = QString::fromStdString(engine.host.messages[0].text);
  QVERIFY2(message.startsWith("The report could not be saved as the PDF file " +
                              dir.filePath(QStringLiteral("file/reports/vexilo-report-"))),
           qPrintable(message));

  // The next job starts afresh and fails the same way, with one message again.
  engine.output.BeginReport();
  engine.output.EndReport();
  QCOMPARE(engine.host.messages.size(), size_t{2});
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::PrinterOutputTest)
#include "printer_output_test.moc"
