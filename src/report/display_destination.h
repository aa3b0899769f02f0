// The display destination: the report collects in the report buffer and goes to display
// window n when it ends. Also the colours and caption of the three windows.
#pragma once

#include "report/display_sink.h"
#include "report/report_buffer.h"
#include "report/report_destination.h"

namespace vexilo::report {

class DisplayDestination : public Destination {
 public:
  DisplayDestination(ReportBuffer& buffer, DisplaySink& sink) : buffer_(buffer), sink_(sink) {}

  // Prepares window displayNumber and empties the report buffer.
  void Begin(int displayNumber, bool dullGray);

  void Line(std::string_view text) override { buffer_.AddLine(text); }
  void Line2(std::string_view left, std::string_view right) override {
    buffer_.AddLine2(left, right);
  }
  bool End(std::string* error) override;

 private:
  ReportBuffer& buffer_;
  DisplaySink& sink_;
  int displayNumber_ = 1;
  std::string caption_;
  uint32_t backColour_ = 0;
};

}  // namespace vexilo::report
