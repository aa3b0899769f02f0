// The source text a hypertext view shows for one procedure (or a module's declarations
// section), read straight from its file: from the procedure's listing start up to the next
// procedure's, a TAB widened to 8 blanks. Nothing is kept: a view reads the lines again for
// every paint, so a procedure of any length costs no memory beyond its links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/phase1/source_reader.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// Where a procedure's text lies in its file: 1-based byte positions, end excluded.
struct ShownRange {
  std::string path;
  int64_t start = 1;
  int64_t end = 0;  // 0: the end of the file
  // A form's description is read past first (a listing that starts at the file's start).
  bool skipFormText = false;
};

// The range of procIdx; false when the index names no procedure of a Basic text file.
bool ShownRangeOf(const Analysis& analysis, int32_t procIdx, ShownRange* range);

// Every TAB becomes 8 blanks, wherever it stands.
std::string ExpandTabs(std::string_view line);

// The 1-based column at which byte `offset` of an expanded line is drawn. A column is one
// character cell of a fixed-width font; this is the one place that says how many cells the
// bytes before it take.
int32_t ColumnAt(std::string_view expandedLine, std::size_t offset);

// Reads the lines of a range one at a time, expanded, counting them from 1.
class ShownTextReader {
 public:
  // False with the system's error text when the file cannot be opened.
  bool Open(const Analysis& analysis, const ShownRange& range, std::string* error);
  // The next line, or false at the range's end; valid until the next call.
  bool Next(std::string_view* line);
  // The number of the line Next gave last (0 before the first).
  int32_t lineNo() const { return lineNo_; }
  // The file position at which the line Next gave last starts.
  int64_t linePos() const { return linePos_; }

 private:
  SourceReader reader_;
  int64_t end_ = 0;
  int32_t lineNo_ = 0;
  int64_t linePos_ = 0;
  std::string expanded_;
};

// The 1-based line of the range holding file position `position`; 0 when it lies outside.
int32_t ShownLineAt(const Analysis& analysis, const ShownRange& range, int64_t position);

}  // namespace vexilo::query
