// Cutting a file into its shown units, and the lines of its declared names.
#include "exports/source_units.h"

#include <unordered_set>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "exports/declared_names.h"

namespace vexilo::exports {

SourceUnits SourceUnitsOf(const Analysis& a, int32_t fileIdx) {
  SourceUnits result;
  const FileRecord* file = query::FileAt(a, fileIdx);
  if (file == nullptr || !file->IsBasic || file->IsBinary) return result;
  for (const int32_t p : query::ProcsOfFile(a, fileIdx)) {
    SourceUnit unit;
    unit.procIdx = p;
    const bool shown = query::ShownRangeOf(a, p, &unit.range);
    const bool first = result.units.empty();
    if (shown && (first || unit.range.start > result.units.back().range.start))
      result.units.push_back(std::move(unit));
    else if (!first)
      result.unplaced.push_back(p);
  }
  for (std::size_t k = 0; k + 1 < result.units.size(); ++k)
    result.units[k].range.end = result.units[k + 1].range.start;
  if (!result.units.empty()) result.units.back().range.end = 0;
  return result;
}

namespace {

// The lower-cased names the file declares: its variables and constants (phase 1 adds them
// while it reads the file, so they follow one another in the table) and its Declares.
std::unordered_set<std::string> DeclaredNames(const Analysis& a, int32_t fileIdx) {
  std::unordered_set<std::string> names;
  const FileRecord& file = a.Files[fileIdx];
  for (int32_t i = file.FirstIdent; i >= 1 && i < file.FirstIdent + file.IdentCount; ++i)
    if (query::IsIdentIndex(a, i) && a.Idents[i].FileIdx == fileIdx)
      names.insert(ToLowerAscii(Trim(a.Idents[i].Name())));
  for (int32_t d = 1; d <= a.NumDeclares && d < static_cast<int32_t>(a.Declares.size()); ++d)
    if (a.Declares[d].FileIdx == fileIdx) names.insert(ToLowerAscii(Trim(a.Declares[d].Proc.Name)));
  return names;
}

}  // namespace

std::unordered_map<std::string, int32_t> DeclarationLines(const Analysis& a, int32_t fileIdx) {
  std::unordered_map<std::string, DeclaredAt> found;
  std::string error;
  FindDeclaredNames(a, fileIdx, DeclaredNames(a, fileIdx), &found, &error);
  std::unordered_map<std::string, int32_t> lines;
  for (const auto& [name, at] : found) lines.emplace(name, at.lineNo);
  return lines;
}

}  // namespace vexilo::exports
