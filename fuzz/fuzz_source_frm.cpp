// Fuzz target: the input as a form source (A.FRM), analysed whole.
#include "source_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vexilo::fuzz::RunSourceInput("A.FRM", data, size);
}
