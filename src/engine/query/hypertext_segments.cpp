// Building, searching and cutting up the links of a procedure's hypertext.
#include "engine/query/hypertext_segments.h"

#include <algorithm>
#include <optional>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/query/hypertext_text.h"
#include "engine/query/tables.h"
#include "engine/query/word_resolution.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// Finds the linkable words of a procedure's text and answers questions about them by line and
// column. BuildSegments reads the shown lines through ShownTextReader and passes each to
// SegmentBuilder, which asks ClassifyWord for the meaning of a word, or in a declarations section
// only compares it with the marked name. The resulting table is ordered by line and then by
// offset; SegmentsOfLine searches it on that basis, and HitTest and RunsOfLine work on the slice
// it returns.
struct Link {
  LinkKind kind;
  int32_t target;
};

// What a word of a procedure body links to: phase 2's meaning of it, with a procedure's own
// name, locals, keywords and form names left plain.
std::optional<Link> ClassifyWord(const Analysis& a, WordResolver& resolver, int32_t procIdx,
                                 std::string_view word) {
  const std::string lower = ToLowerAscii(word);
  // Decision words are dropped before the resolver is asked, so they stay plain whatever it would
  // make of them.
  if (IsDecisionWord(lower)) return std::nullopt;
  const WordMeaning meaning = resolver.Resolve(procIdx, lower);
  switch (meaning.kind) {
    case WordKind::OwnProc:
    case WordKind::PublicProc: {
      // A procedure does not link to itself. The index check must come before Procs is read below.
      if (meaning.index == procIdx || !IsProcIndex(a, meaning.index)) return std::nullopt;
      // Only a PublicProc meaning is split by IsDLL; an OwnProc meaning keeps its kind.
      LinkKind kind = LinkKind::OwnProc;
      if (meaning.kind == WordKind::PublicProc)
        kind = a.Procs[meaning.index].IsDLL ? LinkKind::DllProc : LinkKind::PublicProc;
      return Link{kind, meaning.index};
    }
    case WordKind::Ident:
      if (!IsIdentIndex(a, meaning.index)) return std::nullopt;
      return Link{a.Idents[meaning.index].IsGlobal ? LinkKind::GlobalIdent : LinkKind::ModuleIdent,
                  meaning.index};
    case WordKind::Keyword:
    case WordKind::Local:
    case WordKind::Form:
    case WordKind::Nothing:
      break;
  }
  return std::nullopt;
}

// Appends the segments of one procedure to a table it does not own. Lines must be added in rising
// order, because nothing sorts the table afterwards. The analysis, the table and the text behind
// marked must outlive the builder.
class SegmentBuilder {
 public:
  // procIdx must be a valid index, since Procs is read here without a check; BuildSegments creates
  // a builder only after ShownRangeOf has accepted the index.
  SegmentBuilder(const Analysis& a, int32_t procIdx, std::string_view marked, SegmentTable* table)
      : a_(a),
        procIdx_(procIdx),
        marked_(marked),
        resolver_(a, a.Procs[procIdx].FileIdx),
        table_(table) {
    const FileRecord* file = FileAt(a, a.Procs[procIdx].FileIdx);
    // The record at the file's FirstProc is its declarations section, which switches AddWord from
    // resolving words to marking one name.
    declarations_ = file != nullptr && file->FirstProc == procIdx;
  }

  void AddLine(std::string_view line, int32_t lineNo) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      int32_t start = -1, end = -1;
      FindNextIdentifier(line.substr(pos), &start, &end);
      if (start < 0) break;
      // The scanner's offsets count from pos, not from the start of the line: with pos 4, a result
      // of 1 to 4 is the word at bytes 5 to 8, end excluded.
      const std::size_t wordStart = pos + static_cast<std::size_t>(start);
      const std::size_t wordEnd = pos + static_cast<std::size_t>(end);
      AddWord(line, lineNo, wordStart, wordEnd);
      // Moves on by at least one byte even if the scanner returns an empty word, so the loop ends.
      pos = std::max(wordEnd, wordStart + 1);
    }
  }

 private:
  void AddWord(std::string_view line, int32_t lineNo, std::size_t start, std::size_t end) {
    const std::string_view word = line.substr(start, end - start);
    std::optional<Link> link;
    if (declarations_) {
      if (!marked_.empty() && EqualsIgnoreCase(word, marked_)) link = Link{LinkKind::Marked, -1};
    } else {
      link = ClassifyWord(a_, resolver_, procIdx_, word);
    }
    if (!link) return;
    LinkSegment segment;
    segment.colour = LinkColour(link->kind);
    segment.text = std::string(word);
    segment.line = lineNo;
    segment.column = ColumnAt(line, start);
    // Measured as a difference of columns so that it follows ColumnAt: a word at bytes 4 to 9, end
    // excluded, has columns 5 and 10 and length 5.
    segment.length = ColumnAt(line, end) - segment.column;
    segment.kind = link->kind;
    segment.target = link->target;
    segment.underline = IsUnderlined(link->kind);
    segment.offset = static_cast<int32_t>(start);
    table_->segments.push_back(std::move(segment));
  }

  const Analysis& a_;
  int32_t procIdx_;
  std::string_view marked_;
  WordResolver resolver_;
  SegmentTable* table_;
  bool declarations_ = false;
};

}  // namespace

