// Printing a report line by line: a print position moving down the page in the printer
// font, the second column at a character column, rules across the page and page breaks.
#include "dialogs/printer_output.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>

#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

constexpr double kPrinterFontPoints = 10;
constexpr double kPageMarginMm = 15;
constexpr int kTabWidth = 8;

// Tab characters inside a line advance to the next multiple of eight characters.
QString DecodeLine(std::string_view bytes) {
  const QString text = widgets::FromSourceText(bytes);
  if (!text.contains(QLatin1Char('\t'))) return text;
  QString expanded;
  for (QChar c : text) {
    if (c == QLatin1Char('\t')) {
      // The count runs from the expanded text, so earlier tabs are included: after "ab" six blanks
      // follow and the next character is the ninth; after eight characters a full eight follow.
      expanded += QString(kTabWidth - expanded.size() % kTabWidth, QLatin1Char(' '));
    } else {
      expanded += c;
    }
  }
  return expanded;
}

}  // namespace

QtPrinter::QtPrinter(EngineHost& host, QString pdfDirectory, Target target)
    : host_(host), pdfDirectory_(std::move(pdfDirectory)), target_(target) {}

QtPrinter::~QtPrinter() = default;

// The job opens with the first output call, not in the constructor. After a failure EnsureJob
// returns false, so the rest of the report is skipped until EndJob.
void QtPrinter::PrintLine(std::string_view text) {
  if (!EnsureJob()) return;
  PrintWrapped(DecodeLine(text), 0);
  NextLine();
}

void QtPrinter::PrintColumns(std::string_view left, std::string_view right, int column) {
  if (!EnsureJob()) return;
  // Columns count from 1: column 41 starts 40 average character widths from the left edge, and
  // column 1 or less starts at 0.
  double columnX = std::max(0, column - 1) * charWidth_;
  // A page too narrow for the column prints the second column under the first.
  if (columnX + charWidth_ > pageWidth_) columnX = 0;
  // When the left text wraps, `end` belongs to its last piece, so the right text can still go
  // beside that piece.
  const double end = PrintWrapped(DecodeLine(left), 0);
  // Past the column already: the second column starts at the column on the next line.
  if (end > columnX + 0.5) NextLine();
  PrintWrapped(DecodeLine(right), columnX);
  NextLine();
}

void QtPrinter::DrawRule() {
  if (!EnsureJob()) return;
  // The rule belongs to the line below it, so both go to the same page.
  EnsureRoom();
  if (failed_) return;
  QPen pen(Qt::black);
  // With 144 half points to the inch, 600 dots per inch gives about 4.2 pixels; low resolutions
  // still get at least one.
  pen.setWidthF(std::max(1.0, printer_->resolution() / 144.0));  // half a point
  painter_->setPen(pen);
  // y_ is not advanced: the rule runs along the top edge of the line printed next.
  painter_->drawLine(QPointF(0, y_), QPointF(pageWidth_, y_));
}

// May be called before the job exists: the flag is kept, and EnsureJob applies it when it opens
// the painter.
void QtPrinter::SetBold(bool on) {
  bold_ = on;
  if (painter_) ApplyFont();
}

void QtPrinter::SetItalic(bool on) {
  italic_ = on;
  if (painter_) ApplyFont();
}

void QtPrinter::NewPage() {
  if (!EnsureJob()) return;
  if (!printer_->newPage()) {
    Fail({});
    return;
  }
  y_ = 0;
}

