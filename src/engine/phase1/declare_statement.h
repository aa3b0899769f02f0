// Declare statements: a DLL procedure recorded in Declares, its library added to Files.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexilo {

class Analysis;

// line: the statement without leading blanks; declText: the line as read, stored whole.
// True when a Declares record was added; the caller sets its FileIdx and header fields.
bool ParseDeclare(Analysis& analysis, std::string_view line, std::string_view declText,
                  int32_t fileIdx);

}  // namespace vexilo
