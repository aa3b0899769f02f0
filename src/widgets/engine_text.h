// Texts from the engine on screen: file names and paths are the host's bytes (UTF-8 here),
// while names read from sources are Windows-1252.
#pragma once

#include <QString>
#include <string>

namespace vexilo::widgets {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString FromEngineText(const std::string& bytes);

}  // namespace vexilo::widgets
