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

// A pool made apart (a section read on a worker) handed to the tables' pool: its texts stay
// where they are, held by the pool that took them, and the taker goes on adding after them.
TEST(TextPoolTest, AdoptedTextsOutliveThePoolThatMadeThem) {
  TextPool taker;
  const PooledText before = taker.Add("before");
  PooledText adopted[3];
  {
    TextPool apart;
    adopted[0] = apart.Add("short");
    adopted[1] = apart.Add(std::string(300, 'l'));
    adopted[2] = apart.Add(std::string(20000, 'b'));  // a block of its own
    taker.Adopt(std::move(apart));
    EXPECT_TRUE(apart.Add("again") == "again");  // the one left behind is still a pool
  }
  const PooledText after = taker.Add("after");
  EXPECT_EQ(before.view(), "before");
  EXPECT_EQ(adopted[0].view(), "short");
  EXPECT_EQ(adopted[1].view(), std::string(300, 'l'));
  EXPECT_EQ(adopted[2].view(), std::string(20000, 'b'));
  EXPECT_EQ(after.view(), "after");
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
