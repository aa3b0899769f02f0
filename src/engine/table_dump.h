// The analysis tables as one JSON object, for scripts, other tools and tests. Keys are the
// field names of the tables; texts are decoded from the sources' code page to UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/source_code_page.h"

namespace vexilo {

class Analysis;

// codePage: an offered code page (an unknown one is read as Windows-1252).
nlohmann::ordered_json DumpTables(const Analysis& analysis,
                                  int codePage = platform::kDefaultCodePage);

}  // namespace vexilo
