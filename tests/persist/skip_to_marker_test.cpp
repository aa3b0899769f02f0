// Skipping to a marker line finds the line that reading line by line finds, whatever the line
// ends (CR LF, LF, a lone CR), wherever the reader stands and whatever else holds the marker.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "persist/anl_items.h"

namespace vexilo::persist {
namespace {

// Line by line with Line(): where the reader stands after the marker line, or npos.
std::size_t ByLines(const std::string& text, std::size_t from, std::string_view marker) {
  ItemReader reader(text, ItemReader::Borrow{});
  reader.Seek(from);
  while (!reader.AtEnd() && reader.Position() < text.size())
    if (reader.Line() == marker) return reader.Position();
  return std::string::npos;
}

TEST(SkipToMarkerTest, FindsTheLineThatReadingLineByLineFinds) {
  const std::string marker = "#END FILE";
  const char* pieces[] = {"#END FILE", "\r\n", "\n", "\r", "x", "#END FIL", "#END FILEx", "\"a\","};
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    const std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
    ItemReader reader(text, ItemReader::Borrow{});
    reader.Seek(from);
    const bool found = reader.SkipToMarker(marker);
    const std::size_t expected = ByLines(text, from, marker);
    ASSERT_EQ(found, expected != std::string::npos) << text << " from " << from;
    ASSERT_EQ(reader.Position(), found ? expected : text.size()) << text << " from " << from;
  }
}

}  // namespace
}  // namespace vexilo::persist
