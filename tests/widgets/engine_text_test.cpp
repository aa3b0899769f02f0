// Engine text on screen: source text as Windows-1252 and back, host paths as the file system
// spells them, and text that mixes both.
#include "widgets/engine_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vexilo::widgets
