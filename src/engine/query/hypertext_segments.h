// The links of a procedure's hypertext: every word of its text that names a procedure of
// the same file, a public or DLL procedure, or a global or module-level variable or
// constant, in text order; in a declarations section only the name to mark. Words are
// resolved as phase 2 resolved them, so the view links exactly what phase 2 recorded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

enum class LinkKind : uint8_t {
  OwnProc = 0,      // a procedure of the same file
  PublicProc = 1,   // a Basic procedure found among the public procedures
  DllProc = 2,      // a DLL procedure
  GlobalIdent = 3,  // a Global variable or constant
  ModuleIdent = 4,  // a module-level variable or constant
  Marked = 5,       // the name a view was asked to mark; not a link
};

bool IsProcKind(LinkKind kind);
// 0xRRGGBB.
uint32_t LinkColour(LinkKind kind);
bool IsUnderlined(LinkKind kind);

struct LinkSegment {
  uint32_t colour = 0;  // 0xRRGGBB
  std::string text;     // the word as written
  int32_t line = 0;     // 1-based within the shown text
  int32_t column = 0;   // 1-based, after tab expansion
  int32_t length = 0;   // columns
  LinkKind kind = LinkKind::Marked;
  int32_t target = -1;  // the Procs or Idents entry; -1 for a marked word
  bool underline = false;
  int32_t offset = 0;  // the word's first byte in the expanded line
};

struct SegmentTable {
  std::vector<LinkSegment> segments;
  int32_t lineCount = 0;  // lines read
};

// Builds the table of procIdx's text. marked: the name to mark in a declarations section
// (letter case ignored; empty for none). False with the system's error text when the file
// cannot be read; the lines read before stay in the table.
bool BuildSegments(const Analysis& analysis, int32_t procIdx, std::string_view marked,
                   SegmentTable* table, std::string* error);

// The segments of one line: [first, last) of the table.
std::pair<std::size_t, std::size_t> SegmentsOfLine(const std::vector<LinkSegment>& segments,
                                                   int32_t line);

// The link at a line and column, never a marked word; -1 for none.
int32_t HitTest(const std::vector<LinkSegment>& segments, int32_t line, int32_t column);

// One piece of a shown line as a view draws it: plain text, or the text of a segment.
struct TextRun {
  int32_t column = 1;
  std::string_view text;
  int32_t segment = -1;  // index into the table, -1 for plain text
};

// The line (expanded) cut at its segments, in order; empty pieces left out.
std::vector<TextRun> RunsOfLine(std::string_view line, const std::vector<LinkSegment>& segments,
                                int32_t lineNo);

}  // namespace vexilo::query
