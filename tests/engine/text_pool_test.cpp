#include "engine/text_pool.h"

#include <gtest/gtest.h>

#include <string>

namespace vexilo {
namespace {

// Lengths around the switch from a one-byte to a four-byte length, and beyond a chunk.
TEST(TextPoolTest, TextsOfEveryLengthReadBackWhole) {
  TextPool pool;
  for (const std::size_t length : {1u, 2u, 254u, 255u, 256u, 70000u}) {
    const std::string text(length, 'x');
    const PooledText pooled = pool.Add(text);
    EXPECT_EQ(pooled.size(), length);
    EXPECT_EQ(pooled.view(), text);
  }
  EXPECT_TRUE(pool.Add("").empty());
}

TEST(TextPoolTest, AnIdentifiersThreeTextsShareOneBlock) {
  TextPool pool;
  struct Case {
    std::string name, type, extra;
  };
  const Case cases[] = {
      {"Counter", "Integer", "(1 To 10)"},
      {"x", "", ""},
      {"", "Long", ""},
      {"", "", "42"},
      {"", "", ""},
      {std::string(300, 'n'), "T", "e"},
  };
  for (const Case& c : cases) {
    const PooledIdentTexts texts = pool.AddIdentTexts(c.name, c.type, c.extra);
    EXPECT_EQ(texts.Name().view(), c.name.substr(0, PooledIdentTexts::kMaxLength));
    EXPECT_EQ(texts.Type().view(), c.type);
    EXPECT_EQ(texts.Extra().view(), c.extra);
    EXPECT_EQ(texts.Name().empty(), c.name.empty());
  }
}

}  // namespace
}  // namespace vexilo
