// The identifier scanner and prefix test of the companion library. The scanner is a single
// forward pass without allocation; every byte value, NUL included, is handled.
#include "engine/companion/identifier_scanner.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vexilo {
namespace {

using Pos = std::size_t;

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsOctalDigit(char c) {
  return c >= '0' && c <= '7';
}
bool IsHexDigit(char c) {
  const char l = LowerAscii(c);
  return IsDigit(c) || (l >= 'a' && l <= 'f');
}

// Character classes by table: the scanner looks at every byte of every source twice.
// Windows-1252 letters such as the "ñ" of Cmd_Añadir lie above 0x7F. kStops marks the bytes
// that end a run of plain ones (blanks, operators, separators): letters, digits, quotes, the
// comment mark, "&" and the point.
enum : uint8_t { kLetter = 1, kIdentChar = 2, kStops = 4 };
struct CharClasses {
  uint8_t of[256] = {};
  char lower[256] = {};  // ASCII capitals folded, every other byte as it is
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) {
      lower[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
      const bool digit = c >= '0' && c <= '9';
      const bool ident = letter || digit || c == '_';
      const bool stops = letter || digit || c == '"' || c == '\'' || c == '&' || c == '.';
      of[c] = static_cast<uint8_t>((letter ? kLetter : 0) | (ident ? kIdentChar : 0) |
                                   (stops ? kStops : 0));
    }
  }
};
constexpr CharClasses kClasses;

inline uint8_t ClassOf(char c) {
  return kClasses.of[static_cast<unsigned char>(c)];
}
inline bool IsLetter(char c) {
  return ClassOf(c) & kLetter;
}
inline bool IsIdentChar(char c) {
  return ClassOf(c) & kIdentChar;
}
bool IsTypeSuffix(char c) {
  return c == '%' || c == '&' || c == '!' || c == '#' || c == '@' || c == '$';
}

static_assert(std::endian::native == std::endian::little, "words are folded eight bytes a step");

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// For eight bytes below 0x80 at once: the high bit of each byte from lo to hi. No byte
// carries into the next.
constexpr uint64_t InRange(uint64_t low7, uint8_t lo, uint8_t hi) {
  return (low7 + (0x80 - lo) * kOnes) & ~(low7 + (0x7F - hi) * kOnes);
}

inline Pos SkipIdentChars(std::string_view text, Pos i) {
  while (i < text.size() && IsIdentChar(text[i])) ++i;
  return i;
}

Pos SkipDigits(std::string_view text, Pos i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

Pos SkipTypeSuffix(std::string_view text, Pos i) {
  return (i < text.size() && IsTypeSuffix(text[i])) ? i + 1 : i;
}

// text[i] is the opening quote; returns the offset after the closing one. A doubled quote is
// a quote inside the literal; an unclosed literal runs to the end of the line.
Pos SkipString(std::string_view text, Pos i) {
  ++i;
  while (i < text.size()) {
    if (text[i] != '"') {
      ++i;
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      i += 2;
    } else {
      return i + 1;
    }
  }
  return i;
}

// text[i] is a digit, or a point before a digit: 12, 1.5, .5, 1.5E+3, 1D-2, each with an
// optional type suffix. An exponent letter counts only when digits follow it.
Pos SkipDecimal(std::string_view text, Pos i) {
  i = SkipDigits(text, i);
  if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) i = SkipDigits(text, i + 1);
  if (i < text.size()) {
    const char e = LowerAscii(text[i]);
    if (e == 'e' || e == 'd') {
      Pos j = i + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      if (j < text.size() && IsDigit(text[j])) i = SkipDigits(text, j);
    }
  }
  return SkipTypeSuffix(text, i);
}

// text[i] is "&". Returns the offset after an &H1F, &O17 or &17 literal (with its type
// suffix), or i when the "&" is an operator: "a &Hello" names Hello, so a letter run after
// the "&" is a number only when all of it is hex or octal digits.
Pos SkipAmpersandNumber(std::string_view text, Pos i) {
  const Pos first = i + 1;
  if (first >= text.size()) return i;
  if (IsDigit(text[first])) return SkipTypeSuffix(text, SkipDigits(text, first));
  const char kind = LowerAscii(text[first]);
  if (kind != 'h' && kind != 'o') return i;
  const Pos runEnd = SkipIdentChars(text, first + 1);
  if (runEnd == first + 1) return i;
  for (Pos j = first + 1; j < runEnd; ++j) {
    if (kind == 'h' ? !IsHexDigit(text[j]) : !IsOctalDigit(text[j])) return i;
  }
  return SkipTypeSuffix(text, runEnd);
}

bool IsRem(std::string_view text, Pos start, Pos end) {
  return end - start == 3 && LowerAscii(text[start]) == 'r' && LowerAscii(text[start + 1]) == 'e' &&
         LowerAscii(text[start + 2]) == 'm';
}

