// A few characters of each offered code page as bytes and as UTF-8, shared by the tests of
// the Qt-free decoder and of the windows' decoder, which must agree.
#pragma once

#include <array>

namespace vexilo::testing {

struct CodePageSample {
  int codePage;
  const char* bytes;
  const char* utf8;
};

inline constexpr std::array<CodePageSample, 11> kCodePageSamples{{
    {1250, "\x8A\xB9\xE8", "Šąč"},
    {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
    {1252, "Caf\xE9 \x80 \x81", "Café € \u0081"},
    {1253, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
    {1254, "\xDE\xFE\xD0\xF0\xDD\xFD", "ŞşĞğİı"},
    {1257, "\xC0\xE0\xD0\xF0", "ĄąŠš"},
    {874, "\xA1\xD2\xC3", "การ"},
    // A trail byte may be a backslash; half-width katakana are single bytes.
    {932, "\x93\xFA\x96\x7B \x83\x5C\x95\x5C \xB1", "日本 ソ表 ｱ"},
    {936, "\xD6\xD0\xCE\xC4", "中文"},
    {949, "\xC7\xD1\xB1\xDB", "한글"},
    {950, "\xA4\xA4\xA4\xE5", "中文"},
}};

}  // namespace vexilo::testing
