// A stop during a run on several threads: the run ends stopped at the next file the caller's
// thread takes, every worker gives up its file and is joined, and the tables keep exactly
// the files merged before the stop.
#include <gtest/gtest.h>

#include <string>

#include "support/analysis_fixture.h"
#include "support/stopping_host.h"

namespace vexilo::testing {
namespace {

constexpr int kModules = 24;

class ParallelStopTest : public ::testing::Test {
 protected:
  ParallelStopTest()
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {
    std::string mak;
    for (int m = 1; m <= kModules; ++m) {
      const std::string name = "M" + std::to_string(m);
      mak += name + ".BAS\n";
      std::string source = "Global G" + std::to_string(m) + "\n";
      for (int s = 1; s <= 40; ++s) {
        source += "Sub " + name + "_" + std::to_string(s) + " ()\n";
        for (int line = 0; line < 20; ++line)
          source += "    G" + std::to_string(m) + " = " + name + "_" + std::to_string(s % 40 + 1) +
                    " + G1\n";
        source += "End Sub\n";
      }
      project.Write(name + ".BAS", source);
    }
    a.ProjectPath = project.Write("P.MAK", mak);
    a.Jobs = 4;
  }

  OpenResult Run() {
    if (!ReadMakFile(a, a.ProjectPath)) return OpenResult::NotOpened;
    return Analyze(a, nullptr);
  }

  TempProject project;
  StoppingHost host;
  platform::HostFiles files;
  Analysis a;
};

TEST_F(ParallelStopTest, AStopInPhaseOneKeepsTheFilesMergedBeforeIt) {
  host.stopPhase = "1/2";
  host.stopAtFile = 10;
  EXPECT_EQ(Run(), OpenResult::Stopped);
  EXPECT_FALSE(a.AnalysisCompleted);
  // The stop is seen after file 10 is merged, as a run on one thread sees it after its scan.
  EXPECT_EQ(a.NumProcs, 10 * 41);
  EXPECT_EQ(a.NumIdents, 10);
  EXPECT_EQ(a.Files[11].FirstProc, 0);
}

TEST_F(ParallelStopTest, AStopInPhaseTwoKeepsTheReferencesOfTheFilesAppliedBeforeIt) {
  host.stopPhase = "2/2";
  host.stopAtFile = 7;
  EXPECT_EQ(Run(), OpenResult::Stopped);
  EXPECT_FALSE(a.AnalysisCompleted);
  EXPECT_EQ(a.NumProcs, kModules * 41);
  for (int m = 1; m <= kModules; ++m) {
    const ProcRecord& first = a.Procs[a.Files[m].FirstProc + 1];
    // Files before the one the stop met are applied whole, the others not at all.
    EXPECT_EQ(first.Calls.Count(), m < 7 ? 1 : 0) << m;
    EXPECT_EQ(a.Files[m].Needs.Count(), m == 1 || m >= 7 ? 0 : 1) << m;
  }
  EXPECT_TRUE(a.Idents[1].IsAlive);
}

TEST_F(ParallelStopTest, AStopBeforeAnyFileEndsTheRunAtOnce) {
  host.stopNow = true;
  EXPECT_EQ(Run(), OpenResult::Stopped);
  EXPECT_LE(a.NumProcs, 41);
}

}  // namespace
}  // namespace vexilo::testing