// A report that printed nothing ends without a message or a file. One that failed has already
// shown its message in Fail, so only the reset remains.
void QtPrinter::EndJob() {
  if (!painter_ && !failed_) {
    ResetJob();
    return;
  }
  if (!failed_) {
    // end() must come first, because it finishes the output; only then does the printer state tell
    // how the job went.
    const bool ended = painter_->end() && printer_->printerState() != QPrinter::Error;
    if (!ended) {
      Fail({});
    } else if (toPdf_) {
      const QFileInfo info(pdfPath_);
      // The painter can end without an error and still leave no usable file, so success is
      // announced only for a file that exists and is not empty.
      if (!info.exists() || info.size() == 0) {
        Fail({});
      } else {
        // Copied because ResetJob clears pdfPath_, while this path outlives the job.
        lastPdfPath_ = pdfPath_;
        Message message;
        message.text = (target_ == Target::PdfFile
                            ? std::string("The report was saved as the PDF file ")
                            : std::string("No printer is set up. The report was saved as the "
                                          "PDF file ")) +
                       pdfPath_.toStdString() + ".";
        message.icon = MessageIcon::Information;
        host_.ShowMessage(message);
      }
    }
  }
  ResetJob();
}

bool QtPrinter::EnsureJob() {
  // Tested before the painter, so that a failed job is not reopened, and its message not repeated,
  // for each further line.
  if (failed_) return false;
  if (painter_) return true;
  const QPrinterInfo info =
      target_ == Target::DefaultPrinter ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
  // The info is null both when a PDF was asked for and when there is no default printer, so both
  // cases take the same path.
  toPdf_ = info.isNull();
  printer_ = toPdf_ ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                    : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printerName_ = info.printerName();
  printer_->setDocName(QStringLiteral("Vexilo report"));
  printer_->setCreator(QStringLiteral("Vexilo"));
  printer_->setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                           QPageLayout::Millimeter);
  // The file name and format must be set before the painter begins on the printer.
  if (toPdf_ && !StartPdf()) return false;

  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    Fail({});
    return false;
  }
  const QRectF page = printer_->pageRect(QPrinter::DevicePixel);
  pageWidth_ = page.width();
  pageHeight_ = page.height();
  font_ = widgets::FixedWidthFont();
  font_.setPointSizeF(kPrinterFontPoints);
  // Measured against the printer, so widths are in the same device pixels as the page size and y_.
  charWidth_ = widgets::AverageCharWidth(QFontMetricsF(font_, printer_.get()));
  ApplyFont();
  y_ = 0;
  return true;
}

// Checks that the file can be written, so that a failure names its reason.
bool QtPrinter::StartPdf() {
  pdfPath_ = NewPdfPath();
  QDir().mkpath(QFileInfo(pdfPath_).absolutePath());
  QFile probe(pdfPath_);
  // Opening for writing creates an empty file. NewPdfPath chose a name not in use, so no earlier
  // report is overwritten.
  if (!probe.open(QIODevice::WriteOnly)) {
    Fail(probe.errorString().toStdString());
    return false;
  }
  probe.close();
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(pdfPath_);
  return true;
}

// Uses the given folder, else the documents folder, else the temporary one. Names go down to the
// second, so a second report within the same second gets "-2", the next "-3".
QString QtPrinter::NewPdfPath() const {
  QString dir = pdfDirectory_;
  if (dir.isEmpty()) {
    dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::tempPath();
  }
  const QString stem = QStringLiteral("vexilo-report-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = QDir(dir).filePath(stem + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = QDir(dir).filePath(stem + QStringLiteral("-%1.pdf").arg(n));
  }
  return path;
}

void QtPrinter::ApplyFont() {
  // Works on a copy so that font_ stays plain and turning a style off restores it.
  QFont font = font_;
  font.setBold(bold_);
  font.setItalic(italic_);
  painter_->setFont(font);
}

