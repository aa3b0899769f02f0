// Windows-1252 decoding.
#include "platform/code_page.h"

#include <cstddef>
#include <cstdint>

namespace vexilo::platform {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Picks the shortest of the one-, two- and three-byte forms; there is no four-byte form, so cp
// must not exceed 0xFFFF. For example, 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative; the cast keeps the comparisons
    // right and the table index within 0..31.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out.push_back(c);
    else if (b < 0xA0)
      AppendUtf8(out, kHighControls[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

// Folds in place, since each pair replaced here has the same length in both cases.
std::string FoldCaseUtf8(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b >= 'A' && b <= 'Z') {
      out[i] = static_cast<char>(b + 32);
      continue;
    }
    // Bytes of other sequences pass one at a time, unchanged: continuation bytes are neither ASCII
    // letters nor these two lead bytes.
    if (i + 1 >= out.size() || (b != 0xC3 && b != 0xC5)) continue;
    const auto next = static_cast<unsigned char>(out[i + 1]);
    // Only the lead byte is passed over, so in C3 41 the 'A' is still folded on the next turn.
    if (next < 0x80 || next > 0xBF) continue;  // not a two-byte sequence
    if (b == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
      // É, C3 89, becomes é, C3 A9.
      out[i + 1] = static_cast<char>(next + 0x20);  // U+00C0..U+00DE, the sign × aside
    } else if (b == 0xC5 && (next == 0xA0 || next == 0x92 || next == 0xBD)) {
      out[i + 1] = static_cast<char>(next + 1);  // Š, Œ, Ž
    } else if (b == 0xC5 && next == 0xB8) {
      out[i] = static_cast<char>(0xC3);  // Ÿ is U+0178, ÿ is U+00FF
      out[i + 1] = static_cast<char>(0xBF);
    }
    // Steps over the pair's second byte, whether or not it was folded.
    ++i;
  }
  return out;
}

}  // namespace vexilo::platform
