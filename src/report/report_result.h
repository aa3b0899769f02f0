// The outcome of a report command that may refuse to run (an analysis phase not ended, a
// selection that does not fit): the message the caller shows, or the console prints. And
// whether a report that ran was written whole.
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

// Whether the last report reached its destination whole: false when its file could not be
// opened or written, or the collected text was truncated; error is the message given.
struct WriteStatus {
  bool whole = true;
  std::string error;
};

}  // namespace vexilo::report
