// Reading a procedure's shown text from its source file.
#include "engine/query/hypertext_text.h"

#include "engine/analysis.h"
#include "engine/phase1/form_description.h"
#include "engine/query/tables.h"

namespace vexilo::query {
namespace {

constexpr std::size_t kTabWidth = 8;

}  // namespace

// The listing runs from the procedure's CommentPos to the next procedure's of the same file;
// without a recorded position it starts at the file's start and the next one ends it.
bool ShownRangeOf(const Analysis& a, int32_t procIdx, ShownRange* range) {
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr) return false;
  const FileRecord* file = FileAt(a, proc->FileIdx);
  if (file == nullptr || !file->IsBasic || file->IsBinary) return false;
  *range = ShownRange{};
  range->path = file->Path;
  range->start = proc->CommentPos > 0 ? proc->CommentPos : 1;
  range->skipFormText = proc->CommentPos <= 0 && HasFormText(*file);
  if (const ProcRecord* next = ProcAt(a, procIdx + 1);
      next != nullptr && next->FileIdx == proc->FileIdx && next->CommentPos > 0)
    range->end = next->CommentPos;
  return true;
}

std::string ExpandTabs(std::string_view line) {
  std::string expanded;
  expanded.reserve(line.size());
  for (const char c : line) {
    if (c == '\t')
      expanded.append(kTabWidth, ' ');
    else
      expanded.push_back(c);
  }
  return expanded;
}

// Each byte takes one cell, so a double-byte character takes the two its glyph covers.
int32_t ColumnAt(std::string_view expandedLine, std::size_t offset) {
  return static_cast<int32_t>(std::min(offset, expandedLine.size())) + 1;
}

bool ShownTextReader::Open(const Analysis& a, const ShownRange& range, std::string* error) {
  lineNo_ = 0;
  linePos_ = 0;
  if (!reader_.Open(a.files(), range.path, error)) return false;
  if (range.skipFormText) SkipFormText(reader_);
  if (range.start > reader_.Position()) reader_.Seek(range.start);
  end_ = range.end > 0 ? range.end : reader_.Length() + 1;
  return true;
}

bool ShownTextReader::Next(std::string_view* line) {
  if (reader_.AtEnd() || reader_.Position() >= end_) return false;
  linePos_ = reader_.Position();
  const std::string_view raw = reader_.ReadLine();
  ++lineNo_;
  if (raw.find('\t') == std::string_view::npos) {
    *line = raw;
    return true;
  }
  expanded_ = ExpandTabs(raw);
  *line = expanded_;
  return true;
}

int32_t ShownLineAt(const Analysis& a, const ShownRange& range, int64_t position) {
  ShownTextReader reader;
  std::string error;
  if (!reader.Open(a, range, &error)) return 0;
  if (position < range.start || (range.end > 0 && position >= range.end)) return 0;
  std::string_view line;
  int32_t found = 0;
  while (reader.Next(&line) && reader.linePos() <= position) found = reader.lineNo();
  return found;
}

}  // namespace vexilo::query
