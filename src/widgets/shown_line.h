// A source line as a fixed-width view draws it: every character decoded in the sources' code
// page at the column it takes (a TAB as 8 blanks, a double-byte character two columns wide).
// Drawing each cell at column × character width keeps the text in step with the byte columns that
// links and hit tests use, whatever width a font's fallback glyphs have.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "engine/text_columns.h"

namespace vexilo::widgets {

struct ShownCell {
  TextCell cell;  // its bytes in the line and its columns
  QString text;   // what to draw: one character, or the 8 blanks of a TAB
};

std::vector<ShownCell> ShownCells(std::string_view line, int codePage);

// The line's text with its tabs expanded: one QString for a view that draws whole runs (a
// double-byte character is one character of it, though it takes two columns).
QString ShownText(std::string_view line, int codePage);

}  // namespace vexilo::widgets
