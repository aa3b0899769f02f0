// A report writer that collects what a text file destination would get: the banner, lines
// ended by CR LF, two columns joined by a TAB, headings as a rule of 60 hyphens. Golden
// report tests compare its text byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "report/report_writer.h"

namespace vexilo::testing {

class TextReportWriter : public report::ReportWriter {
 public:
  void BeginReport() override {
    ++begun;
    OutLine(report::kBanner);
    OutLine("");
  }
  void OutLine(std::string_view line) override {
    text.append(line);
    text += "\r\n";
  }
  void OutLine2(std::string_view left, std::string_view right) override {
    text.append(left);
    text += '\t';
    text.append(right);
    text += "\r\n";
  }
  void OutHeading(std::string_view title, std::string_view subtitle) override {
    OutLine(std::string(60, '-'));
    OutLine2(title, subtitle);
    OutLine("");
  }
  void OutBoldLine(std::string_view line) override { OutLine(line); }
  void SetBold(bool) override {}
  void SetItalic(bool) override {}
  void SetFont(int) override {}
  void OutPageBreak() override {}
  void EndReport() override { ++ended; }
  bool IsRTFOutput() const override { return rtf; }

  std::string text;
  int begun = 0;
  int ended = 0;
  bool rtf = false;
};

}  // namespace vexilo::testing
