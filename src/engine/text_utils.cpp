// Text routines of the parsers and path utilities.
#include "engine/text_utils.h"

#include <cmath>
#include <cstdlib>

namespace vexilo {
namespace {

// Folds ASCII case, cuts pieces off the front of a string, finds closing quotes and converts text
// to numbers and times to text. Case-blind equality and ordering both go through LowerAscii, so
// bytes outside A to Z count as they stand. GetToken and GetWord shorten the string passed to
// them, so repeated calls walk through it, while NthWord does this on its own copy. IntegerValue
// rests on NumericValue. Nothing is remembered between calls.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool IsWordSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '-';
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned so that bytes from 0x80 on sort after ASCII, whether or not plain char
    // is signed.
    const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal beginnings the shorter text comes first: "ab" before "ABC".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string FixedText(std::string_view text, std::size_t length) {
  return std::string(FixedTextView(text, length));
}

std::string GetToken(std::string& text, std::string_view sep) {
  // An empty sep would be found at 0 and erase nothing, so a caller looping until text is empty
  // would never end; it counts as not found instead.
  const std::size_t pos = sep.empty() ? std::string::npos : text.find(sep);
  if (pos == std::string::npos) {
    std::string piece;
    piece.swap(text);
    return piece;
  }
  std::string piece = text.substr(0, pos);
  text.erase(0, pos + sep.size());
  return piece;
}

std::string GetWord(std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && !IsWordSeparator(text[pos])) ++pos;
  if (pos == text.size()) {
    std::string word;
    word.swap(text);
    return word;
  }
  // The separator stays on the word: "foo-bar" gives "foo-", then "bar". Two separators in a row
  // make the second a word by itself.
  std::string word = text.substr(0, pos + 1);
  text.erase(0, pos + 1);
  return word;
}

std::string NthWord(std::string text, int n) {
  std::string word;
  for (int i = 0; i < n; ++i) {
    // Asking past the last word gives an empty string, not the last word again; n of 0 or less
    // skips the loop and is empty too.
    if (text.empty()) return std::string();
    word = GetWord(text);
  }
  return word;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t pos = text.find(find, from);
    if (pos == std::string_view::npos) break;
    out.append(text.substr(from, pos - from));
    out.append(repl);
    // The search goes on in the original text, so matches do not overlap and repl is never
    // searched: "aaa" with "aa" replaced by "b" becomes "ba".
    from = pos + find.size();
  }
  out.append(text.substr(from));
  return out;
}

// Steps over doubled quotes in pairs. In "a""b" opened at 0, the pair at 2 and 3 is skipped and 5
// is returned.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
  std::size_t j = open + 1;
  while (j < text.size()) {
    if (text[j] != '"') {
      ++j;
    } else if (j + 1 < text.size() && text[j + 1] == '"') {
      j += 2;
    } else {
      return j;
    }
  }
  return std::string_view::npos;
}

double NumericValue(std::string_view text) {
  // Blanks, tabs and line feeds are ignored anywhere in the number, as the platform does.
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') digits.push_back(c);
  if (digits.size() >= 2 && digits[0] == '&') {
    const char radix = UpperAscii(digits[1]);
    // A bare & also means octal, with digits starting right after it: &17 is 1 * 8 + 7 = 15, while
    // &H1F is 31.
    const int base = radix == 'H' ? 16 : radix == 'O' ? 8 : 0;
    const std::size_t start = base ? 2 : 1;
    long long value = 0;
    for (std::size_t i = start; i < digits.size(); ++i) {
      const char c = UpperAscii(digits[i]);
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || d >= (base ? base : 8)) break;
      value = value * (base ? base : 8) + d;
      // Stopping at the first value beyond 32 bits keeps value from overflowing, however many
      // digits follow.
      if (value > 0xFFFFFFFFLL) break;
    }
    return static_cast<double>(value);
  }
  // The longest prefix of sign, digits, point and exponent.
  std::size_t i = 0;
  std::string number;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) number.push_back(digits[i++]);
  bool any = false;
  while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9')
    number.push_back(digits[i++]), any = true;
  if (i < digits.size() && digits[i] == '.') {
    number.push_back(digits[i++]);
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9')
      number.push_back(digits[i++]), any = true;
  }
  // A sign or point without a digit is no number.
  if (!any) return 0;
  if (i < digits.size() && (UpperAscii(digits[i]) == 'E' || UpperAscii(digits[i]) == 'D')) {
    // The exponent is gathered apart and added only if it has digits, so "2E+" is 2. A D is
    // written as e, which strtod understands: "1.5D3" is 1500.
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < digits.size() && (digits[j] == '+' || digits[j] == '-'))
      exponent.push_back(digits[j++]);
    bool expDigits = false;
    while (j < digits.size() && digits[j] >= '0' && digits[j] <= '9')
      exponent.push_back(digits[j++]), expDigits = true;
    if (expDigits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as 1e999, gives 0, not infinity.
  return std::isfinite(value) ? value : 0;
}

int32_t IntegerValue(std::string_view text) {
  // Halves round away from zero: 2.5 to 3, -2.5 to -3. The limits are tested before the cast,
  // which is undefined for a double outside the int32_t range.
  const double value = std::round(NumericValue(text));
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

std::string LocalTimeText(std::time_t when, const char* format) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return std::string();
  char buffer[64];
  // strftime returns 0 when the result does not fit the buffer, which makes the text empty.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

}  // namespace vexilo
