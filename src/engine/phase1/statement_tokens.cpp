// Statement tokens: words, string literals and the four punctuation tokens.
#include "engine/phase1/statement_tokens.h"

#include <cstdint>

#include "engine/text_utils.h"

namespace vexilo {
namespace {

// The bytes that end a word, by table: every byte of a declaration passes this test.
enum : uint8_t { kTypeSuffix = 1, kEndsWord = 2 };
struct TokenClasses {
  uint8_t of[256] = {};
  constexpr TokenClasses() {
    for (const char c : {'!', '@', '$', '%', '&', '#'})
      of[static_cast<unsigned char>(c)] = kTypeSuffix | kEndsWord;
    for (const char c : {',', '(', ')', ' ', '\t'}) of[static_cast<unsigned char>(c)] = kEndsWord;
  }
};
constexpr TokenClasses kTokenClasses;

bool IsTypeSuffix(char c) {
  return kTokenClasses.of[static_cast<unsigned char>(c)] & kTypeSuffix;
}

bool EndsWord(char c) {
  return kTokenClasses.of[static_cast<unsigned char>(c)] & kEndsWord;
}

}  // namespace

std::string_view NextToken(std::string_view* text) {
  std::string_view& t = *text;
  while (true) {
    std::size_t i = 0;
    while (i < t.size() && IsBlank(t[i])) ++i;
    t.remove_prefix(i);
    if (t.empty()) return {};
    const char c = t[0];
    if (c == '\'') {
      t = {};
      return {};
    }
    if (c == '"') {
      const std::size_t j = ClosingQuote(t, 0);
      if (j == std::string_view::npos) {
        const std::string_view token = t;
        t = {};
        return token;
      }
      const std::string_view token = t.substr(0, j + 1);
      t.remove_prefix(j + 1);
      return token;
    }
    if (c == '=' || c == '(' || c == ')' || c == ',') {
      const std::string_view token = t.substr(0, 1);
      t.remove_prefix(1);
      return token;
    }
    if (IsTypeSuffix(c)) {
      // A stray suffix (as in "&H10") is skipped; the statement goes on.
      t.remove_prefix(1);
      continue;
    }
    std::size_t j = 0;
    while (j < t.size() && !EndsWord(t[j])) ++j;
    const std::string_view token = t.substr(0, j);
    t.remove_prefix(j);
    if (!t.empty() && IsTypeSuffix(t[0])) t.remove_prefix(1);
    return token;
  }
}

}  // namespace vexilo
