// The report of module-level and global variables and constants: the global ones sorted by
// name with their files, or every declaration file by file.
#pragma once

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

enum class VarsListType {
  GlobalsByName = 0,  // "List only global declarations, sorted by name"
  AllByFile = 1,      // "List global & module level declarations sorted by file"
};

// The choice of the "List Global Variables and Constants" dialog.
struct VariablesOptions {
  VarsListType listType = VarsListType::GlobalsByName;
};

void VarsReport(ReportWriter& out, const Analysis& analysis, VarsListType mode);
// The command "List variables and constants...": refused before phase 1 has ended.
ReportResult VariablesReport(ReportWriter& out, const Analysis& analysis,
                             const VariablesOptions& options);

}  // namespace vexilo::report
