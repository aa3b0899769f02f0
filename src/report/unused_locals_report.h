// The unused local names report: per file and procedure (with its declaration line), the
// local names and parameters its body never uses, each marked as one or the other.
#pragma once

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Refused until phase 1 has ended; the sources are read again for it.
ReportResult UnusedLocalsReport(ReportWriter& out, const Analysis& analysis);

}  // namespace vexilo::report
