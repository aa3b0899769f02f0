// The flat word table: every word found again after the table has grown, the first value of
// a word kept, the key deciding and not the hash.
#include "engine/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(WordTableTest, BytesCompareEqualOnlyWhenAllAreEqual) {
  const std::string word = "abcdefghijklmnopqrstu";
  for (std::size_t n = 0; n <= word.size(); ++n) {
    EXPECT_TRUE(SameBytes(word.data(), std::string(word, 0, n).data(), n)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string other(word, 0, n);
      other[at] = '_';
      EXPECT_FALSE(SameBytes(word.data(), other.data(), n)) << n << " " << at;
    }
  }
}

// Letter case is ignored for ASCII letters only: "@" and "`", "[" and "{", or the upper-half
// letters differ by the same bit and stay different. Every length around the load sizes.
TEST(WordTableTest, FoldedHashAndCompareIgnoreAsciiCaseOnly) {
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_09@[\xC0";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz_09@[\xC0";
  const std::string others = "abcdefghijklmnopqrstuvwxyz_09`{\xE0";
  for (std::size_t from = 0; from < upper.size(); ++from) {
    for (std::size_t n = 0; from + n <= upper.size(); ++n) {
      const std::string a = upper.substr(from, n);
      const std::string b = lower.substr(from, n);
      const std::string c = others.substr(from, n);
      EXPECT_EQ(WordHash<true>(a), WordHash(b)) << a;
      EXPECT_TRUE(SameBytes<true>(a.data(), b.data(), n)) << a;
      EXPECT_EQ(SameBytes<true>(a.data(), c.data(), n), b == c) << a;
    }
  }
}

}  // namespace
}  // namespace vexilo
