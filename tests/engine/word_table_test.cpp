// The flat word table and the folding it is fed with: every word found again after the
// table has grown, the first value of a word kept, folding equal to the byte-wise one.
#include "engine/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_utils.h"

namespace vexilo {
namespace {

TEST(WordTableTest, FindsEveryWordAfterGrowingAndKeepsTheFirstValue) {
  WordTable<int> table;
  std::vector<std::string> words{"", "a", "ab", "abc", "abcd", "abcdefgh", "abcdefghi"};
  for (int k = 0; k < 5000; ++k) words.push_back("w" + std::to_string(k * 7919));
  for (std::size_t k = 0; k < words.size(); ++k) {
    const auto [value, added] = table.Insert(words[k], WordHash(words[k]));
    ASSERT_TRUE(added) << words[k];
    *value = static_cast<int>(k) + 1;
  }
  EXPECT_FALSE(table.Insert("abc", WordHash("abc")).second);
  EXPECT_EQ(table.Size(), words.size());
  for (std::size_t k = 0; k < words.size(); ++k) {
    const int* value = table.Find(words[k], WordHash(words[k]));
    ASSERT_NE(value, nullptr) << words[k];
    EXPECT_EQ(*value, static_cast<int>(k) + 1) << words[k];
  }
  // Same hash, other word: the key decides, not the hash.
  EXPECT_EQ(table.Find("abcde", WordHash("abc")), nullptr);
  table.Clear();
  EXPECT_EQ(table.Find("a", WordHash("a")), nullptr);
  EXPECT_EQ(table.Size(), 0u);
}

TEST(WordTableTest, WordsDifferingInOneByteHashApart) {
  // The overlapping loads of the tail must see every byte of a short word.
  const std::vector<std::string> words{"abcdefg", "abcxefg",       "abxdefg",
                                       "xbcdefg", "abcdefx",       "abc",
                                       "axc",     "abcdefghijklm", "abcdefghijxlm"};
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j)
      EXPECT_NE(WordHash(words[i]), WordHash(words[j])) << words[i] << " " << words[j];
}

// Each length around the eight-byte step, with the bytes next to the capitals and letters of
// the upper half, which stay as they are.
TEST(LowerAsciiIntoTest, FoldsAsTheByteWiseFoldDoes) {
  const std::string alphabet = "@AZ[`az{\xC0\xC9\xDF\x80\x7F\x01_09Mixed";
  std::string out = "left over from before, longer than any case";
  for (std::size_t length = 0; length <= alphabet.size(); ++length) {
    for (std::size_t from = 0; from + length <= alphabet.size(); from += 3) {
      const std::string text = alphabet.substr(from, length);
      EXPECT_EQ(LowerAsciiInto(text, &out), ToLowerAscii(text)) << text;
    }
  }
  EXPECT_EQ(LowerAsciiInto("CmdA\xD1"
                           "adir_OK",
                           &out),
            "cmda\xD1"
            "adir_ok");
}

}  // namespace
}  // namespace vexilo
