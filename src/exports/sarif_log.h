// The problem findings as a SARIF 2.1.0 log, for editors' SARIF viewers and CI code
// scanning: one rule per section of the problem report, one result per line of it.
#pragma once

#include <string>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// The log's JSON text. Names are decoded from the sources' code page; every location is
// relative to the project file's directory (the base id PROJECTROOT).
std::string SarifLog(const Analysis& analysis, int codePage);

// Writes the log to path, replacing it; false with the message's text when it cannot.
bool WriteSarifFile(const Analysis& analysis, int codePage, const std::string& path,
                    std::string* error);

}  // namespace vexilo::exports
