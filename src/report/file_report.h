// The section that describes one file: its heading, the comment block at its head, its
// module-level and global declarations, the files it uses and is used by, and the controls
// of a form; and the whole report of one file.
#pragma once

#include <cstdint>

#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

void FileReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);
// The file's identifiers as declaration lines in name order (by character code): first
// the variables, then the constants.
void FileIdentListing(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);

// A whole report of one file section; nothing for an index that names no file.
void SingleFileReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);
// The Report menu's "File details" for the selected file (0: none selected). Files that
// have no section to show are refused with the main window's message. Refused without a
// message: nothing selected, or a form resource file, which the resource inspector shows.
ReportResult FileDetailsReport(ReportWriter& out, const Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo::report
