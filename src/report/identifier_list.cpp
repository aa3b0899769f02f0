// The identifier list's entries, rows and report.
#include "report/identifier_list.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "report/declaration_text.h"
#include "report/ident_order.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// With both kinds off this still says "Variables"; the two functions below likewise fall through
// to module-level and dead definitions.
const char* Title(const IdentFilter& filter) {
  if (filter.variables && filter.constants) return "Variables and constants";
  return filter.constants ? "Constants" : "Variables";
}

const char* ScopeLine(const IdentFilter& filter) {
  if (filter.global && filter.moduleLevel) return "Global and module-level definitions";
  return filter.global ? "Global definitions only" : "Module-level definitions only";
}

const char* UseLine(const IdentFilter& filter) {
  if (filter.live && filter.dead) return "Live and dead definitions";
  return filter.live ? "Live definitions only" : "Dead definitions only";
}

}  // namespace

// Each property of the identifier picks the one switch of its pair that applies, and the three
// picked switches must all be on. A live global constant looks at constants, global and live and
// ignores the rest. A pair with both switches off therefore rejects every identifier.
bool PassesFilter(const IdentRecord& ident, const IdentFilter& filter) {
  const bool kind = ident.IsConst ? filter.constants : filter.variables;
  const bool scope = ident.IsGlobal ? filter.global : filter.moduleLevel;
  const bool use = ident.IsAlive ? filter.live : filter.dead;
  return kind && scope && use;
}

std::vector<int32_t> ListedIdents(const Analysis& analysis, const IdentListOptions& options) {
  std::vector<int32_t> listed;
  for (int32_t i = 1; query::IsIdentIndex(analysis, i); ++i)
    if (PassesFilter(analysis.Idents[i], options.filter)) listed.push_back(i);
  // This order keeps identifiers whose file index names no file, which the file order below drops,
  // so the two orders can list different numbers of entries.
  if (options.order == IdentOrder::ByName) {
    SortIdentsByName(analysis, listed);
    return listed;
  }
  // File by file: an identifier of no listed file belongs to none of them.
  std::erase_if(listed, [&analysis](int32_t i) {
    return !query::IsFileIndex(analysis, analysis.Idents[i].FileIdx);
  });
  // The list was filled in table order, so a stable sort on the file index alone keeps that order
  // within each file.
  std::stable_sort(listed.begin(), listed.end(), [&analysis](int32_t x, int32_t y) {
    return analysis.Idents[x].FileIdx < analysis.Idents[y].FileIdx;
  });
  return listed;
}

// A valid index gives exactly three TABs even when columns are empty, so the columns keep their
// places; an invalid one gives an empty string without TABs. A global variable A with bounds "(5)"
// and type "Integer" in M.BAS gives "A(5)", "Global ", "Integer", "M.BAS".
std::string IdentRow(const Analysis& analysis, int32_t identIdx) {
  if (!query::IsIdentIndex(analysis, identIdx)) return {};
  const IdentRecord& ident = analysis.Idents[identIdx];
  std::string row = ident.Name().str();
  // Extra holds the bounds of a variable but the value of a constant, so it goes into the first
  // column for the one and the third for the other.
  if (!ident.IsConst) row += ident.Extra().view();
  row += '\t';
  if (ident.IsGlobal) row += "Global ";
  if (ident.IsConst) row += "Const ";
  row += '\t';
  if (ident.IsConst) row += ident.Extra().view();
  row += ident.TypeName().view();
  row += '\t';
  row += query::FileNameOf(analysis, ident.FileIdx);
  return row;
}

std::string ListCountText(std::size_t count) {
  return std::to_string(count) + " listed";
}

ReportResult IdentifierListReport(ReportWriter& out, const Analysis& analysis,
                                  const IdentListOptions& options) {
  // The entries and the count at the end come from this one list, so they agree. An empty list
  // still gives the heading, the choices and "0 listed".
  const std::vector<int32_t> listed = ListedIdents(analysis, options);
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), Title(options.filter));
  out.SetItalic(true);
  out.OutLine(ScopeLine(options.filter));
  out.OutLine(UseLine(options.filter));
  out.OutLine(options.order == IdentOrder::ByName ? "Sorted by name" : "Sorted by file");
  out.SetItalic(false);
  out.OutLine("");
  for (const int32_t i : listed)
    out.OutLine2(DeclarationLine(analysis.Idents[i]),
                 query::FileNameOf(analysis, analysis.Idents[i].FileIdx));
  out.OutLine("");
  out.OutBoldLine(ListCountText(listed.size()));
  out.EndReport();
  return {};
}

}  // namespace vexilo::report
