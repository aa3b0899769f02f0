// The list of module-level and global variables and constants of the whole project, filtered
// by kind, scope and use and sorted by name or by file: its entries, the rows the variable
// list window shows, and the report of the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"
#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Which identifiers the list takes. Each pair (variables/constants, global/module-level,
// live/dead) is meant to keep at least one of its two on; the list does not enforce it.
struct IdentFilter {
  bool variables = true;
  bool constants = true;
  bool global = true;
  bool moduleLevel = true;
  bool live = true;
  bool dead = true;
};

enum class IdentOrder {
  ByName = 0,
  ByFile = 1,
};

struct IdentListOptions {
  IdentFilter filter;
  IdentOrder order = IdentOrder::ByName;
};

// Whether the filter takes the identifier: its kind, its scope and its use are each on.
bool PassesFilter(const IdentRecord& ident, const IdentFilter& filter);

// The Idents indexes of the list in its order: by name (equal names in table order), or file
// by file in the project's file order and in table order within a file.
std::vector<int32_t> ListedIdents(const Analysis& analysis, const IdentListOptions& options);

// The row of one identifier, columns separated by a TAB: the name (a variable's with its
// dimension text), the scope ("Global ", a constant's "Const "), a constant's value and type
// or a variable's type, and the file name without directory. Texts as stored, untrimmed.
std::string IdentRow(const Analysis& analysis, int32_t identIdx);

// "12 listed".
std::string ListCountText(std::size_t count);

// The report of the list: a heading with the project and the kinds listed, the three choices
// in italics, a declaration line and its file per entry, and the count in bold.
ReportResult IdentifierListReport(ReportWriter& out, const Analysis& analysis,
                                  const IdentListOptions& options);

}  // namespace vexilo::report
