// Building index.html.
#include "exports/index_page.h"

#include <tuple>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/file_details.h"
#include "engine/query/file_kind.h"
#include "engine/query/tables.h"
#include "exports/report_html.h"
#include "exports/site_files.h"
#include "exports/site_names.h"
#include "report/problem_report.h"
#include "report/summary_report.h"

namespace vexilo::exports {
namespace {

// Files that are neither Basic nor libraries get fixed wording by their FileKind; the others take
// the label of the query layer's kind line.
std::string KindOf(const Analysis& a, int32_t fileIdx) {
  const FileRecord& file = a.Files[fileIdx];
  if (!file.IsBasic && !file.IsLibrary) {
    switch (query::KindOfFile(a, fileIdx)) {
      case query::FileKind::FormResource:
        return "Form resources";
      case query::FileKind::ControlLibrary:
        return "Custom controls";
      default:
        return "Other";
    }
  }
  std::string kind = query::KindLineOf(a, fileIdx).label;
  // The label may end in a colon meant for a value after it; in a table cell "Form:" has to read
  // "Form".
  if (!kind.empty() && kind.back() == ':') kind.pop_back();
  if (file.IsBinary) kind += " (saved as binary)";
  return kind;
}

// Writes one row per file in table order. Sizes are asked of the file system while the page is
// built, not taken from the analysis, so a file gone since then keeps its row and shows "not
// found".
void FileList(SiteLinks& links, std::string& out) {
  const Analysis& a = links.analysis();
  out +=
      "<h2>Files</h2>\n<table class=\"files\">\n"
      "<tr><th>File</th><th>Kind</th><th>Size</th><th>Code lines</th></tr>\n";
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    platform::FileStat stat;
    const bool found = a.files().Stat(a.Files[f].Path, &stat);
    out += "<tr><td>";
    links.AppendFileLink(out, f);
    out += "</td><td>" + KindOf(a, f) + "</td><td>";
    // stat is read only when the call succeeded.
    out += found ? query::SizeText(stat.size) : std::string("not found");
    out += "</td><td>";
    links.text().Append(out, query::CodeLinesText(a, f));
    out += "</td></tr>\n";
  }
  out += "</table>\n";
}

// Labels and values come from the options and are escaped without decoding, so they must already
// be UTF-8, unlike engine text, which goes through links.text().
void Counters(const SiteOptions& options, std::string& out) {
  if (options.counters.empty()) return;
  out += "<table class=\"counters\">\n";
  for (const SiteCounter& counter : options.counters)
    out +=
        "<tr><th>" + Escaped(counter.label) + "</th><td>" + Escaped(counter.value) + "</td></tr>\n";
  out += "</table>\n";
}

}  // namespace

// Puts the page together from top to bottom, with every link and decoded text going through the
// one links object. The icon and the graph link appear only when parts says they exist, so the
// page does not point at files that were not made.
std::string BuildIndexPage(SiteLinks& links, const SiteOptions& options, const IndexParts& parts) {
  const Analysis& a = links.analysis();
  const std::string project = links.text().Html(FileNameOnly(a.ProjectPath));
  std::string out = PageStart(project);
  if (!parts.iconFile.empty())
    out += "<img class=\"icon\" src=\"" + Escaped(parts.iconFile) + "\" alt=\"Project icon\">\n";
  out += "<h1>" + project + "</h1>\n";
  // A project without a title gets no title line, rather than an empty one.
  if (a.Project.HasTitle) {
    out += "<p class=\"title\">Title: ";
    links.text().Append(out, a.Project.Title);
    out += "</p>\n";
  }
  Counters(options, out);
  out += "<nav><a href=\"";
  out += kVariablesPage;
  out += "\">Variables and constants</a> &middot; <a href=\"";
  out += kCallTreePage;
  out += "\">Call trees</a>";
  if (parts.fileGraph) {
    out += " &middot; <a href=\"";
    out += kFileGraphPicture;
    out += "\">File dependency graph</a>";
  }
  out +=
      " &middot; <a href=\"#problems\">Problem report</a> &middot; <a "
      "href=\"#summary\">Summary</a></nav>\n";
  FileList(links, out);
  // The ids are the targets of the "#problems" and "#summary" links above and must change together
  // with them. Both report functions are called alike, so one loop serves them.
  for (const auto& [id, heading, report] :
       {std::tuple{"problems", "Problem report", &report::ProblemReport},
        std::tuple{"summary", "Summary", &report::SummaryReport}}) {
    out += std::string("<h2 id=\"") + id + "\">" + heading + "</h2>\n";
    // A new ReportHtml for each report, so that html() returns this report alone and the first is
    // not repeated under the second heading.
    ReportHtml html(links);
    html.BeginReport();
    report(html, a);
    html.EndReport();
    out += html.html();
  }
  out += PageEnd();
  return out;
}

}  // namespace vexilo::exports
