// The code page the sources are shown in, kept as [Options] CodePage: read at start-up,
// written when the user chooses one. A number that is not an offered page reads as 1252.
#pragma once

#include <string>

#include "settings/settings.h"

namespace vexilo::settings {

inline constexpr std::string_view kCodePageSection = "Options";
inline constexpr std::string_view kCodePageKey = "CodePage";

int GetSourceCodePage(const SettingsFile& settings);
bool PutSourceCodePage(SettingsFile& settings, int codePage, std::string* error = nullptr);

}  // namespace vexilo::settings
