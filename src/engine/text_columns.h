// Where the characters of a source line stand on screen in a fixed-width font: a TAB goes on
// to the next multiple of 8, and in a double-byte code page a lead byte and its trail byte are
// one character two columns wide, as such fonts draw it. The hypertext view places its text
// and its links by these columns, so links stay under their words.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vexilo {

inline constexpr int kTabColumns = 8;

// One character of a line: its bytes and the columns it covers (a TAB: up to the next stop).
struct TextCell {
  std::size_t byte;   // offset of its first byte in the line
  std::size_t bytes;  // 1, or 2 for a double-byte character
  int column;         // 0-based
  int width;          // columns it covers
};

// The characters of one line (without its line end) in order.
std::vector<TextCell> LineCells(std::string_view line, int codePage);

// The column of each byte of the line (a trail byte shares its lead byte's), and one entry
// more: the line's width in columns.
std::vector<int> ByteColumns(std::string_view line, int codePage);

// The offset of the byte whose character covers `column`; line.size() past the line's end.
std::size_t ByteAtColumn(std::string_view line, int codePage, int column);

}  // namespace vexilo
