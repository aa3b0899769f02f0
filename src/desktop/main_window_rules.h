// The main window's decisions that need no toolkit: the title and the elapsed-time text.
// What showing a file does and when hypertext may open are the query layer's
// (engine/query/file_kind.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/query/file_kind.h"
#include "engine/query/file_procs.h"
#include "platform/host_files.h"
#include "platform/version.h"

namespace vexilo::desktop {

inline constexpr const char* kWindowTitle = kProgramVersion;

// "Vexilo 2.1.05", plus " - " and the project file's name with extension when there is one:
// as found on disk (names match ignoring case), else as written.
std::string WindowTitle(const std::string& projectPath, const platform::HostFiles& files);

// "nn:ss": the minutes within the hour and the seconds; the format has no hours.
std::string FormatElapsed(int64_t seconds);

}  // namespace vexilo::desktop
