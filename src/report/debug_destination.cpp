// Debug output: one line per report line, flushed at the end of the report.
#include "report/debug_destination.h"

namespace vexilo::report {

void DebugDestination::Line(std::string_view text) {
  out_ << text << '\n';
}

void DebugDestination::Line2(std::string_view left, std::string_view right) {
  out_ << left;
  std::size_t column = left.size() + 1;
  if (column > kDebugSecondColumn) {
    out_ << '\n';
    column = 1;
  }
  out_ << std::string(kDebugSecondColumn - column, ' ') << right << '\n';
}

bool DebugDestination::End(std::string* /*error*/) {
  out_.flush();
  return true;
}

}  // namespace vexilo::report
