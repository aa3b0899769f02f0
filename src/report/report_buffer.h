// The text collected for a display window or a Write document. Collection stops after the
// line that takes it past 32000 characters: one message, the truncation mark, nothing more.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/host.h"

namespace vexilo::report {

inline constexpr std::size_t kReportBufferLimit = 32000;
inline constexpr const char* kTruncationMark = "<truncated>";
inline constexpr const char* kOutOfStringSpaceMessage =
    "Sorry, out of string space! Output truncated. Use the 'File...' option with a text file "
    "for large reports!";

class ReportBuffer {
 public:
  explicit ReportBuffer(EngineHost& host) : host_(host) {}

  // Empties the text and clears the truncation.
  void Clear();
  // The line and CR LF, unless the buffer is truncated.
  void AddLine(std::string_view text);
  // left, a TAB, right and CR LF, unless the buffer is truncated.
  void AddLine2(std::string_view left, std::string_view right);

  const std::string& text() const { return text_; }
  bool truncated() const { return truncated_; }

 private:
  void EndLine();

  EngineHost& host_;
  std::string text_;
  bool truncated_ = false;
};

}  // namespace vexilo::report
