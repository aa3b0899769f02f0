// The file list report.
#include "report/file_list_report.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"
#include "report/file_report.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

void ListFile(ReportWriter& out, const Analysis& a, int32_t fileIdx, bool details) {
  // FileReport writes just the section. SingleFileReport would begin and end a report of its own
  // inside this one.
  if (details) {
    FileReport(out, a, fileIdx);
  } else {
    out.OutLine(a.Files[fileIdx].Path);
  }
}

// Upper case puts files ending in "bas" and "BAS" into one group.
std::string UpperExt(const std::string& path) {
  return ToUpperAscii(FileExt(path));
}

}  // namespace

std::vector<int32_t> FilesByName(const Analysis& analysis) {
  std::vector<int32_t> order;
  // File indexes start at 1, so an unused entry 0 lets the comparison look up a name directly by
  // file index.
  std::vector<std::string> names(1);
  for (int32_t f = 1; query::IsFileIndex(analysis, f); ++f) {
    order.push_back(f);
    names.push_back(FileNameOnly(analysis.Files[f].Path));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&names](int32_t x, int32_t y) { return names[x] < names[y]; });
  return order;
}

void FileListReport(ReportWriter& out, const Analysis& analysis, const FileListOptions& options) {
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), "FILE LIST");
  out.OutLine("");
  if (options.order == FileListOrder::ByName) {
    for (const int32_t f : FilesByName(analysis)) ListFile(out, analysis, f, options.details);
  } else {
    std::set<std::string> extensions;  // ascending; the empty extension first
    for (int32_t f = 1; query::IsFileIndex(analysis, f); ++f)
      extensions.insert(UpperExt(analysis.Files[f].Path));
    // One pass over the file table per extension keeps table order inside a group. Each file
    // matches exactly one entry of the set, so none is lost or repeated: a.bas, b.frm, c.BAS come
    // out as a.bas, c.BAS, a blank line, b.frm, a blank line.
    for (const std::string& ext : extensions) {
      for (int32_t f = 1; query::IsFileIndex(analysis, f); ++f)
        if (UpperExt(analysis.Files[f].Path) == ext) ListFile(out, analysis, f, options.details);
      out.OutLine("");
    }
  }
  out.EndReport();
}

}  // namespace vexilo::report
