// The analysis tables as one JSON object, for scripts, other tools and tests. Keys are the
// field names of the tables; texts are decoded from Windows-1252.
#pragma once

#include <nlohmann/json.hpp>

namespace vexilo {

class Analysis;

nlohmann::ordered_json DumpTables(const Analysis& analysis);

}  // namespace vexilo
