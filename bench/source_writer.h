// Writing the text of a planned project: the project file, form descriptions, declarations
// sections and procedure bodies, all with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>

#include "bench/project_plan.h"

namespace vexilo::bench {

std::string ProjectFileText(const ProjectPlan& plan);

// The text of plan.files[file], from a random stream of its own.
std::string SourceFileText(const ProjectPlan& plan, int file, uint64_t seed);

}  // namespace vexilo::bench
