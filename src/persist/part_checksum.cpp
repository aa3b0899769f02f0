// The reference part's checksum, summed whole or in chunks.
#include "persist/part_checksum.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "persist/anl_items.h"

namespace vexilo::persist {
namespace {

// Sums two stretches of text as if they were one, and reads and writes the text form of the
// result. PartChecksum cuts the joined text into chunks, ChunkSums sums each from the same start
// value, and CombinedChunkSums sums those sums. No chunk's sum depends on another's, so ranges of
// chunks can be summed in any order, but they must be combined in chunk order.
constexpr std::size_t kSmallestChunk = std::size_t{1} << 10;
constexpr std::size_t kLargestChunk = std::size_t{1} << 26;

// Parsing stops at the first character that is no hex digit, so the end pointer is compared too:
// "12G45678" stops after two and is refused.
bool HexSum(std::string_view digits, uint32_t* sum) {
  return digits.size() == 8 &&
         std::from_chars(digits.data(), digits.data() + 8, *sum, 16).ptr == digits.data() + 8;
}

}  // namespace

bool ParsePartCheck(std::string_view trailer, PartCheck* check) {
  if (trailer.size() < 9 || trailer[0] != ' ' || !HexSum(trailer.substr(1, 8), &check->sum))
    return false;
  check->chunk = 0;
  if (trailer.size() == 9) return true;
  const std::string_view digits = trailer.substr(10);
  // Eight digits are enough for the largest chunk, 67108864.
  if (trailer[9] != ' ' || digits.empty() || digits.size() > 8) return false;
  std::size_t chunk = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), chunk).ptr !=
      digits.data() + digits.size())
    return false;
  // The lower bound also refuses a written 0, which would otherwise pass for a part summed whole.
  if (chunk < kSmallestChunk || chunk > kLargestChunk) return false;
  check->chunk = chunk;
  return true;
}

std::string PartCheckText(const PartCheck& check) {
  std::string text = " " + ChecksumText(check.sum);
  if (check.chunk != 0) text += " " + std::to_string(check.chunk);
  return text;
}

std::size_t ChunkCount(std::size_t bytes, std::size_t chunk) {
  // Rounds up: 65,537 bytes in chunks of 65,536 make 2, and no bytes make 0. The chunk must not be
  // 0.
  return (bytes + chunk - 1) / chunk;
}

uint32_t ChunkSum(std::string_view first, std::string_view second, std::size_t chunk,
                  std::size_t k) {
  const std::size_t from = k * chunk;
  const std::size_t to = from + chunk;
  uint32_t sum = kChecksumStart;
  if (from < first.size()) sum = Checksum(sum, first.substr(from, to - from));
  if (to > first.size()) {
    // With 100 bytes in first and a chunk of 64, chunk 1 takes bytes 64 to 99 of first and then 28
    // of second; chunk 2 starts at byte 28 of second.
    const std::size_t secondFrom = from > first.size() ? from - first.size() : 0;
    if (secondFrom < second.size())
      sum = Checksum(sum, second.substr(secondFrom, to - first.size() - secondFrom));
  }
  return sum;
}

uint32_t CombinedChunkSums(const uint32_t* sums, std::size_t count) {
  uint32_t sum = kChecksumStart;
  for (std::size_t k = 0; k < count; ++k) {
    const char bytes[4] = {
        static_cast<char>(sums[k] & 0xFF), static_cast<char>(sums[k] >> 8 & 0xFF),
        static_cast<char>(sums[k] >> 16 & 0xFF), static_cast<char>(sums[k] >> 24 & 0xFF)};
    sum = Checksum(sum, std::string_view(bytes, 4));
  }
  return sum;
}

namespace {

// Four chunks of the same length summed side by side: each sum waits on its own last step
// only, so on one thread the four chains overlap where one chain would wait at every byte.
void SumFourChunks(const char* text, std::size_t chunk, uint32_t* sums) {
  uint32_t s0 = kChecksumStart, s1 = kChecksumStart, s2 = kChecksumStart, s3 = kChecksumStart;
  // Bytes are read unsigned, since a signed char above 127 would spread its sign bit over the
  // whole sum.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t k = 0; k < chunk; ++k) {
    // This step has to give what Checksum gives, as ChunkSums mixes sums from both.
    s0 = (s0 ^ p[k]) * 16777619u;
    s1 = (s1 ^ p[k + chunk]) * 16777619u;
    s2 = (s2 ^ p[k + 2 * chunk]) * 16777619u;
    s3 = (s3 ^ p[k + 3 * chunk]) * 16777619u;
  }
  sums[0] = s0;
  sums[1] = s1;
  sums[2] = s2;
  sums[3] = s3;
}

}  // namespace

void ChunkSums(std::string_view first, std::string_view second, std::size_t chunk, std::size_t k,
               std::size_t count, uint32_t* sums) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t at = k + done;
    // All four chunks must lie inside first. With 300,000 bytes there and chunks of 65,536, chunks
    // 0 to 3 go together; chunk 4, which crosses the end of first, goes through ChunkSum.
    if (done + 4 <= count && (at + 4) * chunk <= first.size()) {
      SumFourChunks(first.data() + at * chunk, chunk, sums + done);
      done += 4;
    } else {
      sums[done] = ChunkSum(first, second, chunk, at);
      ++done;
    }
  }
}

uint32_t PartChecksum(std::string_view first, std::string_view second, std::size_t chunk) {
  // Must come before ChunkCount, which divides by chunk. Even a single chunk gives a different
  // result from this one, because its sum is summed again.
  if (chunk == 0) return Checksum(Checksum(kChecksumStart, first), second);
  std::vector<uint32_t> sums(ChunkCount(first.size() + second.size(), chunk));
  ChunkSums(first, second, chunk, 0, sums.size(), sums.data());
  return CombinedChunkSums(sums.data(), sums.size());
}

}  // namespace vexilo::persist
