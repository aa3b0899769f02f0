// Buffered line reading of a source file.
#include "engine/phase1/source_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexilo {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
// A line longer than this reads the rest of the file at once, so the window is never more
// than the file: doubling it further could take twice the line.
constexpr std::size_t kMaxDoubledWindow = 8 * 1024 * 1024;

// Zero bytes kept after the last one read, so that the line-end search may read a whole
// 16-byte group where a line ends near the end of the window.
constexpr std::size_t kSlack = 16;

// The offset of the first CR or LF in data[from, size), size when there is none; the kSlack
// bytes after size are zeros. A line is read twice per analysis, and most are shorter than a
// library call's set-up is worth: 16 bytes a step, or 8 where SSE2 is missing.
std::size_t LineEndIn(const char* data, std::size_t from, std::size_t size) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (std::size_t i = from; i < size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
    if (ends != 0) return std::min(size, i + static_cast<std::size_t>(std::countr_zero(ends)));
  }
  return size;
#else
  // A byte equal to CR or LF becomes a zero byte after the XOR; the lowest flagged byte of
  // the zero-byte test is exact.
  static_assert(std::endian::native == std::endian::little, "the line-end search reads words");
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  for (std::size_t i = from; i < size; i += 8) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, data + i, 8);
    const uint64_t lf = bytes ^ (kOnes * '\n');
    const uint64_t cr = bytes ^ (kOnes * '\r');
    const uint64_t ends = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHigh;
    if (ends != 0) return std::min(size, i + static_cast<std::size_t>(std::countr_zero(ends) / 8));
  }
  return size;
#endif
}

}  // namespace

bool SourceReader::Open(const platform::HostFiles& files, std::string_view path,
                        std::string* error) {
  size_ = 0;
  base_ = 0;
  pos_ = 0;
  length_ = 0;
  if (!files.OpenFile(path, &file_, error)) return false;
  length_ = file_.Size();
  if (length_ == 0) return true;
  std::string failure;
  if (ReadMore(&failure) || failure.empty()) return true;
  if (error != nullptr) *error = failure;
  file_.Close();
  return false;
}

void SourceReader::OpenText(std::string text) {
  file_.Close();
  if (room_ < text.size()) {
    window_ = std::make_unique_for_overwrite<char[]>(text.size() + kSlack);
    room_ = text.size();
  }
  std::memcpy(window_.get(), text.data(), text.size());
  size_ = text.size();
  std::memset(window_.get() + size_, 0, kSlack);
  base_ = 0;
  pos_ = 0;
  length_ = static_cast<int64_t>(size_);
}

bool SourceReader::ReadMore(std::string* error) {
  if (!file_.IsOpen() || !MoreToRead()) return false;
  const std::size_t kept = size_ - pos_;
  base_ += static_cast<int64_t>(pos_);
  const auto rest = static_cast<std::size_t>(length_ - base_) - kept;
  std::size_t wanted = std::max(kBlockSize, kept);
  if (kept + wanted > kMaxDoubledWindow) wanted = rest;
  wanted = std::min(wanted, rest);
  // Exactly the room wanted: growing by doubling could take twice a long line.
  if (room_ < kept + wanted) {
    auto wider = std::make_unique_for_overwrite<char[]>(kept + wanted + kSlack);
    if (kept > 0) std::memcpy(wider.get(), window_.get() + pos_, kept);
    window_ = std::move(wider);
    room_ = kept + wanted;
  } else if (kept > 0) {
    std::memmove(window_.get(), window_.get() + pos_, kept);
  }
  pos_ = 0;
  size_ = kept;
  const int64_t got = file_.ReadAt(base_ + static_cast<int64_t>(kept), window_.get() + kept,
                                   static_cast<int64_t>(wanted), error);
  if (got <= 0) {
    // The file shrank since it was opened, or could not be read on: it ends here.
    length_ = base_ + static_cast<int64_t>(kept);
    std::memset(window_.get() + size_, 0, kSlack);
    return false;
  }
  size_ = kept + static_cast<std::size_t>(got);
  std::memset(window_.get() + size_, 0, kSlack);
  return true;
}

void SourceReader::Seek(int64_t position) {
  const int64_t offset = std::clamp<int64_t>(position - 1, 0, length_);
  if (offset >= base_ && offset <= base_ + static_cast<int64_t>(size_)) {
    pos_ = static_cast<std::size_t>(offset - base_);
    return;
  }
  size_ = 0;
  base_ = offset;
  pos_ = 0;
}

std::string_view SourceReader::ReadLine() {
  for (;;) {
    if (pos_ >= size_ && !ReadMore()) return {};
    const std::size_t end = LineEndIn(window_.get(), pos_, size_);
    const std::size_t start = pos_;
    if (end == size_) {
      if (MoreToRead() && ReadMore()) continue;
      pos_ = size_;
    } else if (window_[end] == '\r') {
      // Whether an LF follows a CR at the window's end is known only once more is read.
      if (end + 1 == size_ && MoreToRead() && ReadMore()) continue;
      pos_ = end + 1;
      if (pos_ < size_ && window_[pos_] == '\n') ++pos_;
    } else {
      pos_ = end + 1;
    }
    return std::string_view(window_.get() + start, end - start);
  }
}

}  // namespace vexilo
