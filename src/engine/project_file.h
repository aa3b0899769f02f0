// The project file (.MAK): its file lines become the first Files entries, each form
// followed by its resource file; its settings give the project's title and icon form.
#pragma once

#include <string>

namespace vexilo {

class Analysis;

// Empties the tables, then fills Files and Project. False when the project file could not
// be read; the message has been shown and no analysis should run.
bool ReadMakFile(Analysis& analysis, const std::string& makPath);

}  // namespace vexilo
