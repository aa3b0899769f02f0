// Writes the analysis_file target's seeds: the fixed project analysed whole and saved
// (OUT_DIR/complete.anl), and saved after phase 1 only (OUT_DIR/phase1.anl).
#include <cstdio>
#include <filesystem>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/host.h"
#include "fixed_project.h"
#include "fuzz_support.h"
#include "persist/analysis_file_writer.h"

using namespace vexilo;

namespace {

// Every call starts from a fresh Analysis, so nothing from the complete run reaches the phase-one
// seed. A run that does not complete, or a failed save, returns before anything is copied.
bool SaveRun(const std::string& makPath, RunDepth depth, const std::string& out) {
  SilentHost host;
  const platform::HostFiles files(fuzz::NowhereEnvironment());
  Analysis analysis(host, files);
  if (OpenProject(analysis, makPath, nullptr, depth) != OpenResult::Completed ||
      !persist::SaveAnalysis(analysis))
    return false;
  std::error_code ec;
  // The copy has to leave the scratch directory, which is removed when main returns.
  // overwrite_existing lets a second run replace older seeds; without it an existing target counts
  // as an error.
  std::filesystem::copy_file(persist::AnalysisFilePath(analysis), out,
                             std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  // Set before any analysis runs, since saved dates are local time and the fuzz target reads them
  // under the same zone.
  fuzz::UseFixedTimeZone();
  const std::string out = argv[1];
  const fuzz::ScratchDir dir(fuzz::kFixedProjectDir);
  const std::string makPath = fuzz::WriteFixedProject(dir);
  if (!SaveRun(makPath, RunDepth::Complete, out + "/complete.anl") ||
      !SaveRun(makPath, RunDepth::PhaseOne, out + "/phase1.anl")) {
    std::fprintf(stderr, "could not analyse and save the fixed project\n");
    return 1;
  }
  return 0;
}
