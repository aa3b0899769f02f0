// The printer destination: report lines handed to the desktop's printer, headings in bold
// under a rule across the page.
#pragma once

#include "report/printer_sink.h"
#include "report/report_destination.h"

namespace vexilo::report {

class PrinterDestination : public Destination {
 public:
  explicit PrinterDestination(PrinterSink& printer) : printer_(printer) {}

  void Line(std::string_view text) override { printer_.PrintLine(text); }
  void Line2(std::string_view left, std::string_view right) override {
    printer_.PrintColumns(left, right, kPrinterSecondColumn);
  }
  void Heading(std::string_view title, std::string_view subtitle) override;
  void BoldLine(std::string_view text) override;
  void SetBold(bool on) override { printer_.SetBold(on); }
  void SetItalic(bool on) override { printer_.SetItalic(on); }
  void PageBreak() override { printer_.NewPage(); }
  bool End(std::string* error) override;

 private:
  PrinterSink& printer_;
};

}  // namespace vexilo::report