// Eight bytes with the ASCII capitals lower-cased: a capital gets its bit 0x20. Bytes from
// 0x80 on are left alone, and no byte carries into the next.
constexpr uint64_t LowerEight(uint64_t bytes) {
  const uint64_t low7 = bytes & ~kHighBits;
  return bytes | ((InRange(low7, 'A', 'Z') & ~bytes & kHighBits) >> 2);
}

}  // namespace

// Phase 1 asks this of every statement for several prefixes: equal bytes pass at once, the
// fold is a table look-up.
bool StartsWithIgnoreCase(std::string_view prefix, std::string_view text) {
  Pos i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (text.size() - i < prefix.size()) return false;
  const char* t = text.data() + i;
  for (Pos k = 0; k < prefix.size(); ++k) {
    const char p = prefix[k];
    const char c = t[k];
    if (p == c) continue;
    if (kClasses.lower[static_cast<unsigned char>(p)] ==
        kClasses.lower[static_cast<unsigned char>(c)])
      continue;
    if (p == ' ' && c == '\t') continue;
    return false;
  }
  return true;
}

namespace {

// The next identifier of text from offset i: its start and end, or start = npos. Comments
// and unclosed literals run to the end of the text: the text is one line.
struct Found {
  Pos start;
  Pos end;
};
inline Found ScanIdentifier(std::string_view text, Pos i) {
  const Pos n = text.size();
  while (true) {
    while (i < n && !(ClassOf(text[i]) & kStops)) ++i;
    if (i >= n) break;
    const char c = text[i];
    if (IsLetter(c)) {
      const Pos identEnd = SkipIdentChars(text, i + 1);
      if (IsRem(text, i, identEnd)) break;  // a Rem comment
      return {i, identEnd};
    }
    if (c == '\'') break;
    if (c == '"') {
      i = SkipString(text, i);
    } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(text[i + 1]))) {
      i = SkipDecimal(text, i);
    } else if (c == '&') {
      const Pos after = SkipAmpersandNumber(text, i);
      i = after > i ? after : i + 1;
    } else {
      ++i;  // a point that starts no number
    }
  }
  return {std::string_view::npos, std::string_view::npos};
}

// Offsets are 32-bit, so a line longer than that is scanned only up to that length.
inline std::string_view Capped(std::string_view text) {
  constexpr auto kMaxLength = static_cast<Pos>(std::numeric_limits<int32_t>::max());
  return text.size() > kMaxLength ? text.substr(0, kMaxLength) : text;
}

}  // namespace

// When no identifier is left both start and end are -1.
void FindNextIdentifier(std::string_view text, int32_t* start, int32_t* end) {
  const Found found = ScanIdentifier(Capped(text), 0);
  const bool any = found.start != std::string_view::npos;
  if (start) *start = any ? static_cast<int32_t>(found.start) : -1;
  if (end) *end = any ? static_cast<int32_t>(found.end) : -1;
}

std::string_view NextIdentView(std::string_view* text) {
  if (!text) return {};
  const Found found = ScanIdentifier(Capped(*text), 0);
  if (found.start == std::string_view::npos) {
    *text = {};
    return {};
  }
  const std::string_view word = text->substr(found.start, found.end - found.start);
  text->remove_prefix(found.end);
  return word;
}

// The word is folded after the scan found it, in the same call: eight bytes a step while the
// line lasts, into room that only grows and may take a few bytes past the word.
std::string_view NextIdentFolded(std::string_view* text, std::string* lowered) {
  if (!text) return {};
  const Found found = ScanIdentifier(Capped(*text), 0);
  if (found.start == std::string_view::npos) {
    *text = {};
    return {};
  }
  const std::size_t length = found.end - found.start;
  const std::size_t room = (length + 7) & ~std::size_t{7};
  if (lowered->size() < room) lowered->resize(room);
  const char* from = text->data() + found.start;
  const std::size_t readable = text->size() - found.start;
  char* to = lowered->data();
  std::size_t k = 0;
  for (; k < length && k + 8 <= readable; k += 8) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, from + k, 8);
    bytes = LowerEight(bytes);
    std::memcpy(to + k, &bytes, 8);
  }
  for (; k < length; ++k) to[k] = kClasses.lower[static_cast<unsigned char>(from[k])];
  text->remove_prefix(found.end);
  return std::string_view(to, length);
}

std::string NextIdent(std::string& text) {
  int32_t start = -1;
  int32_t end = -1;
  FindNextIdentifier(text, &start, &end);
  if (start < 0) {
    text.clear();
    return {};
  }
  std::string word = text.substr(start, end - start);
  text.erase(0, end);
  return word;
}

std::string NthIdent(std::string_view text, int n) {
  std::string_view word;
  for (int k = 0; k < n; ++k) {
    word = NextIdentView(&text);
    if (word.empty()) break;
  }
  return std::string(word);
}

}  // namespace vexilo
