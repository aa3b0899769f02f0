// Declare statements and the library files they name.
#include "engine/phase1/declare_statement.h"

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

std::string WordOf(std::string_view line, int n) {
  return std::string(TrimRight(NthWord(std::string(line), n)));
}

std::string WithoutEnds(std::string text, std::size_t minLength) {
  if (text.size() >= minLength) text = text.substr(1, text.size() - 2);
  return text;
}

bool HasPublicDeclare(const Analysis& analysis, std::string_view name) {
  for (int32_t d = 1; d <= analysis.NumDeclares; ++d) {
    const ProcRecord& proc = analysis.Declares[d].Proc;
    if (proc.IsPublic && EqualsIgnoreCase(proc.Name, name)) return true;
  }
  return false;
}

// The library's path on the search path, trying the usual extensions when it has none.
std::string SearchLibrary(const Analysis& analysis, const std::string& lib) {
  const platform::HostFiles& files = analysis.files();
  std::string path;
  if (FileExt(lib).empty()) {
    for (const char* ext : {"dll", "exe", "drv"}) {
      path = FindOnPath(files, analysis.ProjectPath, ChangeExt(lib, ext));
      if (!path.empty()) break;
    }
  } else {
    path = FindOnPath(files, analysis.ProjectPath, lib);
  }
  return ToUpperAscii(path.empty() ? lib : path);
}

// The search is made once a run for each library name as written.
std::string LibraryPath(Analysis& analysis, const std::string& lib) {
  if (const std::string* known = analysis.CachedLibraryPath(lib)) return *known;
  std::string path = SearchLibrary(analysis, lib);
  analysis.CacheLibraryPath(lib, path);
  return path;
}

}  // namespace

std::string DeclaredLibraryPath(Analysis& analysis, std::string_view declText) {
  const std::string lib = WithoutEnds(WordOf(TrimLeft(declText), 5), 2);
  return lib.empty() ? std::string() : LibraryPath(analysis, lib);
}

bool ParseDeclare(Analysis& analysis, std::string_view line, std::string_view declText,
                  int32_t fileIdx, bool deferred) {
  ProcRecord proc;
  proc.IsDLL = true;
  const bool hasAlias = ToLowerAscii(WordOf(line, 6)) == "alias";
  const std::string kind = ToLowerAscii(Trim(WordOf(line, 2)));
  if (kind == "function")
    proc.IsFunction = true;
  else if (kind != "sub")
    return false;
  std::string nameWord = WordOf(line, 3);
  proc.Name = FixedText(NextIdent(nameWord), kNameLength);
  // A global declaration of this name exists already; this one is ignored.
  if (!deferred && HasPublicDeclare(analysis, proc.Name)) return false;
  proc.IsPublic = !analysis.Files[fileIdx].IsForm;

  const std::string lib = WithoutEnds(WordOf(line, 5), 2);
  // Without a library name there is nothing to declare.
  if (lib.empty()) return false;
  if (!deferred) {
    const std::string path = LibraryPath(analysis, lib);
    // With Files full the library has no entry, so the declaration cannot be recorded.
    proc.FileIdx = analysis.LibraryFile(path);
    if (proc.FileIdx == 0) return false;
  }

  const std::string alias = hasAlias ? WithoutEnds(WordOf(line, 7), 3) : std::string();
  analysis.AddDeclare(alias, declText, proc);
  return true;
}

bool AddScannedDeclare(Analysis& analysis, DeclareRecord record) {
  if (HasPublicDeclare(analysis, record.Proc.Name)) return false;
  // The library name is the one ParseDeclare found not empty: the statement's fifth word.
  record.Proc.FileIdx = analysis.LibraryFile(DeclaredLibraryPath(analysis, record.DeclText));
  if (record.Proc.FileIdx == 0) return false;
  ++analysis.NumDeclares;
  analysis.Declares.push_back(std::move(record));
  return true;
}

}  // namespace vexilo
