// The text routines shared by the parsers: they consume the caller's text from the left.
// Bytes are Windows-1252; case folding touches ASCII letters only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace vexilo {

// A blank in source text: a space or a tab.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Byte-wise comparison of the lower-cased texts: < 0, 0 or > 0.
int CompareIgnoreCase(std::string_view a, std::string_view b);

// Blanks and tabs; in this header because every line of every source is trimmed.
inline std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}
inline std::string_view TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}
inline std::string_view Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}
// Spaces only: the padding of fixed-length fields; every name look-up trims its name.
inline std::string_view TrimTrailingSpaces(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// Cut to length characters, trailing spaces removed: a fixed-length text field.
std::string FixedText(std::string_view text, std::size_t length);
// The same, as a view into text.
inline std::string_view FixedTextView(std::string_view text, std::size_t length) {
  return TrimTrailingSpaces(text.substr(0, length));
}

// The text before the first sep; text becomes what follows it (or empty).
std::string GetToken(std::string& text, std::string_view sep);
// Up to and including the first blank, tab, line feed or "-"; else all of text.
std::string GetWord(std::string& text);
// The n-th GetWord of a copy of text (empty when the text runs out).
std::string NthWord(std::string text, int n);
// Every occurrence of find replaced, scanning on after each inserted repl.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl);

// when in local time, formatted by strftime; empty when it cannot be converted.
std::string LocalTimeText(std::time_t when, const char* format);

// The offset of the quote that closes the string literal opened at text[open]; a doubled
// quote stands for one quote inside it. npos when the literal is not closed.
std::size_t ClosingQuote(std::string_view text, std::size_t open);

// The platform's numeric conversion of text: leading blanks skipped, 0 for no number.
double NumericValue(std::string_view text);
// NumericValue rounded to a whole number and held within the 32-bit range.
int32_t IntegerValue(std::string_view text);

}  // namespace vexilo
