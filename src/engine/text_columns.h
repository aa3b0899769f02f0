// Where the characters of a source line stand on screen in a fixed-width font: a TAB is 8
// blanks wherever it stands (no tab stops), and in a double-byte code page a lead byte and its
// trail byte are one character two columns wide, as such fonts draw it. A byte's column is
// thus its offset in the line with its tabs expanded, the column the hypertext view's links
// are counted in; drawn by these columns, the text stays under its links.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vexilo {

inline constexpr int kTabColumns = 8;

// One character of a line: its bytes and the columns it covers.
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
