// Fuzz target: the input as the analysis file (.anl) of the fixed project, opened for reuse
// and followed by the whole analysis.
#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/host.h"
#include "fixed_project.h"
#include "fuzz_support.h"
#include "persist/analysis_file_reader.h"

using namespace vexilo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseFixedTimeZone();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > fuzz::kMaxInput) return 0;
  static const fuzz::ScratchDir dir(fuzz::kFixedProjectDir);
  static const std::string anlPath = [] {
    fuzz::WriteFixedProject(dir);
    return dir.Path("P.anl");
  }();
  fuzz::WriteBytes(anlPath, std::string_view(reinterpret_cast<const char*>(data), size));

  SilentHost host;
  const platform::HostFiles files(fuzz::NowhereEnvironment());
  Analysis analysis(host, files);
  OpenProject(analysis, anlPath, persist::OpenSavedAnalysis, RunDepth::Complete);
  return 0;
}
