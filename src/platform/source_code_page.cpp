// The offered code pages and their Qt-free decoding.
#include "platform/source_code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/single_byte_pages.h"

namespace vexilo::platform {
namespace {

// clang-format off
constexpr std::array<CodePage, 11> kOffered{{
    {1250, "Central European (Windows-1250)", "windows-1250", false},
    {1251, "Cyrillic (Windows-1251)", "windows-1251", false},
    {1252, "Western European (Windows-1252)", "windows-1252", false},
    {1253, "Greek (Windows-1253)", "windows-1253", false},
    {1254, "Turkish (Windows-1254)", "windows-1254", false},
    {1257, "Baltic (Windows-1257)", "windows-1257", false},
    {874, "Thai (Windows-874)", "windows-874", false},
    {932, "Japanese (Shift-JIS, 932)", "windows-932", true},
    {936, "Simplified Chinese (GBK, 936)", "windows-936", true},
    {949, "Korean (Unified Hangul, 949)", "windows-949", true},
    {950, "Traditional Chinese (Big5, 950)", "windows-950", true},
}};
// clang-format on

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string DecodeSingleByte(const char16_t* upperHalf, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out.push_back(c);
    else
      AppendUtf8(out, upperHalf[b - 0x80]);
  }
  return out;
}

// The C library's name of a double-byte page.
const char* IconvName(int codePage) {
  switch (codePage) {
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    default:
      return "CP950";
  }
}

// How many bytes a character that iconv refuses takes: a lead byte with a following byte of
// the trail range is one broken pair, so the text after it stays in step with its columns.
std::size_t RefusedLength(int codePage, std::string_view rest) {
  if (rest.size() >= 2 && IsLeadByte(codePage, static_cast<unsigned char>(rest[0])) &&
      static_cast<unsigned char>(rest[1]) >= 0x40)
    return 2;
  return 1;
}

std::string DecodeDoubleByte(int codePage, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", IconvName(codePage));
  if (cd == reinterpret_cast<iconv_t>(-1)) return Windows1252ToUtf8(bytes);
  std::string out;
  std::array<char, 1024> buffer;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    char* in = const_cast<char*>(rest.data());
    std::size_t inLeft = rest.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int code = errno;
    out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    rest.remove_prefix(rest.size() - inLeft);
    if (result != static_cast<std::size_t>(-1) || code == E2BIG) continue;
    // EILSEQ or EINVAL (a lead byte at the end): one replacement, then on after it.
    out += kReplacement;
    rest.remove_prefix(RefusedLength(codePage, rest));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::span<const CodePage> OfferedCodePages() {
  return kOffered;
}

const CodePage* FindCodePage(int number) {
  for (const CodePage& page : kOffered)
    if (page.number == number) return &page;
  return nullptr;
}

bool IsLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

std::string DecodeToUtf8(int codePage, std::string_view bytes) {
  const CodePage* page = FindCodePage(codePage);
  if (page != nullptr && page->doubleByte) return DecodeDoubleByte(codePage, bytes);
  if (const char16_t* upperHalf = SingleByteUpperHalf(codePage))
    return DecodeSingleByte(upperHalf, bytes);
  return Windows1252ToUtf8(bytes);
}

}  // namespace vexilo::platform
