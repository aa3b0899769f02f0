// Declare statements: a DLL procedure recorded in Declares, its library added to Files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {

class Analysis;

// line: the statement without leading blanks; declText: the line as read, stored whole.
// True when a Declares record was added; the caller sets its FileIdx and header fields.
bool ParseDeclare(Analysis& analysis, std::string_view line, std::string_view declText,
                  int32_t fileIdx);

// The library file a Declare statement's text names, found as phase 1 finds it (empty
// without a library name). A saved declaration is only reused when it still finds the same.
std::string DeclaredLibraryPath(Analysis& analysis, std::string_view declText);

}  // namespace vexilo
