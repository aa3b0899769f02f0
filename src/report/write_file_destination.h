// The Write file destination: the report collects in the report buffer as for a display
// window, and the Write document replaces the file when the report ends.
#pragma once

#include "platform/host_files.h"
#include "report/report_buffer.h"
#include "report/report_destination.h"

namespace vexilo::report {

class WriteFileDestination : public Destination {
 public:
  WriteFileDestination(ReportBuffer& buffer, const platform::HostFiles& files)
      : buffer_(buffer), files_(files) {}

  // Empties the report buffer; the document goes to path at the end.
  void Begin(const std::string& path);

  void Line(std::string_view text) override { buffer_.AddLine(text); }
  void Line2(std::string_view left, std::string_view right) override {
    buffer_.AddLine2(left, right);
  }
  bool End(std::string* error) override;

 private:
  ReportBuffer& buffer_;
  const platform::HostFiles& files_;
  std::string path_;
};

}  // namespace vexilo::report
