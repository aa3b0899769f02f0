// The identifier scanner and the prefix test: which words of a Basic line are identifiers,
// and which lines a leading-keyword test accepts.
#include "engine/companion/identifier_scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text_utils.h"

namespace vexilo {
namespace {

using namespace std::string_literals;

std::vector<std::string> Idents(std::string text) {
  std::vector<std::string> words;
  while (true) {
    std::string word = NextIdent(text);
    if (word.empty()) break;
    words.push_back(word);
  }
  EXPECT_TRUE(text.empty());
  return words;
}

struct ScanCase {
  std::string line;
  std::vector<std::string> words;
};

class ScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTest, FindsTheIdentifiersOfTheLine) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(Idents(c.line), c.words) << c.line;

  // The view form walks the same words without copying.
  std::string_view rest = c.line;
  std::vector<std::string> viewed;
  for (auto w = NextIdentView(&rest); !w.empty(); w = NextIdentView(&rest)) viewed.emplace_back(w);
  EXPECT_EQ(viewed, c.words) << c.line;
  EXPECT_TRUE(rest.empty());

  // The folding form: the same words lower-cased, its buffer reused from word to word.
  rest = c.line;
  std::string lowered = "LEFT OVER, LONGER THAN ANY WORD";
  std::vector<std::string> folded;
  for (auto w = NextIdentFolded(&rest, &lowered); !w.empty(); w = NextIdentFolded(&rest, &lowered))
    folded.emplace_back(w);
  std::vector<std::string> expected;
  for (const std::string& w : c.words) expected.push_back(ToLowerAscii(w));
  EXPECT_EQ(folded, expected) << c.line;
  EXPECT_TRUE(rest.empty());
}

