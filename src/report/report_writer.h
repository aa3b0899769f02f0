// The output interface every report writes through. Report generators never know the
// destination: the output engine (ReportOutput) routes these calls to a display window, the
// printer, a text, RTF or Write file, the editor or the debug channel.
#pragma once

#include <string_view>

#include "platform/version.h"

namespace vexilo::report {

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;

  // Prepares the destination and writes the banner "Vexilo 2.1.05" and an empty line.
  virtual void BeginReport() = 0;
  virtual void OutLine(std::string_view text) = 0;
  virtual void OutLine2(std::string_view left, std::string_view right) = 0;
  virtual void OutHeading(std::string_view title, std::string_view subtitle) = 0;
  virtual void OutBoldLine(std::string_view text) = 0;
  virtual void SetBold(bool on) = 0;
  virtual void SetItalic(bool on) = 0;
  // RTF only: n >= 0 opens a group in font n of the font table, n < 0 closes it.
  virtual void SetFont(int n) = 0;
  virtual void OutPageBreak() = 0;
  // Finishes and delivers the report.
  virtual void EndReport() = 0;
  virtual bool IsRTFOutput() const = 0;
};

// The report flags: true except while a procedure list report runs.
struct ReportFlags {
  bool ReportComments = true;
  bool ReportCallers = true;
  bool ReportCalls = true;
};

inline constexpr const char* kBanner = kProgramVersion;

}  // namespace vexilo::report
