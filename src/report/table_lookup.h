// What the report sections share about the tables: the project title and the phase message.
// Indexes are checked with the query layer's range-checked access (engine/query/tables.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"

namespace vexilo::report {

// "PROJECT: " and the project file's name without directory: the title of project reports.
inline std::string ProjectTitle(const Analysis& a) {
  return "PROJECT: " + FileNameOnly(a.ProjectPath);
}

// The message of the commands that wait for the end of phase 1.
inline constexpr const char* kPhaseOneNotEnded = "Analysis phase 1 not ended yet";

}  // namespace vexilo::report
