// Declare statements: a DLL procedure recorded in Declares, its library added to Files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {

class Analysis;
struct DeclareRecord;

// line: the statement without leading blanks; declText: the line as read, stored whole.
// True when a Declares record was added; the caller sets its FileIdx and header fields.
// Deferred: the test for an earlier public declaration of the name and the library's entry
// are left to AddScannedDeclare (Proc.FileIdx stays 0).
bool ParseDeclare(Analysis& analysis, std::string_view line, std::string_view declText,
                  int32_t fileIdx, bool deferred = false);

// A record of a deferred scan, added as ParseDeclare would have added it at its place: not
// when a public declaration of the name exists, nor when Files has no room for its library.
bool AddScannedDeclare(Analysis& analysis, DeclareRecord record);

// The library file a Declare statement's text names, found as phase 1 finds it (empty
// without a library name). A saved declaration is only reused when it still finds the same.
std::string DeclaredLibraryPath(Analysis& analysis, std::string_view declText);

}  // namespace vexilo
