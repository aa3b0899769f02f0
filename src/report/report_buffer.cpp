// The report buffer's overflow rule.
#include "report/report_buffer.h"

namespace vexilo::report {

void ReportBuffer::Clear() {
  text_.clear();
  truncated_ = false;
}

void ReportBuffer::AddLine(std::string_view text) {
  if (truncated_) return;
  text_.append(text);
  EndLine();
}

void ReportBuffer::AddLine2(std::string_view left, std::string_view right) {
  if (truncated_) return;
  text_.append(left);
  text_ += '\t';
  text_.append(right);
  EndLine();
}

void ReportBuffer::EndLine() {
  text_ += "\r\n";
  // Tested after the line is in, so the line that crosses the limit stays whole: 31990 characters
  // plus a 20-character line and CR LF make 32012, and the mark follows. Exactly 32000 still
  // passes.
  if (text_.size() <= kReportBufferLimit) return;
  Message message;
  message.text = kOutOfStringSpaceMessage;
  message.icon = MessageIcon::Stop;
  host_.ShowMessage(message);
  text_ += kTruncationMark;
  text_ += "\r\n";
  truncated_ = true;
}

}  // namespace vexilo::report
