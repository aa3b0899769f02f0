// File kinds and the decisions to show a file, with their refusal messages.
#include "engine/query/file_kind.h"

#include <array>
#include <utility>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// Sorts files into kinds, from the record's flags first and the extension only when those leave
// the question open, and turns each kind into an action or a refusal. The two Decide functions
// follow the same path: classify once, then pass that kind on to the function that words the
// message, so decision and text cannot disagree.
bool IsBasicExtension(const std::string& lowerExt) {
  return lowerExt == "bas" || lowerExt == "frm" || lowerExt == "txt" || lowerExt == "glb";
}

// The kinds whose details cannot be shown, with the message that says so.
constexpr std::pair<FileKind, const char*> kFileRefusals[] = {
    {FileKind::BinarySource,
     "Please switch to Visual Basic, save this file in text format and try again."},
    {FileKind::ControlLibrary, "Sorry, no information available about VBX files!"},
    {FileKind::NotAnalyzed, "This file has not been analyzed yet."},
    {FileKind::Other, "Sorry, no information available about this file!"},
};

}  // namespace

bool IsSourceFileName(std::string_view path) {
  static constexpr std::array<std::string_view, 8> kNotSource = {"FRX", "MAK", "VBX", "DLL",
                                                                 "EXE", "DRV", "286", "386"};
  // The list is in capitals, so the extension is raised to match: form.frx and FORM.FRX are both
  // refused. An extension that is not listed counts as source.
  const std::string ext = ToUpperAscii(FileExt(path));
  for (std::string_view other : kNotSource)
    if (ext == other) return false;
  return true;
}

FileKind KindOfFile(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return FileKind::NoFile;
  // The flags outrank the extension. A library is shown even if it is marked binary; only a Basic
  // file that is not a library can become BinarySource.
  if (file->IsBasic || file->IsLibrary)
    return file->IsLibrary || !file->IsBinary ? FileKind::Shown : FileKind::BinarySource;
  const std::string ext = ToLowerAscii(FileExt(file->Path));
  if (ext == "frx") return FileKind::FormResource;
  if (ext == "vbx") return FileKind::ControlLibrary;
  if (IsBasicExtension(ext) && a.AnalysisPhase == 0) return FileKind::NotAnalyzed;
  return FileKind::Other;
}

Message FileRefusal(FileKind kind) {
  for (const auto& [refused, text] : kFileRefusals)
    if (refused == kind) return Message{text, MessageIcon::Information};
  return Message{"", MessageIcon::None};
}

FileShowDecision DecideFileShow(const Analysis& a, int32_t fileIdx) {
  const FileKind kind = KindOfFile(a, fileIdx);
  FileShowDecision decision;
  if (kind == FileKind::Shown) {
    decision.action = FileShowAction::ByMode;
  } else if (kind == FileKind::FormResource) {
    decision.action = FileShowAction::InspectFrx;
  } else {
    // NoFile comes here too: the action keeps its default, Message, with an empty text, so there
    // is nothing to display.
    decision.message = FileRefusal(kind);
  }
  return decision;
}

HypertextKind HypertextKindOf(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr) return HypertextKind::NoFile;
  // Tested before the binary flag, so a file that is neither Basic nor text is refused as not
  // Basic. A library without the Basic flag is refused here, although DecideFileShow shows it.
  if (!file->IsBasic) return HypertextKind::NotBasic;
  if (file->IsBinary) return HypertextKind::NotText;
  return HypertextKind::Open;
}

Message HypertextRefusal(const Analysis& a, int32_t fileIdx, HypertextKind kind) {
  const std::string name = FileNameOf(a, fileIdx);
  switch (kind) {
    case HypertextKind::NoFile:
      return Message{"Select a file or a procedure to see and press the Hypertext button again.",
                     MessageIcon::Information};
    case HypertextKind::NotBasic:
      return Message{"Cannot show hypertext, file " + name + " is not a Basic file.",
                     MessageIcon::Exclamation};
    case HypertextKind::NotText:
      return Message{"Cannot show hypertext, file " + name + " was not saved in text format.",
                     MessageIcon::Exclamation};
    // Named instead of covered by a default label, so that a compiler can warn when a new kind has
    // no case.
    case HypertextKind::Open:
      break;
  }
  return Message{"", MessageIcon::None};
}

HypertextDecision DecideHypertext(const Analysis& a, int32_t fileIdx) {
  const HypertextKind kind = HypertextKindOf(a, fileIdx);
  HypertextDecision decision;
  decision.open = kind == HypertextKind::Open;
  if (!decision.open) decision.message = HypertextRefusal(a, fileIdx, kind);
  return decision;
}

}  // namespace vexilo::query
