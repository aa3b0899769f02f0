// A stop while a project is reopened from its analysis file on several threads: the run ends
// stopped in either phase with the sections, the reference part and the file's pieces still
// being read ahead, every thread is joined, and the file is used whole by the next run.
#include <gtest/gtest.h>

#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "support/stopping_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

constexpr int kModules = 24;

class ReopenStopTest : public ::testing::Test {
 protected:
  ReopenStopTest() : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}) {
    std::string mak;
    for (int m = 1; m <= kModules; ++m) {
      const std::string name = "M" + std::to_string(m);
      mak += name + ".BAS\n";
      std::string source = "Global G" + std::to_string(m) + "\n";
      for (int s = 1; s <= 40; ++s) {
        source += "Sub " + name + "_" + std::to_string(s) + " ()\n    Dim k\n";
        source += "    G" + std::to_string(m) + " = " + name + "_" + std::to_string(s % 40 + 1) +
                  " + G1\nEnd Sub\n";
      }
      project.Write(name + ".BAS", source);
    }
    project.Write("P.MAK", mak);
    Analysis fresh(host, files);
    EXPECT_EQ(OpenProject(fresh, project.Path("P.MAK"), nullptr), OpenResult::Completed);
    EXPECT_TRUE(persist::SaveAnalysis(fresh));
  }

  OpenResult Reopen(Analysis& a) {
    a.Jobs = 4;
    return OpenProject(a, project.Path("P.anl"), persist::OpenSavedAnalysis);
  }

  TempProject project;
  StoppingHost host;
  platform::HostFiles files;
};

TEST_F(ReopenStopTest, AStopInEitherPhaseEndsTheReopenAndTheNextOneUsesTheFile) {
  for (const char* stopPhase : {"1/2", "2/2"}) {
    host.stopPhase = stopPhase;
    host.stopAtFile = 10;
    host.stopNow = false;
    Analysis stopped(host, files);
    EXPECT_EQ(Reopen(stopped), OpenResult::Stopped) << stopPhase;
    EXPECT_FALSE(stopped.AnalysisCompleted);
    // Stopped in phase 1, the tables hold the sections loaded before the stop.
    if (host.stopPhase == "1/2") {
      EXPECT_EQ(stopped.NumProcs, 10 * 41);
    }
  }
  host.stopPhase.clear();
  host.stopNow = false;
  host.messages.clear();
  Analysis reopened(host, files);
  ASSERT_EQ(Reopen(reopened), OpenResult::Completed);
  EXPECT_TRUE(host.messages.empty());
  for (int f = 1; f <= kModules; ++f) EXPECT_TRUE(reopened.Files[f].Unchanged) << f;
  EXPECT_EQ(reopened.NumProcs, kModules * 41);
}

}  // namespace
}  // namespace vexilo::testing