bool IsProcKind(LinkKind kind) {
  return kind == LinkKind::OwnProc || kind == LinkKind::PublicProc || kind == LinkKind::DllProc;
}

uint32_t LinkColour(LinkKind kind) {
  switch (kind) {
    case LinkKind::OwnProc:
      return 0x008000;
    case LinkKind::PublicProc:
      return 0x800080;
    case LinkKind::DllProc:
      return 0x800000;
    case LinkKind::GlobalIdent:
      return 0x0000FF;
    case LinkKind::ModuleIdent:
      return 0x000080;
    case LinkKind::Marked:
      return 0xFF0000;
  }
  return 0;
}

bool IsUnderlined(LinkKind kind) {
  return kind != LinkKind::Marked;
}

bool BuildSegments(const Analysis& a, int32_t procIdx, std::string_view marked, SegmentTable* table,
                   std::string* error) {
  *table = SegmentTable{};
  ShownRange range;
  // A procedure without Basic source text to show leaves an empty table and counts as success, not
  // as a read error.
  if (!ShownRangeOf(a, procIdx, &range)) return true;
  ShownTextReader reader;
  if (!reader.Open(a, range, error)) return false;
  SegmentBuilder builder(a, procIdx, marked, table);
  std::string_view line;
  while (reader.Next(&line)) builder.AddLine(line, reader.lineNo());
  table->lineCount = reader.lineNo();
  return true;
}

std::pair<std::size_t, std::size_t> SegmentsOfLine(const std::vector<LinkSegment>& segments,
                                                   int32_t line) {
  const auto first = std::lower_bound(
      segments.begin(), segments.end(), line,
      [](const LinkSegment& segment, int32_t wanted) { return segment.line < wanted; });
  auto last = first;
  while (last != segments.end() && last->line == line) ++last;
  return {static_cast<std::size_t>(first - segments.begin()),
          static_cast<std::size_t>(last - segments.begin())};
}

int32_t HitTest(const std::vector<LinkSegment>& segments, int32_t line, int32_t column) {
  const auto [first, last] = SegmentsOfLine(segments, line);
  for (std::size_t k = first; k < last; ++k) {
    const LinkSegment& s = segments[k];
    // The end column is excluded: a link at column 5 of length 5 answers to columns 5 to 9.
    if (s.kind != LinkKind::Marked && column >= s.column && column < s.column + s.length)
      return static_cast<int32_t>(k);
  }
  return -1;
}

std::vector<TextRun> RunsOfLine(std::string_view line, const std::vector<LinkSegment>& segments,
                                int32_t lineNo) {
  std::vector<TextRun> runs;
  // Emits the plain text between two segments. The runs are views into line, so the caller must
  // keep its text alive while using them.
  const auto plain = [&runs, line](std::size_t from, std::size_t to) {
    if (to > from) runs.push_back(TextRun{ColumnAt(line, from), line.substr(from, to - from), -1});
  };
  const auto [first, last] = SegmentsOfLine(segments, lineNo);
  // pos is the first byte not yet given to a run. For "x = Foo(1)" with a segment at offset 4, the
  // runs are "x = " at column 1, "Foo" at column 5 and "(1)" at column 8.
  std::size_t pos = 0;
  for (std::size_t k = first; k < last; ++k) {
    const LinkSegment& s = segments[k];
    const auto start = static_cast<std::size_t>(s.offset);
    // A segment that does not fit the line (the file changed since it was built) is drawn
    // as plain text.
    if (start < pos || start + s.text.size() > line.size() ||
        line.substr(start, s.text.size()) != s.text)
      continue;
    plain(pos, start);
    runs.push_back(TextRun{s.column, line.substr(start, s.text.size()), static_cast<int32_t>(k)});
    pos = start + s.text.size();
  }
  plain(pos, line.size());
  return runs;
}

}  // namespace vexilo::query
