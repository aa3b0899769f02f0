// Engine text on screen: source text in the chosen code page and back, host paths as the file
// system spells them, and text that mixes both.
#include "widgets/engine_text.h"

#include <gtest/gtest.h>

#include "platform/source_code_page.h"
#include "support/code_page_samples.h"
#include "support/temp_project.h"

namespace vexilo::widgets {
namespace {

TEST(EngineTextTest, SourceTextIsWindows1252BothWays) {
  const std::string bytes = "Caf\xE9 \x93quoted\x94 \x80 \x81";
  const QString text = FromSourceText(bytes);
  EXPECT_EQ(text, QString::fromUtf8("Café “quoted” € \u0081"));
  EXPECT_EQ(ToSourceText(text), bytes);
  EXPECT_EQ(FromSourceText("Form_Load"), QStringLiteral("Form_Load"));
  // Bytes that happen to form UTF-8 are still source bytes.
  EXPECT_EQ(FromSourceText("\xC3\xA9"), QString::fromUtf8("Ã©"));
  // A character the code page lacks matches no name.
  EXPECT_EQ(ToSourceText(QString::fromUtf8("a\u0416b")), std::string("a\0b", 3));
}

TEST(EngineTextTest, HostPathsKeepTheirSpelling) {
  const std::string path = "/tmp/Ausw\xC3\xA4rtung/DEMO.MAK";
  EXPECT_EQ(FromHostPath(path), QString::fromUtf8("/tmp/Auswärtung/DEMO.MAK"));
  EXPECT_EQ(ToHostPath(FromHostPath(path)), path);
}

TEST(EngineTextTest, MixedTextIsUtf8WhenValid) {
  EXPECT_EQ(FromEngineText("Cannot open '/tmp/\xC3\xA4.mak'"),
            QString::fromUtf8("Cannot open '/tmp/ä.mak'"));
  EXPECT_EQ(FromEngineText("Sub Caf\xE9"), QString::fromUtf8("Sub Café"));
}

// Every test leaves the default page in place.
class CodePageTest : public ::testing::Test {
 protected:
  ~CodePageTest() override { SetSourceCodePage(platform::kDefaultCodePage); }
};

TEST_F(CodePageTest, QtDecodesEveryOfferedPage) {
  for (const testing::CodePageSample& sample : testing::kCodePageSamples) {
    SCOPED_TRACE(sample.codePage);
    EXPECT_EQ(DecodeSourceText(sample.bytes, sample.codePage), QString::fromUtf8(sample.utf8));
    SetSourceCodePage(sample.codePage);
    EXPECT_EQ(SourceCodePage(), sample.codePage);
    EXPECT_EQ(FromSourceText(sample.bytes), QString::fromUtf8(sample.utf8));
    EXPECT_EQ(ToSourceText(QString::fromUtf8(sample.utf8)), sample.bytes);
  }
  SetSourceCodePage(437);
  EXPECT_EQ(SourceCodePage(), 1252);
}

// The console program's dump decodes without Qt; both must show the same text.
TEST_F(CodePageTest, QtAndTheConsoleDecodeAlike) {
  for (const platform::CodePage& page : platform::OfferedCodePages()) {
    SCOPED_TRACE(page.number);
    if (page.doubleByte) continue;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      EXPECT_EQ(DecodeSourceText(byte, page.number).toStdString(),
                platform::DecodeToUtf8(page.number, byte))
          << b;
    }
  }
  for (const char* name : {"JAPAN.MAK", "MAINFORM.FRM", "KEISAN.BAS"}) {
    const std::string bytes =
        testing::ReadAll(std::string(VEXILO_FIXTURES_DIR "/shift_jis/") + name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(DecodeSourceText(bytes, 932).toStdString(), platform::DecodeToUtf8(932, bytes));
  }
}

TEST_F(CodePageTest, BrokenDoubleByteTextKeepsWhatFollows) {
  // A lead byte at the end is shown, not dropped; a lead byte before a quote keeps the quote.
  EXPECT_EQ(DecodeSourceText("ab\x93", 932), QString::fromUtf8("ab\uFFFD"));
  const QString broken = DecodeSourceText("\x82\"a\"", 932);
  EXPECT_TRUE(broken.endsWith(QStringLiteral("\"a\""))) << broken.toStdString();
  EXPECT_EQ(broken.size(), 4);
  SetSourceCodePage(932);
  // A character Shift-JIS lacks matches no name.
  EXPECT_EQ(ToSourceText(QString::fromUtf8("a\u00E9b")), std::string("a\0b", 3));
}

}  // namespace
}  // namespace vexilo::widgets
