// Showing a report file in the user's editor: the program the desktop associates with the
// file's type, and the messages for the cases it cannot be started.
#pragma once

#include <string>

#include "engine/host.h"
#include "platform/program_launcher.h"

namespace vexilo::report {

// Opens file in its associated program without waiting; a failure becomes a message.
void OpenInEditor(platform::ProgramLauncher& launcher, EngineHost& host, const std::string& file);

}  // namespace vexilo::report
