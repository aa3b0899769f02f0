// Fuzz target: the input as a project file (.MAK), read into fresh tables.
#include "engine/analysis.h"
#include "engine/host.h"
#include "engine/project_file.h"
#include "fuzz_support.h"

using namespace vexilo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > fuzz::kMaxInput) return 0;
  static const fuzz::ScratchDir dir;
  static const std::string makPath = dir.Path("P.MAK");
  fuzz::WriteBytes(makPath, std::string_view(reinterpret_cast<const char*>(data), size));

  SilentHost host;
  const platform::HostFiles files(fuzz::NowhereEnvironment());
  Analysis analysis(host, files);
  ReadMakFile(analysis, makPath);
  return 0;
}
