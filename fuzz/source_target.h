// The source targets' common run: the input as the one source file of a one-file project,
// then the whole analysis (both phases and the dead-code pass).
#pragma once

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/host.h"
#include "fuzz_support.h"

namespace vexilo::fuzz {

inline int RunSourceInput(const char* sourceName, const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const ScratchDir dir;
  static const std::string makPath = [&] {
    const std::string path = dir.Path("P.MAK");
    WriteBytes(path, Crlf(std::string(sourceName) + "\n"));
    return path;
  }();
  WriteBytes(dir.Path(sourceName), std::string_view(reinterpret_cast<const char*>(data), size));

  SilentHost host;
  const platform::HostFiles files(NowhereEnvironment());
  Analysis analysis(host, files);
  OpenProject(analysis, makPath, nullptr, RunDepth::Complete);
  return 0;
}

}  // namespace vexilo::fuzz
