// Display columns of source lines: a TAB 8 columns wherever it stands, a double-byte
// character two columns wide in the pages that have them, a single-byte page one column a
// byte.
#include "engine/text_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo {
namespace {

TEST(TextColumnsTest, ColumnOfEveryByte) {
  struct Case {
    int codePage;
    std::string line;
    std::vector<int> columns;  // one per byte, then the width
  };
  const Case cases[] = {
      {1252, "", {0}},
      {1252, "a\tb", {0, 1, 9, 10}},
      {1252, "\t\tx", {0, 8, 16, 17}},
      {1252, "1234567\tx", {0, 1, 2, 3, 4, 5, 6, 7, 15, 16}},
      // In Windows-1252 0x93 is a quote, one column.
      {1252, "\x93\x94", {0, 1, 2}},
      // 日 and 本: two columns each, then a TAB of 8.
      {932, "\x93\xFA\x96\x7B\tx", {0, 0, 2, 2, 4, 12, 13}},
      // A trail byte may be a backslash; half-width katakana take one column.
      {932,
       "\x83\x5C\xB1"
       "a",
       {0, 0, 2, 3, 4}},
      // A lead byte before a quote is no pair, nor one at the end.
      {932, "\x82\"\x93", {0, 1, 2, 3}},
      {949, "\xC7\xD1x", {0, 0, 2, 3}},
      {936, "\xD6\xD0", {0, 0, 2}},
      {950, "a\xA4\xA4", {0, 1, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + c.line);
    EXPECT_EQ(ByteColumns(c.line, c.codePage), c.columns);
  }
}

TEST(TextColumnsTest, CellsAndTheByteAtAColumn) {
  // x, TAB, 日, y: the TAB covers columns 1..8, 日 columns 9 and 10.
  const std::string line = "x\t\x93\xFAy";
  const std::vector<TextCell> cells = LineCells(line, 932);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[1].width, 8);
  EXPECT_EQ(cells[2].byte, 2u);
  EXPECT_EQ(cells[2].bytes, 2u);
  EXPECT_EQ(cells[2].column, 9);
  EXPECT_EQ(cells[3].column, 11);
  const std::size_t at[] = {0, 1, 1, 2, 2, 4, 5, 5};
  const int columns[] = {0, 1, 8, 9, 10, 11, 12, -1};
  for (std::size_t i = 0; i < std::size(columns); ++i)
    EXPECT_EQ(ByteAtColumn(line, 932, columns[i]), at[i]) << columns[i];
}

}  // namespace
}  // namespace vexilo
