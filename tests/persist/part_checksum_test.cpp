// The reference part's checksum in chunks: the same sum however the text is cut around the
// checksum, and the trailer that names it read back as written.
#include "persist/part_checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/anl_items.h"

namespace vexilo::persist {
namespace {

// The definition, over the joined text.
uint32_t ByDefinition(const std::string& text, std::size_t chunk) {
  std::vector<uint32_t> sums;
  // The last chunk may be shorter, as substr clamps its length. A chunk of 0 would never advance,
  // so callers pass a positive one.
  for (std::size_t at = 0; at < text.size(); at += chunk)
    sums.push_back(Checksum(kChecksumStart, std::string_view(text).substr(at, chunk)));
  // Empty text has no chunk sums, so the result is kChecksumStart itself.
  uint32_t sum = kChecksumStart;
  for (const uint32_t s : sums) {
    // Low byte first whatever the host's byte order, and four bytes even when some are zero:
    // 0x0000ABCD gives CD AB 00 00.
    const std::string bytes = {static_cast<char>(s), static_cast<char>(s >> 8),
                               static_cast<char>(s >> 16), static_cast<char>(s >> 24)};
    sum = Checksum(sum, bytes);
  }
  return sum;
}

TEST(PartChecksumTest, ChunkedSumIsTheSameWhereverTheTextIsCut) {
  constexpr std::size_t kChunk = 1024;
  std::string text;
  // Printable characters repeating every 90 bytes. 1024 is no multiple of 90, so neighbouring
  // chunks differ: the first starts with '!', the second with 'a'.
  for (int k = 0; k < 10 * 1024; ++k) text += static_cast<char>('!' + k * 31 % 90);
  struct Case {
    // cut must not exceed length, or the substr for the second part throws.
    std::size_t length, cut;  // the first part is text[0, cut)
  };
  // Cuts at the ends, on chunk borders and inside chunks: with 2 * kChunk - 7, the second chunk
  // takes 1017 bytes from the first part and 7 from the second.
  const std::vector<Case> cases = {
      {0, 0},
      {1, 0},
      {1, 1},
      {kChunk - 1, 500},
      {kChunk, kChunk},
      {kChunk + 1, 0},
      {kChunk + 1, kChunk},
      {3 * kChunk, 2 * kChunk - 7},
      {5000, 4999},
      {5000, 2048},
      {9 * kChunk + 5, 6 * kChunk + 100},
  };
  for (const Case& c : cases) {
    const std::string whole = text.substr(0, c.length);
    const std::string_view first = std::string_view(whole).substr(0, c.cut);
    const std::string_view second = std::string_view(whole).substr(c.cut);
    EXPECT_EQ(PartChecksum(first, second, kChunk), ByDefinition(whole, kChunk))
        << c.length << " cut at " << c.cut;
    // Chunk size 0 means one running checksum over both parts, with no sums of sums.
    EXPECT_EQ(PartChecksum(first, second, 0), Checksum(kChecksumStart, whole)) << c.length;
  }
  // A change of one byte anywhere changes the sum.
  std::string changed = text;
  changed[3000] ^= 1;
  EXPECT_NE(PartChecksum(changed, {}, kChunk), PartChecksum(text, {}, kChunk));
}

TEST(PartChecksumTest, TrailersReadBackAsWrittenAndOthersAreRefused) {
  for (const PartCheck& check : {PartCheck{0x0000ABCD, 0}, PartCheck{0xFFFFFFFF, kPartChunk}}) {
    PartCheck read;
    ASSERT_TRUE(ParsePartCheck(PartCheckText(check), &read)) << PartCheckText(check);
    EXPECT_EQ(read.sum, check.sum);
    EXPECT_EQ(read.chunk, check.chunk);
  }
  EXPECT_EQ(PartCheckText({0x0000ABCD, 65536}), " 0000ABCD 65536");
  // Spacing, digit count and line end are strict, and a well-formed chunk size such as 100 can
  // still be refused.
  for (const char* bad :
       {"", " 0000ABC", "0000ABCD", " 0000ABCG", " 0000ABCD 100", " 0000ABCD 65536x",
        " 0000ABCD  65536", " 0000ABCD 999999999", " 0000ABCD ", " 0000ABCD-65536"}) {
    PartCheck read;
    EXPECT_FALSE(ParsePartCheck(bad, &read)) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace vexilo::persist
