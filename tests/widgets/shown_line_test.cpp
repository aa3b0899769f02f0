// Source lines as a fixed-width view draws them, cell by cell.
#include "widgets/shown_line.h"

#include <gtest/gtest.h>

namespace vexilo::widgets {
namespace {

TEST(ShownLineTest, EveryCellAtItsColumn) {
  // 日 (two columns), a TAB of 8, ｱ (half-width, one column), a lead byte at the end.
  const std::vector<ShownCell> cells = ShownCells("\x93\xFA\t\xB1x\x93", 932);
  ASSERT_EQ(cells.size(), 5u);
  const QString texts[] = {QString::fromUtf8("日"), QStringLiteral("        "),
                           QString::fromUtf8("ｱ"), QStringLiteral("x"),
                           QString::fromUtf8("\uFFFD")};
  const int columns[] = {0, 2, 10, 11, 12};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].text, texts[i]) << i;
    EXPECT_EQ(cells[i].cell.column, columns[i]) << i;
  }
  EXPECT_EQ(ShownText("a\tCaf\xE9", 1252), QString::fromUtf8("a        Café"));
  EXPECT_EQ(ShownText("\xCF\xF0\xE8", 1251), QString::fromUtf8("При"));
}

}  // namespace
}  // namespace vexilo::widgets