INSTANTIATE_TEST_SUITE_P(Strings, ScannerTest,
                         ::testing::Values(ScanCase{R"(MsgBox "Hello world", 0, Title)",
                                                    {"MsgBox", "Title"}},
                                           ScanCase{R"(s = "say ""hi"" now" & x)", {"s", "x"}},
                                           ScanCase{R"(s = """" + t)", {"s", "t"}},
                                           ScanCase{R"(s = "" + t)", {"s", "t"}},
                                           ScanCase{R"(s = "it's" & t ' note)", {"s", "t"}},
                                           ScanCase{R"(s = "Rem inside")", {"s"}},
                                           ScanCase{R"(s = "unclosed and more words)", {"s"}}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, ScannerTest,
    ::testing::Values(ScanCase{"x = 12 + y", {"x", "y"}}, ScanCase{"x = 1.5E+3 * y", {"x", "y"}},
                      ScanCase{"x = 1.5e-3*y", {"x", "y"}}, ScanCase{"x = 1D-2 + 2d3", {"x"}},
                      ScanCase{"x = .5 + 3.25", {"x"}}, ScanCase{"x = 1E5", {"x"}},
                      ScanCase{"x = &H1F + &hFF&", {"x"}}, ScanCase{"x = &O17 + &o7%", {"x"}},
                      ScanCase{"x = &17 Or &17&", {"x", "Or"}},
                      ScanCase{"x = 3% + 4& + 5! + 6# + 7@", {"x"}},
                      ScanCase{"x = &HFF&Mask", {"x", "Mask"}},
                      // An "&" before letters that are not all digits is concatenation.
                      ScanCase{"s = a &Hello", {"s", "a", "Hello"}},
                      ScanCase{"s = a&Options", {"s", "a", "Options"}},
                      ScanCase{"Text1(0).Left = 100", {"Text1", "Left"}}));

INSTANTIATE_TEST_SUITE_P(
    Comments, ScannerTest,
    ::testing::Values(ScanCase{"x = 1 ' set x", {"x"}}, ScanCase{"'whole line", {}},
                      ScanCase{"Rem whole line", {}}, ScanCase{"  REM indented", {}},
                      ScanCase{"x = 1: Rem after a colon", {"x"}},
                      ScanCase{"x = 1:rem:y = 2", {"x"}},
                      ScanCase{"Remark = 1: Remove x", {"Remark", "Remove", "x"}},
                      ScanCase{"Rem1 = Rem_2", {"Rem1", "Rem_2"}},
                      ScanCase{"If a Then b Else c 'd e", {"If", "a", "Then", "b", "Else", "c"}}));

INSTANTIATE_TEST_SUITE_P(
    Words, ScannerTest,
    ::testing::Values(ScanCase{"Dim s$, n%, l&, f!, d#, c@", {"Dim", "s", "n", "l", "f", "d", "c"}},
                      ScanCase{"t = Left$(s, 2)", {"t", "Left", "s"}},
                      ScanCase{"Sub Cmd_A\xF1"
                               "adir_Click ()",
                               {"Sub",
                                "Cmd_A\xF1"
                                "adir_Click"}},
                      ScanCase{"\xC9t\xE9 = 1", {"\xC9t\xE9"}},
                      ScanCase{"CMDOK_Click@Z[`{ = aZ", {"CMDOK_Click", "Z", "aZ"}},
                      ScanCase{"Form1.Show", {"Form1", "Show"}},
                      ScanCase{"my_var_1 = _x", {"my_var_1", "x"}},
                      ScanCase{"a = b _\t", {"a", "b"}},
                      ScanCase{"Print #1, a; Tab(5); b", {"Print", "a", "Tab", "b"}},
                      ScanCase{"Label1:", {"Label1"}}, ScanCase{"a\0b = c\0"s, {"a", "b", "c"}},
                      ScanCase{"\0\0\x01\x7F"s, {}}, ScanCase{"", {}}, ScanCase{"   \t  ", {}}));

// Any bytes at all: every word found lies inside the text, starts with a letter and holds
// only identifier characters.
TEST(DllNextIdent, StaysInsideArbitraryBytes) {
  uint32_t seed = 12345;
  const std::string alphabet = "aZ9_.&HhOoEe+-\"'\0\x80\xFF%$# :"s;
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    const int length = static_cast<int>(seed % 24);
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      line += alphabet[(seed >> 16) % alphabet.size()];
    }
    std::string_view rest = line;
    while (!rest.empty()) {
      int32_t start = -1;
      int32_t end = -1;
      FindNextIdentifier(rest, &start, &end);
      if (start < 0) break;
      ASSERT_LT(start, end) << line;
      ASSERT_LE(static_cast<std::size_t>(end), rest.size()) << line;
      const auto first = static_cast<unsigned char>(rest[start]);
      ASSERT_TRUE(std::isalpha(first) || first >= 0x80) << line;
      rest.remove_prefix(end);
    }
  }
}

// Each byte value at each place of a long word and of a long gap, where the scanner reads
// eight bytes at once. Letters (any above 0x7F too), digits and "_" continue a word. In a gap
// a letter starts a word, a quote or comment mark ends the line's words, a digit starts a
// number ("5e5") and "&" a hex one ("&H1"), and every other byte is passed over.
TEST(DllNextIdent, EveryByteValueIsClassedAlikeAtEveryPlace) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool letter = std::isalpha(value) || value >= 0x80;
    for (int32_t at = 1; at < 20; ++at) {
      std::string word(24, 'w');
      word[at] = c;
      int32_t start = -1;
      int32_t end = -1;
      FindNextIdentifier(word, &start, &end);
      EXPECT_EQ(end, letter || std::isdigit(value) || c == '_' ? 24 : at) << value << " at " << at;

      for (const std::string suffix : {"e5", "H1"}) {
        const std::string gap =
            std::string(at, ' ') + c + suffix + std::string(24 - at, ' ') + "zz";
        const int32_t zz = static_cast<int32_t>(gap.size()) - 2;
        int32_t expected = at + 1;
        if (letter) expected = at;
        if (c == '"' || c == '\'') expected = -1;
        if (std::isdigit(value) && suffix == "e5") expected = zz;
        if (c == '&' && suffix == "H1") expected = zz;
        FindNextIdentifier(gap, &start, &end);
        EXPECT_EQ(start, expected) << value << " at " << at << " " << suffix;
      }
    }
  }
}

TEST(DllNextIdent, ReportsOffsetsOfTheFirstIdentifier) {
  int32_t start = 99;
  int32_t end = 99;
  FindNextIdentifier("  x1% = 2", &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);

  FindNextIdentifier("12 ' nothing here", &start, &end);
  EXPECT_LT(start, 0);
}

TEST(NextIdent, LeavesTheTextAfterTheWord) {
  std::string text = "  Call Foo(bar)";
  EXPECT_EQ(NextIdent(text), "Call");
  EXPECT_EQ(text, " Foo(bar)");
  EXPECT_EQ(NextIdent(text), "Foo");
  EXPECT_EQ(text, "(bar)");
}

TEST(NthIdent, CountsFromOneAndKeepsTheText) {
  const std::string line = "Global Const MAX_ITEMS = 10 ' limit";
  EXPECT_EQ(NthIdent(line, 1), "Global");
  EXPECT_EQ(NthIdent(line, 3), "MAX_ITEMS");
  EXPECT_EQ(NthIdent(line, 4), "");
  EXPECT_EQ(NthIdent(line, 0), "");
  EXPECT_EQ(NthIdent(line, -1), "");
}

TEST(StartsWithIgnoreCase, IgnoresCaseAndLeadingBlanks) {
  struct Case {
    std::string prefix, text;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"dim ", "Dim x As Integer", true},
      {"dim ", "  \t DIM x", true},
      {"dim ", "Dim\tx", true},  // a blank in the prefix matches a tab
      {"dim ", "Dimension = 1", false},
      {"dim ", "Dim", false},  // the text is shorter than the prefix
      {"global ", "\tGLOBAL Const A = 1", true},
      {"declare ", "' Declare Function", false},
      {"", "anything", true},
      {"", "", true},
      {"a", "", false},
      {"end sub", "End  Sub", false},
      {"\xF1", "\xD1", false},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartsWithIgnoreCase(c.prefix, c.text), c.matches)
        << '"' << c.prefix << "\" / \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace vexilo