// Returns the x position where the last piece ends and leaves y_ on that piece's line; the caller
// moves on. With room for ten characters, "hello big world" breaks at the blank after "big", and
// "world" goes on the next line at the same x.
double QtPrinter::PrintWrapped(const QString& text, double x) {
  QString rest = text;
  while (true) {
    const int fits = FittingLength(rest, pageWidth_ - x);
    if (fits >= rest.size()) {
      DrawPiece(rest, x);
      return x + QFontMetricsF(painter_->font(), printer_.get()).horizontalAdvance(rest);
    }
    // Break after the last blank that fits, else inside the word; never an empty piece.
    int cut = rest.lastIndexOf(QLatin1Char(' '), fits);
    // A prefix of blanks alone is no place to break, or an indented long word would leave an empty
    // line above it. Taking at least one character makes the text shorter each round, so the loop
    // ends even when nothing fits.
    if (cut <= 0 || rest.left(cut).trimmed().isEmpty()) cut = std::max(1, fits);
    DrawPiece(rest.left(cut), x);
    NextLine();
    rest = rest.mid(cut);
    while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    if (rest.isEmpty()) return x;
  }
}

void QtPrinter::DrawPiece(const QString& text, double x) {
  EnsureRoom();
  // EnsureRoom may have failed while starting a page, so the flag is tested after it.
  if (failed_ || text.isEmpty()) return;
  painter_->setPen(Qt::black);
  // y_ is the top of the line, but drawText expects the baseline, hence the ascent.
  painter_->drawText(QPointF(x, y_ + QFontMetricsF(painter_->font(), printer_.get()).ascent()),
                     text);
}

int QtPrinter::FittingLength(const QString& text, double width) const {
  const QFontMetricsF metrics(painter_->font(), printer_.get());
  if (metrics.horizontalAdvance(text) <= width) return static_cast<int>(text.size());
  int low = 0;
  int high = static_cast<int>(text.size());
  // `low` characters fit and `high` do not, throughout. With 12 characters of which 7 fit, the
  // tries are 6, 9, 7 and 8, and the result is 7. It is 0 when not even the first character fits.
  while (low + 1 < high) {
    const int mid = (low + high) / 2;
    if (metrics.horizontalAdvance(text.left(mid)) <= width) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low;
}

void QtPrinter::EnsureRoom() {
  if (failed_) return;
  const double lineHeight = QFontMetricsF(painter_->font(), printer_.get()).lineSpacing();
  // On a page 1000 high with lines of 60, a line at 900 stays and one at 960 goes to a new page.
  // At the top of a page nothing is gained by another break, so y_ must be above 0.
  if (y_ > 0 && y_ + lineHeight > pageHeight_) NewPage();
}

// Only moves the position. The page break waits for the next drawing, so a report that ends at the
// foot of a page adds no blank one.
void QtPrinter::NextLine() {
  if (failed_) return;
  y_ += QFontMetricsF(painter_->font(), printer_.get()).lineSpacing();
}

// Only the first failure of a job is reported. The painter ends before the PDF is removed, so the
// file is no longer being written. failed_ stays set until ResetJob.
void QtPrinter::Fail(const std::string& detail) {
  if (failed_) return;
  failed_ = true;
  if (painter_ && painter_->isActive()) painter_->end();
  // A PDF that could not be finished is not left behind looking like a report.
  if (toPdf_ && !pdfPath_.isEmpty()) QFile::remove(pdfPath_);
  Message message;
  message.text = FailureText();
  if (!detail.empty()) message.text += " (" + detail + ")";
  message.icon = MessageIcon::Exclamation;
  host_.ShowMessage(message);
}

// Reads toPdf_ and the names of the current job, so it must run before ResetJob clears them.
std::string QtPrinter::FailureText() const {
  if (toPdf_) {
    return "The report could not be saved as the PDF file " + pdfPath_.toStdString() + ".";
  }
  return "The report could not be sent to the printer " + printerName_.toStdString() + ".";
}

void QtPrinter::ResetJob() {
  // The painter goes before the printer it draws on; a QPainter must not outlive its device.
  painter_.reset();
  printer_.reset();
  failed_ = false;
  toPdf_ = false;
  pdfPath_.clear();
  printerName_.clear();
  bold_ = false;
  italic_ = false;
  y_ = 0;
}

}  // namespace vexilo::dialogs
