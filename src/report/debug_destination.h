// The debug destination: the report as plain lines on a developer's channel (standard error
// unless told otherwise), the second column of a two-column line at print column 40.
#pragma once

#include <ostream>

#include "report/report_destination.h"

namespace vexilo::report {

// 1-based, as print positions count.
inline constexpr std::size_t kDebugSecondColumn = 40;

class DebugDestination : public Destination {
 public:
  explicit DebugDestination(std::ostream& out) : out_(out) {}

  void Line(std::string_view text) override;
  // A left column reaching the second column puts the right one on the next line.
  void Line2(std::string_view left, std::string_view right) override;
  bool End(std::string* error) override;

 private:
  std::ostream& out_;
};

}  // namespace vexilo::report
