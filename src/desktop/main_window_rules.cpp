#include "desktop/main_window_rules.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::desktop {
namespace {

Message InformationMessage(std::string text) {
  return Message{std::move(text), MessageIcon::Information};
}

bool IsBasicExtension(const std::string& lowerExt) {
  return lowerExt == "bas" || lowerExt == "frm" || lowerExt == "txt" || lowerExt == "glb";
}

}  // namespace

std::string WindowTitle(const std::string& projectPath) {
  std::string title = kWindowTitle;
  if (!projectPath.empty()) title += " - " + FileNameOnly(projectPath);
  return title;
}

std::string FormatElapsed(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return text;
}

bool IsSourceFileName(const std::string& path) {
  static constexpr std::array<std::string_view, 8> kNotSource = {"FRX", "MAK", "VBX", "DLL",
                                                                 "EXE", "DRV", "286", "386"};
  const std::string ext = ToUpperAscii(FileExt(path));
  for (std::string_view other : kNotSource)
    if (ext == other) return false;
  return true;
}

int32_t FirstProcOfFile(const Analysis& a, int32_t fileIdx) {
  if (fileIdx < 1 || fileIdx > a.NumFiles) return 0;
  const FileRecord& file = a.Files[fileIdx];
  if (file.IsBasic && !file.IsBinary) return file.FirstProc;
  if (file.IsLibrary)
    for (int32_t p = 1; p <= a.NumProcs; ++p)
      if (a.Procs[p].FileIdx == fileIdx) return p;
  return 0;
}

FileShowDecision DecideFileShow(const Analysis& a, int32_t fileIdx) {
  FileShowDecision decision;
  const FileRecord& file = a.Files[fileIdx];
  if (file.IsBasic || file.IsLibrary) {
    if (file.IsLibrary || !file.IsBinary) {
      decision.action = FileShowAction::ByMode;
    } else {
      decision.message = InformationMessage(
          "Please switch to Visual Basic, save this file in text format and try again.");
    }
    return decision;
  }
  const std::string ext = ToLowerAscii(FileExt(file.Path));
  if (ext == "frx") {
    decision.action = FileShowAction::InspectFrx;
  } else if (ext == "vbx") {
    decision.message = InformationMessage("Sorry, no information available about VBX files!");
  } else if (IsBasicExtension(ext) && a.AnalysisPhase == 0) {
    decision.message = InformationMessage("This file has not been analyzed yet.");
  } else {
    decision.message = InformationMessage("Sorry, no information available about this file!");
  }
  return decision;
}

HypertextDecision DecideHypertext(const Analysis& a, int32_t fileIdx) {
  HypertextDecision decision;
  if (fileIdx < 1 || fileIdx > a.NumFiles) {
    decision.message = InformationMessage(
        "Select a file or a procedure to see and press the Hypertext button again.");
    return decision;
  }
  const FileRecord& file = a.Files[fileIdx];
  const std::string name = FileNameOnly(file.Path);
  if (!file.IsBasic) {
    decision.message = Message{"Cannot show hypertext, file " + name + " is not a Basic file.",
                               MessageIcon::Exclamation};
  } else if (file.IsBinary) {
    decision.message =
        Message{"Cannot show hypertext, file " + name + " was not saved in text format.",
                MessageIcon::Exclamation};
  } else {
    decision.open = true;
  }
  return decision;
}

}  // namespace vexilo::desktop
