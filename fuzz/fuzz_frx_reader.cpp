// Fuzz target: the input as a form resource file: every item listed, then one item read at
// offsets taken from the input's first bytes.
#include <cstring>

#include "fuzz_support.h"
#include "tools/frx_reader.h"

using namespace vexilo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > fuzz::kMaxInput) return 0;
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  std::vector<tools::FrxItem> items;
  std::string error;
  tools::ReadFrxItems(contents, &items, &error);
  int32_t offset = 0;
  if (size >= 4) std::memcpy(&offset, data, 4);
  tools::FrxItem item;
  for (const int64_t at : {int64_t{0}, int64_t{offset}, static_cast<int64_t>(size) - 1})
    tools::ReadFrxItem(contents, at, &item, &error);
  return 0;
}
