// Phase 1 for one file: format detection, the form description, procedures, declarations,
// local names, Declare statements, line counts and the comment header of each procedure.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexilo {

class Analysis;

// False for resource, project, control, library and program files, which are never read.
bool IsBasicFileName(std::string_view path);

void ScanFile(Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo
