// Fuzz target: the input as a module source (A.BAS), analysed whole.
#include "source_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vexilo::fuzz::RunSourceInput("A.BAS", data, size);
}
