// What an archiver lists of an archive ("arj l", "7z l"), for tests that pack for real.
#pragma once

#include <string>

#include "platform/process.h"

namespace vexilo::testing {

// The listing on standard output; empty when the program could not be run. exitCode gets
// the archiver's exit status.
inline std::string ArchiveListing(const std::string& program, const std::string& archive,
                                  int* exitCode = nullptr) {
  std::string listing;
  platform::ProcessOptions options;
  options.wait = true;
  options.output = &listing;
  options.timeoutMs = 20000;
  platform::ProcessResult result;
  if (!platform::StartProgram({program, "l", archive}, options, &result)) return std::string();
  if (exitCode != nullptr) *exitCode = result.exitCode;
  return listing;
}

}  // namespace vexilo::testing
