// What a file of the project is, and whether it can be shown as a report or as hypertext:
// the decisions and refusal messages that the main window, the console program and the
// reports share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A file of the project counts as a source file unless its extension is one of FRX, MAK,
// VBX, DLL, EXE, DRV, 286 or 386.
bool IsSourceFileName(std::string_view path);

// What a selected file is, for the commands that show its details.
enum class FileKind {
  NoFile,          // the index names no file
  Shown,           // a library, or a Basic file saved as text
  BinarySource,    // a Basic file not saved in text format
  FormResource,    // an FRX file: the resource inspector's
  ControlLibrary,  // a VBX file
  NotAnalyzed,     // a Basic file phase 1 has not read yet
  Other,
};
FileKind KindOfFile(const Analysis& analysis, int32_t fileIdx);

// The message that refuses to show a file of this kind; empty text for NoFile, Shown and
// FormResource, which refuse without one or do not refuse.
Message FileRefusal(FileKind kind);

// What showing a selected file in the main window does.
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

// Whether a file can be shown as hypertext (fileIdx 0: none selected).
enum class HypertextKind { Open, NoFile, NotBasic, NotText };
HypertextKind HypertextKindOf(const Analysis& analysis, int32_t fileIdx);
// The message that refuses it; empty text for Open.
Message HypertextRefusal(const Analysis& analysis, int32_t fileIdx, HypertextKind kind);

struct HypertextDecision {
  bool open = false;
  Message message;  // when not open
};
HypertextDecision DecideHypertext(const Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo::query
