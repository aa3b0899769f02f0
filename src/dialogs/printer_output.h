// Printed reports: the default printer through QPrinter, or a PDF file when no printer is set
// up. Lines wrap at the right margin and pages break at the bottom; a failure is always told.
#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

#include "engine/host.h"
#include "report/printer_sink.h"

class QPainter;
class QPrinter;

namespace vexilo::dialogs {

class QtPrinter : public report::PrinterSink {
 public:
  enum class Target {
    DefaultPrinter,  // the default printer; a PDF file when there is none
    PdfFile,         // always a PDF file
  };

  // pdfDirectory: where PDF files go; empty means the user's documents folder, or the
  // temporary directory when there is none. Messages go to host.
  explicit QtPrinter(EngineHost& host, QString pdfDirectory = {},
                     Target target = Target::DefaultPrinter);
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  void PrintLine(std::string_view text) override;
  void PrintColumns(std::string_view left, std::string_view right, int column) override;
  void DrawRule() override;
  void SetBold(bool on) override;
  void SetItalic(bool on) override;
  void NewPage() override;
  // Ends the job; a PDF file's path is shown, a failure is reported.
  void EndJob() override;

  // The PDF file of the last job that went to one; empty when none did.
  const QString& lastPdfPath() const { return lastPdfPath_; }

 private:
  // Starts the job on the first line; false when it could not start or has failed.
  bool EnsureJob();
  bool StartPdf();
  QString NewPdfPath() const;
  void ApplyFont();
  // Prints text from x, wrapping at the right margin onto lines starting at x; returns the x
  // where the text ends. Leaves the print position on the last line.
  double PrintWrapped(const QString& text, double x);
  void DrawPiece(const QString& text, double x);
  int FittingLength(const QString& text, double width) const;
  // A new page when a line of the current font does not fit below the print position.
  void EnsureRoom();
  void NextLine();
  void Fail(const std::string& detail);
  std::string FailureText() const;
  void ResetJob();

  EngineHost& host_;
  QString pdfDirectory_;
  Target target_;

  // Declared before the painter, which must end first.
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  bool failed_ = false;  // the job broke: its remaining lines are dropped, EndJob is quiet
  bool toPdf_ = false;
  QString pdfPath_;
  QString printerName_;
  QString lastPdfPath_;

  bool bold_ = false;
  bool italic_ = false;
  QFont font_;
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  double charWidth_ = 0;  // average character width of the plain printer font
  double y_ = 0;          // top of the current line
};

}  // namespace vexilo::dialogs
