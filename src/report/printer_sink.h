// The printer as the output engine sees it; the desktop provides it (the default printer, or
// a PDF file without one). A print job begins with its first line.
#pragma once

#include <string_view>

namespace vexilo::report {

// The print column of the second column of a two-column line, in character widths of the
// printer font.
inline constexpr int kPrinterSecondColumn = 45;

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;

  virtual void PrintLine(std::string_view text) = 0;
  // left, a tab to print column `column`, right, as one line.
  virtual void PrintColumns(std::string_view left, std::string_view right, int column) = 0;
  // A horizontal line across the page at the print position, which then goes back to the
  // left margin.
  virtual void DrawRule() = 0;
  virtual void SetBold(bool on) = 0;
  virtual void SetItalic(bool on) = 0;
  virtual void NewPage() = 0;
  // Ends the print job, sending it to the printer.
  virtual void EndJob() = 0;
};

// A printer for programs without one (the console): every call does nothing.
class NullPrinterSink : public PrinterSink {
 public:
  void PrintLine(std::string_view) override {}
  void PrintColumns(std::string_view, std::string_view, int) override {}
  void DrawRule() override {}
  void SetBold(bool) override {}
  void SetItalic(bool) override {}
  void NewPage() override {}
  void EndJob() override {}
};

}  // namespace vexilo::report
