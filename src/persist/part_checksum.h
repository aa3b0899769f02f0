// The reference part's checksum. The part is most of a big analysis file, and summing it byte
// after byte took a reopen longer than all the rest of its work on threads; so it is cut into
// chunks of a fixed size, each chunk summed on its own from the start value, and the chunks'
// sums summed in order, as four bytes each, low byte first. Glued to the pseudo-section's name
// as " CHECK CHUNK"; " CHECK" alone, as an older writer wrote it, is the part summed whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo::persist {

inline constexpr std::size_t kPartChunk = std::size_t{1} << 16;

struct PartCheck {
  uint32_t sum = 0;
  std::size_t chunk = 0;  // 0: summed whole
};

// False for anything but " CHECK" or " CHECK CHUNK" with a chunk from 1 KiB to 64 MiB.
bool ParsePartCheck(std::string_view trailer, PartCheck* check);
std::string PartCheckText(const PartCheck& check);

// The text checked is the bytes of `first` followed by those of `second`: the part around the
// checksum itself.
std::size_t ChunkCount(std::size_t bytes, std::size_t chunk);
uint32_t ChunkSum(std::string_view first, std::string_view second, std::size_t chunk,
                  std::size_t k);
// The sums of chunks k..k+count-1 into sums[0..count-1], four side by side where they can be.
void ChunkSums(std::string_view first, std::string_view second, std::size_t chunk, std::size_t k,
               std::size_t count, uint32_t* sums);
uint32_t CombinedChunkSums(const uint32_t* sums, std::size_t count);
// The whole checksum on the caller's thread; chunk 0 sums it whole.
uint32_t PartChecksum(std::string_view first, std::string_view second, std::size_t chunk);

}  // namespace vexilo::persist
