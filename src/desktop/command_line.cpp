// Interpreting the desktop program's command line.
#include "desktop/command_line.h"

#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::desktop {
namespace {

// On this platform absolute paths start with "/" too: only a "/" followed by letters and
// digits alone is a switch.
bool IsSwitch(const std::string& word) {
  if (word.size() < 2 || word[0] != '/') return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    const char c = word[i];
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && !(IsBlank(c) && i + 1 == word.size())) return false;
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words,
                             const platform::HostFiles& files, const std::string& baseDir) {
  CommandLine line;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (!IsSwitch(word)) {
      line.projectPath = CombinePath(files, baseDir, word);
      continue;
    }
    const std::string option = ToUpperAscii(TrimRight(word));
    if (option == "/NOCTL3D") {
      line.noCtl3d = true;
    } else if (option == "/CTL3D") {
      line.ctl3d = true;
    } else if (option == "/DEBUGWIN") {
      line.showDebugWindow = true;
    } else if (option == "/USEDEBUGWIN") {
      line.showDebugWindow = line.selectDebugWindow = true;
    }
    // Any other switch is ignored.
  }
  return line;
}

}  // namespace vexilo::desktop
