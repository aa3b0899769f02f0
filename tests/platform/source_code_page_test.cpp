// The offered code pages and their decoding without Qt: tables for the single-byte pages,
// iconv for the double-byte ones, and what becomes of bytes that are no character.
#include "platform/source_code_page.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/code_page_samples.h"

namespace vexilo::platform {
namespace {

TEST(SourceCodePageTest, EveryOfferedPageDecodesItsCharacters) {
  ASSERT_EQ(OfferedCodePages().size(), testing::kCodePageSamples.size());
  for (const testing::CodePageSample& sample : testing::kCodePageSamples) {
    SCOPED_TRACE(sample.codePage);
    ASSERT_NE(FindCodePage(sample.codePage), nullptr);
    EXPECT_EQ(DecodeToUtf8(sample.codePage, sample.bytes), sample.utf8);
    EXPECT_EQ(DecodeToUtf8(sample.codePage, "Form_Load 'x\t1"), "Form_Load 'x\t1");
  }
}

TEST(SourceCodePageTest, WesternEuropeanIsTheDefaultAndUnknownPagesReadAsIt) {
  EXPECT_EQ(kDefaultCodePage, 1252);
  EXPECT_EQ(FindCodePage(437), nullptr);
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  EXPECT_EQ(DecodeToUtf8(1252, everyByte), Windows1252ToUtf8(everyByte));
  EXPECT_EQ(DecodeToUtf8(437, everyByte), Windows1252ToUtf8(everyByte));
}

TEST(SourceCodePageTest, BrokenDoubleByteTextLosesNoCharacterAfterIt) {
  // A lead byte before a quote, a pair the page does not assign, a lead byte at the end.
  EXPECT_EQ(DecodeToUtf8(932, "\x82\"a\""), "\uFFFD\"a\"");
  EXPECT_EQ(DecodeToUtf8(932, "\x85\x40x"), "\uFFFDx");
  EXPECT_EQ(DecodeToUtf8(932, "ab\x93"), "ab\uFFFD");
  EXPECT_EQ(DecodeToUtf8(950, "\xA4\xA4\xA4"), "中\uFFFD");
  // Longer than one conversion buffer.
  std::string bytes, text;
  for (int i = 0; i < 2000; ++i) bytes += "\x93\xFA", text += "日";
  EXPECT_EQ(DecodeToUtf8(932, bytes), text);
}

TEST(SourceCodePageTest, LeadBytesOfTheDoubleBytePagesOnly) {
  struct Case {
    int codePage;
    unsigned char byte;
    bool lead;
  };
  const Case cases[] = {{932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false},
                        {932, 0xB1, false}, {932, 0xE0, true},  {932, 0xFC, true},
                        {932, 0xFD, false}, {936, 0x81, true},  {949, 0xFE, true},
                        {950, 0x80, false}, {950, 0xFF, false}, {1252, 0x93, false},
                        {874, 0xA1, false}, {932, 'A', false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsLeadByte(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
}

}  // namespace
}  // namespace vexilo::platform
