// The code pages Basic sources may be written in, and their decoding to UTF-8 without Qt:
// the single-byte pages from tables that agree with the window's converters byte for byte,
// the double-byte pages through the C library's iconv.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vexilo::platform {

inline constexpr int kDefaultCodePage = 1252;

struct CodePage {
  int number;
  std::string_view name;       // as the user chooses it
  std::string_view converter;  // the name the window's text converters know it by
  bool doubleByte;
};

// The offered code pages in the order they are listed.
std::span<const CodePage> OfferedCodePages();
// Null for a number that is not offered.
const CodePage* FindCodePage(int number);

// Whether b starts a two-byte character in the code page (never in a single-byte page).
bool IsLeadByte(int codePage, unsigned char b);

// Source bytes in the code page as UTF-8. A byte that is no character of the page (a broken
// double-byte pair, a lead byte at the end) becomes U+FFFD; an unknown page is read as
// Windows-1252.
std::string DecodeToUtf8(int codePage, std::string_view bytes);

}  // namespace vexilo::platform
