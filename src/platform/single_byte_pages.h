// Decoding tables of the single-byte code pages besides Windows-1252.
#pragma once

namespace vexilo::platform {

// The code points of bytes 0x80..0xFF (128 entries; bytes below are ASCII), or null when
// the page has no table here.
const char16_t* SingleByteUpperHalf(int codePage);

}  // namespace vexilo::platform
