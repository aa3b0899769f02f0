// Local names and parameters that a procedure's body never uses after declaring them. The
// sources are read again, a file at a time, when a procedure of it is first asked about, so
// the tables and the analysis file need nothing new and a reopened analysis answers alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

struct UnusedName {
  std::string name;  // as declared, without a type suffix
  bool parameter = false;
};

// The unused names of one procedure, in the order of its local names, each name once. An
// event procedure's parameters are left out: VB fixes them, so none can be removed.
struct UnusedLocals {
  bool read = true;   // false: the procedure's source could not be read
  std::string error;  // then, why
  // The procedure's header line in its file, counted from the file's first line (a form's
  // description included); 0 when the source was not read.
  int32_t fileLine = 0;
  std::vector<UnusedName> names;
};

// Valid until the analysis' generation changes. An index that names no procedure, and a
// procedure without a body (a declarations section, a DLL procedure), have no names.
const UnusedLocals& UnusedLocalsOf(const Analysis& analysis, int32_t procIdx);

// The text after "Unused: " in every window and report: "x, y", "None", or why the source
// was not read.
std::string UnusedNamesText(const UnusedLocals& unused);

inline constexpr const char* kUnusedLabel = "Unused:";
// "Unused: x, y": the label, a blank and the text.
std::string UnusedLine(const UnusedLocals& unused);

}  // namespace vexilo::query
