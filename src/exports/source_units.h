// A Basic text file as its page shows it: the declarations section and each procedure, one
// after the other in file order, each from where its listing starts to where the next one's
// does, so that every line of the file is shown once and counted as phase 1 counts it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/query/hypertext_text.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

struct SourceUnit {
  int32_t procIdx = 0;
  query::ShownRange range;
};

struct SourceUnits {
  std::vector<SourceUnit> units;  // the declarations record first
  // Procedures whose listing has no place after the one before (a damaged analysis): shown
  // by their headings alone.
  std::vector<int32_t> unplaced;
};

// Empty for a file that is not a Basic file saved as text.
SourceUnits SourceUnitsOf(const Analysis& analysis, int32_t fileIdx);

// Each name the file declares (a variable, constant or DLL procedure), lower-cased, and the
// first line of its declarations section naming it, found by the scan that marks a name in
// the hypertext viewer: where a link to the name leads. Empty when the file cannot be read.
std::unordered_map<std::string, int32_t> DeclarationLines(const Analysis& analysis,
                                                          int32_t fileIdx);

}  // namespace vexilo::exports
