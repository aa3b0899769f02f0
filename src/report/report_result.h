// The outcome of a report command that may refuse to run (an analysis phase not ended, a
// selection that does not fit): the message the caller shows, or the console prints.
#pragma once

#include <string>

#include "engine/host.h"

namespace vexilo::report {

struct ReportResult {
  bool ok = true;
  // Empty when ok is false and the command only beeps (nothing selected).
  std::string message;
  MessageIcon icon = MessageIcon::None;
};

}  // namespace vexilo::report
