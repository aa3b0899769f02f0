// Form resource items: the demo's real icon and bitmap, the picture kinds, and damaged
// companion files that must fail cleanly without reading outside the file.
#include "tools/frx_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_project.h"

namespace vexilo::tools {
namespace {

// The final slash lets the tests append a bare file name.
const std::string kDemoDir = VEXILO_EXAMPLES_DIR "/demo/";

// The Wine prefix does not exist, so the result does not depend on a Wine setup on the machine
// running the tests.
platform::HostFiles NoHostFiles() {
  return platform::HostFiles(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
}

// A 32-bit little-endian count followed by data.
std::string Item(uint32_t count, const std::string& data) {
  // Shifting the bytes out one by one fixes their order whatever the machine's own: a count of
  // 0x2FE becomes FE 02 00 00. The count is not compared with the data, which lets the tests build
  // damaged items.
  std::string out;
  for (int k = 0; k < 4; ++k) out += static_cast<char>(count >> (8 * k) & 0xFF);
  return out + data;
}
// The honest form, whose count matches its data: "BMab" gives eight bytes, four of count and four
// of data.
std::string Item(const std::string& data) {
  return Item(static_cast<uint32_t>(data.size()), data);
}

// Reads a little-endian 16-bit value. The casts stop bytes from 0x80 up from being sign-extended
// and spoiling the upper bits. Nothing checks the range, so callers first assert that two bytes
// exist at that position.
unsigned Word(const std::string& data, std::size_t at) {
  return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

TEST(FrxReaderTest, DemoIconIsAWholeIconFile) {
  const platform::HostFiles files = NoHostFiles();
  FrxItem item;
  std::string error;
  // Upper case as the tables hold it; the file layer finds the file whatever its case.
  ASSERT_EQ(ReadFrxItemFromFile(files, kDemoDir + "MAINFORM.FRX", 0, &item, &error), FrxStatus::Ok)
      << error;
  EXPECT_EQ(item.kind, PictureKind::Icon);
  // An assertion, not an expectation, because the lines below index into the data. With the four
  // bytes of the count, 766 gives the end offset 770.
  ASSERT_EQ(item.data.size(), 766u);
  EXPECT_EQ(item.EndOffset(), 770);   // the only item fills the file
  EXPECT_EQ(Word(item.data, 0), 0u);  // reserved
  EXPECT_EQ(Word(item.data, 2), 1u);  // type: icon
  EXPECT_EQ(Word(item.data, 4), 1u);  // one image
  // Bytes 6 and 7 of an icon file are the width and height of its first image.
  EXPECT_EQ(static_cast<unsigned char>(item.data[6]), 32u);
  EXPECT_EQ(static_cast<unsigned char>(item.data[7]), 32u);
}

TEST(FrxReaderTest, DemoBitmapFollowsTheIcon) {
  const platform::HostFiles files = NoHostFiles();
  FrxItem item;
  std::string error;
  // 0x302 is 770, just past an icon item of 4 + 766 bytes at the start of the file.
  ASSERT_EQ(ReadFrxItemFromFile(files, kDemoDir + "ABOUT.FRX", 0x302, &item, &error), FrxStatus::Ok)
      << error;
  EXPECT_EQ(item.kind, PictureKind::Bitmap);
  ASSERT_GE(item.data.size(), 6u);
  EXPECT_EQ(item.data.substr(0, 2), "BM");
  // The bitmap's own size field agrees with the item's count.
  const uint32_t bmpSize = Word(item.data, 2) | Word(item.data, 4) << 16;
  EXPECT_EQ(bmpSize, item.data.size());
  EXPECT_EQ(item.EndOffset(), 2044);
}

TEST(FrxReaderTest, PictureKindsFromTheFirstTwoBytes) {
  struct Case {
    std::string data;
    PictureKind kind;
    const char* text;
  };
  // Strings with zero bytes need an explicit length, since a plain literal would end at the first
  // zero. The lower-case "bm" shows that case matters, and the single zero byte that one byte is
  // too few to make an icon.
  const Case cases[] = {
      {"BM\x10", PictureKind::Bitmap, "(Bitmap) "},
      {"\xD7\xCD\xC6\x9A", PictureKind::Metafile, "(Metafile) "},
      {std::string("\0\0\1\0", 4), PictureKind::Icon, "(Icon) "},
      {"MZ", PictureKind::None, ""},
      {"bm", PictureKind::None, ""},
      {std::string("\0", 1), PictureKind::None, ""},
      {"", PictureKind::None, ""},
  };
  for (const Case& c : cases) {
    // Printed through the test library because the raw bytes would be unreadable in a failure
    // message.
    SCOPED_TRACE(::testing::PrintToString(c.data));
    EXPECT_EQ(ClassifyPicture(c.data), c.kind);
    EXPECT_STREQ(PictureKindText(ClassifyPicture(c.data)), c.text);
  }
}

TEST(FrxReaderTest, ItemsAreReadWholeAtTheirOffsets) {
  const std::string big(1500, 'x');  // longer than a 1024-byte block, not a multiple of it
  // The items start at 0, 8 and 12: the first takes 4 + 4 bytes and the empty one only its count.
  const std::string contents = Item("BMab") + Item("") + Item(big);
  FrxItem item;
  std::string error;
  ASSERT_EQ(ReadFrxItem(contents, 0, &item, &error), FrxStatus::Ok);
  EXPECT_EQ(item.data, "BMab");
  // An empty item is a valid result, not an error, and its end offset still moves on by the four
  // bytes of the count.
  ASSERT_EQ(ReadFrxItem(contents, 8, &item, &error), FrxStatus::Ok);
  EXPECT_TRUE(item.data.empty());
  EXPECT_EQ(item.EndOffset(), 12);
  ASSERT_EQ(ReadFrxItem(contents, 12, &item, &error), FrxStatus::Ok);
  EXPECT_EQ(item.data, big);
}

TEST(FrxReaderTest, DamagedItemsFailWithoutReadingOutside) {
  struct Case {
    const char* what;
    std::string contents;
    int64_t offset;
    FrxStatus status;
  };
  // Each limit is met from its edge. Offset 6 is exactly the end of a six-byte file, while one
  // more byte makes the same offset valid but leaves the count cut. Counts with the top bit set
  // are negative as signed numbers, and 0x7FFFFFFF is the largest that is not.
  const Case cases[] = {
      {"empty file", "", 0, FrxStatus::OffsetPastEnd},
      {"offset at the end", Item("BM"), 6, FrxStatus::OffsetPastEnd},
      {"offset far past the end", Item("BM"), 0x7FFFFFFF, FrxStatus::OffsetPastEnd},
      {"negative offset", Item("BM"), -4, FrxStatus::OffsetPastEnd},
      {"count cut", std::string("\x02\x00", 2), 0, FrxStatus::CountCut},
      {"count cut after an item", Item("BM") + "\x01", 6, FrxStatus::CountCut},
      {"data one byte short", Item(10, "123456789"), 0, FrxStatus::DataCut},
      {"huge count", Item(0x7FFFFFFF, "BM"), 0, FrxStatus::DataCut},
      {"negative count", Item(0xFFFFFFFF, "BM"), 0, FrxStatus::NegativeCount},
      {"smallest negative count", Item(0x80000000, "BM"), 0, FrxStatus::NegativeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrxItem item;
    // Filled beforehand so that the checks below prove a failed read clears the item instead of
    // leaving old data in it.
    item.data = "left over";
    std::string error;
    EXPECT_EQ(ReadFrxItem(c.contents, c.offset, &item, &error), c.status);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(item.data.empty());
    EXPECT_EQ(item.kind, PictureKind::None);
  }
}

TEST(FrxReaderTest, FileFailuresCarryTheirText) {
  vexilo::testing::TempProject dir;
  const platform::HostFiles files = NoHostFiles();
  FrxItem item;
  std::string error;
  EXPECT_EQ(ReadFrxItemFromFile(files, dir.Path("MISSING.FRX"), 0, &item, &error),
            FrxStatus::CannotRead);
  EXPECT_EQ(error, std::strerror(ENOENT));

  // A file cut off inside its only item.
  const std::string cut = dir.WriteBytes("cut.frx", Item(0x2FE, std::string(100, '\0')));
  // The count promises 766 bytes, but only 100 follow.
  EXPECT_EQ(ReadFrxItemFromFile(files, cut, 0, &item, &error), FrxStatus::DataCut);
  EXPECT_EQ(error, "Item data past end of file");
}

TEST(FrxReaderTest, ListingSkipsEmptyItemsAndStopsAtDamage) {
  const std::string pictures = Item("BM12") + Item("") + Item(std::string("\0\0\1\0", 4));
  std::vector<FrxItem> items;
  std::string error;
  ASSERT_EQ(ReadFrxItems(pictures, &items, &error), FrxStatus::Ok);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].offset, 0);
  EXPECT_EQ(items[0].kind, PictureKind::Bitmap);
  // The empty item sits at 8 to 12, so the second one listed starts at 12; skipped items still
  // count towards the offsets.
  EXPECT_EQ(items[1].offset, 12);
  EXPECT_EQ(items[1].kind, PictureKind::Icon);

  int64_t stop = 0;
  // The damaged item begins after the 20 good bytes, and that is the offset reported. The size
  // stays at two although the vector was already full, so each call starts the list afresh and
  // keeps what it read before the damage.
  EXPECT_EQ(ReadFrxItems(pictures + Item(50, "cut"), &items, &error, &stop), FrxStatus::DataCut);
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(stop, 20);

  // An empty file is a success without items, and it also empties the vector left from the call
  // before.
  EXPECT_EQ(ReadFrxItems("", &items, &error), FrxStatus::Ok);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace vexilo::tools
