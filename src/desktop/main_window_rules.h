// The main window's decisions that need no toolkit: the title, the elapsed-time text, what
// double-clicking a file line does, which procedure a file line selects, and when the
// hypertext view may open.
#pragma once

#include <cstdint>
#include <string>

#include "engine/host.h"
#include "platform/version.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::desktop {

inline constexpr const char* kWindowTitle = kProgramVersion;

// "Vexilo 2.1.05", plus " - " and the project file's name with extension when there is one.
std::string WindowTitle(const std::string& projectPath);

// "nn:ss": the minutes within the hour and the seconds; the format has no hours.
std::string FormatElapsed(int64_t seconds);

// A file of the list counts as a source file unless its extension is one of FRX, MAK, VBX,
// DLL, EXE, DRV, 286 or 386.
bool IsSourceFileName(const std::string& path);

// The procedure a click on a file line selects: the first procedure of a Basic file saved as
// text, the first procedure of a library in table order; 0 for other files.
int32_t FirstProcOfFile(const Analysis& analysis, int32_t fileIdx);

// What showing a selected file does.
enum class FileShowAction {
  ByMode,      // a library or a Basic file saved as text: the details window or the report
  InspectFrx,  // a form resource file: the inspector
  Message,     // the message below
};
struct FileShowDecision {
  FileShowAction action = FileShowAction::Message;
  Message message;
};
FileShowDecision DecideFileShow(const Analysis& analysis, int32_t fileIdx);

// The hypertext command once the file is known (fileIdx 0: none selected).
struct HypertextDecision {
  bool open = false;
  Message message;  // when not open
};
HypertextDecision DecideHypertext(const Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo::desktop
