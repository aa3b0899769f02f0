// The list of the project's files, by name or grouped by extension, each as its path or as
// its whole file section.
#pragma once

#include <cstdint>
#include <vector>

#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

enum class FileListOrder {
  ByName,  // the order of the main window's file list
  ByType,  // grouped by extension, the groups in ascending order
};

// The choices of the "List files" dialog.
struct FileListOptions {
  FileListOrder order = FileListOrder::ByName;
  bool details = false;  // each file's section instead of its path
};

void FileListReport(ReportWriter& out, const Analysis& analysis, const FileListOptions& options);

// The order of the main window's file list: by file name without directory, byte by byte,
// files of the same name in table order.
std::vector<int32_t> FilesByName(const Analysis& analysis);

}  // namespace vexilo::report
