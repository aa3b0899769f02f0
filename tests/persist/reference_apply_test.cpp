// Reopened on several threads, an unchanged project's calls and identifier references go in
// all at once before phase 2's loop: every list is the fresh run's, in the same order and cut
// at the same limits.
#include <gtest/gtest.h>

#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/saved_analysis.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

// More callees than a procedure's list holds, more referencing files than an identifier's.
constexpr int kCallees = kMaxCalls + 10;
static_assert(kCallees + 1 > kMaxRefFiles);

// Every relation list of the tables, in order.
std::string Relations(const Analysis& a) {
  std::string out;
  const auto list = [&out](const char* what, int32_t idx, const auto& items) {
    out += std::string(what) + std::to_string(idx) + ":";
    for (int k = 1; k <= items.Count(); ++k) out += " " + std::to_string(items.Item(k));
    out += "\n";
  };
  for (int32_t p = 1; p <= a.NumProcs; ++p) list("calls", p, a.Procs[p].Calls);
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    list("refs", i, a.Idents[i].RefFiles);
    out += a.Idents[i].IsAlive ? "alive\n" : "dead\n";
  }
  for (int32_t f = 1; f <= a.NumFiles; ++f) {
    list("needs", f, a.Files[f].Needs);
    list("neededby", f, a.Files[f].NeededBy);
  }
  return out;
}

class ReferencePartApplyTest : public ::testing::Test {
 protected:
  ReferencePartApplyTest() : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}) {
    // The hub calls the modules' procedures from the last to the first, so its list is in
    // neither file nor table order; each module's procedure calls the hub back.
    std::string mak = "HUB.BAS\n";
    std::string hub = "Global Counter\nGlobal Unused\nSub Hub ()\n";
    for (int m = kCallees; m >= 1; --m) hub += "    S" + std::to_string(m) + "\n";
    project.Write("HUB.BAS", hub + "End Sub\n");
    for (int m = 1; m <= kCallees; ++m) {
      const std::string name = "S" + std::to_string(m);
      mak += name + ".BAS\n";
      project.Write(name + ".BAS",
                    "Sub " + name + " ()\n    Counter = Counter + 1\n    Hub\nEnd Sub\n");
    }
    project.Write("P.MAK", mak);
    EXPECT_EQ(OpenProject(fresh, project.Path("P.MAK"), nullptr), OpenResult::Completed);
    EXPECT_TRUE(persist::SaveAnalysis(fresh));
  }

  RecordingHost host;
  platform::HostFiles files;
  TempProject project;
  Analysis fresh{host, files};
};

TEST_F(ReferencePartApplyTest, ReopenedOnAnyNumberOfThreadsTheListsAreTheFreshRunsOwn) {
  const int32_t hub = fresh.FindPublicProc("Hub");
  ASSERT_NE(hub, 0);
  ASSERT_EQ(fresh.Procs[hub].Calls.Count(), kMaxCalls);
  EXPECT_EQ(fresh.Procs[fresh.Procs[hub].Calls.Item(1)].Name, "S" + std::to_string(kCallees));
  const int32_t counter = fresh.FindIdent("Counter", 1);
  ASSERT_NE(counter, 0);
  EXPECT_EQ(fresh.Idents[counter].RefFiles.Count(), kMaxRefFiles);
  const std::string expected = Relations(fresh);
  for (const int jobs : {1, 2, 4}) {
    Analysis reopened(host, files);
    reopened.Jobs = jobs;
    ASSERT_EQ(OpenProject(reopened, project.Path("P.anl"), persist::OpenSavedAnalysis),
              OpenResult::Completed);
    for (int32_t f = 1; f <= reopened.NumFiles; ++f) EXPECT_TRUE(reopened.Files[f].Unchanged) << f;
    EXPECT_EQ(Relations(reopened), expected) << jobs;
  }
}

// The references begun on threads while the public procedures are sorted: finished, they hold;
// let go unfinished, as a run that ends there would, the threads stop and nothing hangs.
TEST_F(ReferencePartApplyTest, ReferencesBegunAheadAreFinishedOrLetGo) {
  for (const bool finish : {true, false}) {
    Analysis reopened(host, files);
    reopened.Jobs = 4;
    reopened.ProjectPath = project.Path("P.MAK");
    ASSERT_TRUE(ReadMakFile(reopened, reopened.ProjectPath));
    std::unique_ptr<SavedAnalysis> saved =
        persist::OpenSavedAnalysis(reopened, project.Path("P.anl"));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(Analyze(reopened, saved.get(), RunDepth::PhaseOne), OpenResult::Completed);
    saved->BeginReferences(reopened);
    if (finish) {
      EXPECT_TRUE(saved->ReadReferences(reopened));
      EXPECT_TRUE(saved->HasReferences(reopened, 1));
    }
    saved.reset();
  }
}

}  // namespace
}  // namespace vexilo::testing
