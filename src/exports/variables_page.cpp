// Building the variables and constants page from the variable list's rows.
#include "exports/variables_page.h"

#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "exports/html_text.h"
#include "exports/site_files.h"
#include "exports/site_names.h"
#include "report/identifier_list.h"

namespace vexilo::exports {

// Builds one table row for each identifier that the report's variable list shows with its default
// options. Name, scope and data come from the tab-separated row text of that list, while the file
// columns are made from the record itself, because they need file indexes to link to.
std::string BuildVariablesPage(SiteLinks& links) {
  const Analysis& a = links.analysis();
  const std::vector<int32_t> listed = report::ListedIdents(a, report::IdentListOptions{});
  std::string out = PageStart("Variables and constants");
  out += "<nav><a href=\"";
  out += kIndexPage;
  out += "\">Project</a></nav>\n<h1>Variables and constants</h1>\n<p>";
  out += report::ListCountText(listed.size());
  out +=
      "</p>\n<table class=\"idents\">\n<tr><th>Name</th><th>Scope</th><th>Data</th>"
      "<th>File</th><th>Referenced in</th></tr>\n";
  for (const int32_t i : listed) {
    const IdentRecord& ident = a.Idents[i];
    const std::string row = report::IdentRow(a, i);
    const std::vector<std::string_view> columns = TabColumns(row);
    // Rows are struck out as dead from phase 2 on; before that IsAlive is not consulted.
    const bool dead = a.AnalysisPhase >= 2 && !ident.IsAlive;
    out += dead ? "<tr class=\"dead\"><td>" : "<tr><td>";
    links.AppendLink(out, links.IdentHref(i), links.text().Html(columns[0]));
    for (std::size_t k = 1; k < 3; ++k) {
      out += "</td><td>";
      // A row text with fewer columns leaves its cell empty, so the file links stay under their
      // own headings.
      if (k < columns.size()) links.text().Append(out, columns[k]);
    }
    out += "</td><td>";
    links.AppendFileLink(out, ident.FileIdx);
    out += "</td><td>";
    // The list counts from 1. With no referencing file the loop does not run and the cell stays
    // empty.
    for (int k = 1; k <= ident.RefFiles.Count(); ++k) {
      if (k > 1) out += ", ";
      links.AppendFileLink(out, ident.RefFiles.Item(k));
    }
    out += "</td></tr>\n";
  }
  out += "</table>\n";
  out += PageEnd();
  return out;
}

}  // namespace vexilo::exports
