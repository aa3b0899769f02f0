// Display columns of source bytes.
#include "engine/text_columns.h"

#include "platform/source_code_page.h"

namespace vexilo {

// The cells cover the line without gaps, each starting at the column where the one before ended:
// "a", TAB, "b" stand at columns 0, 1 and 9.
std::vector<TextCell> LineCells(std::string_view line, int codePage) {
  std::vector<TextCell> cells;
  cells.reserve(line.size());
  int column = 0;
  // No step here: the body advances by the cell's bytes, so a trail byte is never read as a
  // character itself.
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    TextCell cell{i, 1, column, 1};
    if (b == '\t') {
      cell.width = kTabColumns;
    } else if (platform::IsLeadByte(codePage, b) && i + 1 < line.size() &&
               static_cast<unsigned char>(line[i + 1]) >= 0x40) {
      // A lead byte before a control or a digit is no pair: it stands alone.
      cell.bytes = 2;
      cell.width = 2;
    }
    cells.push_back(cell);
    column += cell.width;
    i += cell.bytes;
  }
  return cells;
}

// For "a", TAB, "b" the result is 0, 1, 9, 10; an empty line gives the single entry 0.
std::vector<int> ByteColumns(std::string_view line, int codePage) {
  std::vector<int> columns;
  columns.reserve(line.size() + 1);
  int width = 0;
  for (const TextCell& cell : LineCells(line, codePage)) {
    columns.insert(columns.end(), cell.bytes, cell.column);
    width = cell.column + cell.width;
  }
  columns.push_back(width);
  return columns;
}

// Any column under a wide character finds its first byte: with "a", TAB, "b", columns 1 to 8 all
// give byte 1. A negative column matches no cell and gives line.size() too.
std::size_t ByteAtColumn(std::string_view line, int codePage, int column) {
  for (const TextCell& cell : LineCells(line, codePage))
    if (column >= cell.column && column < cell.column + cell.width) return cell.byte;
  return line.size();
}

}  // namespace vexilo
