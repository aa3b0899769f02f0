// Generating a synthetic Visual Basic 3 project into a directory: BENCH.MAK, the forms,
// GLOBAL.BAS and the modules. The same options always give byte-identical files.
#pragma once

#include <cstdint>
#include <string>

namespace vexilo::bench {

struct GenOptions {
  int files = 60;
  int64_t lines = 100000;  // total source lines, approximately
  uint64_t seed = 1;
  std::string outDir;
  // Instead of a planned project: a module of `lines` one-name Dim lines and a module whose
  // single Dim line declares `names` variables; the tables then grow with every word.
  bool identifiersHeavy = false;
  int64_t names = 0;
};

// The named sizes: "medium" (60 files, ~100 000 lines) and "max" (250 files, the most a
// project may list, ~1 300 000 lines), and "identifiers-heavy" (300 000 Dim lines and one
// line of 3 000 000 one-letter names). False for any other name.
bool ApplyNamedSize(const std::string& name, GenOptions* options);

struct GenResult {
  std::string makPath;
  int files = 0;
  int64_t bytes = 0;  // of the source files, the project file excluded
};

// False with the reason when a file could not be written.
bool GenerateProject(const GenOptions& options, GenResult* result, std::string* error);

}  // namespace vexilo::bench
