// Module-level and global declarations of a declarations section: Dim, Global and Const
// lists become identifier records of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {

class Analysis;

// The line without its trailing comment. A comment starts at an apostrophe or at a "Rem"
// word of its own; string literals are kept whole.
std::string StripComment(std::string_view line);

// A line beginning with "global ", "const " or "dim " (leading blanks already removed).
void ParseModuleDecl(Analysis& analysis, int32_t fileIdx, std::string_view line);

}  // namespace vexilo
