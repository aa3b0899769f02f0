// Counting a source file's lines with the reader phase 1 uses.
#include "exports/source_lines.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/source_reader.h"
#include "engine/query/tables.h"

namespace vexilo::exports {

// Maps file positions and code line numbers to line numbers counted from the file's start. Read
// must come first: it stores where each line starts and, for a file with form text, opens it again
// to count the lines before the code. The lookups then work from these two results alone.
bool SourceLines::Read(const Analysis& a, int32_t fileIdx, std::string* error) {
  starts_.clear();
  codeStart_ = 0;
  const FileRecord* file = query::FileAt(a, fileIdx);
  if (file == nullptr) {
    *error = "The file is not in the project.";
    return false;
  }
  SourceReader reader;
  if (!reader.Open(a.files(), file->Path, error)) return false;
  while (!reader.AtEnd()) {
    starts_.push_back(reader.Position());
    reader.ReadLine();
  }
  if (!HasFormText(*file)) return true;
  SourceReader description;
  if (!description.Open(a.files(), file->Path, error)) return false;
  SkipFormText(description);
  codeStart_ = description.AtEnd() ? static_cast<int32_t>(starts_.size())
                                   : LineAt(description.Position()) - 1;
  return true;
}

int32_t SourceLines::LineAt(int64_t position) const {
  // With starts 1, 10 and 25, position 12 stops at the third entry, two past the beginning, so the
  // line is 2. A position beyond the last start belongs to the last line.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<int32_t>(after - starts_.begin());
}

}  // namespace vexilo::exports
