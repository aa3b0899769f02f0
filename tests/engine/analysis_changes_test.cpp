// The comparison of two analyses on its own: the complexity step at its edge, and a DLL
// procedure that several forms declare, each declaration matched to itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/analysis_changes.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

// One analysed version of a project, in a directory of its own.
struct Version {
  // Writes the sources, lists their names one per line in P.MAK, then reads and analyses that
  // project. A fatal gtest assertion cannot be used in a constructor, so the outcome goes into ok,
  // and each test must assert it before it compares anything. A failed read skips the analysis.
  explicit Version(const std::vector<std::pair<std::string, std::string>>& sources) {
    std::string mak;
    for (const auto& [name, text] : sources) {
      project.Write(name, text);
      mak += name + "\n";
    }
    a.ProjectPath = project.Write("P.MAK", mak);
    ok = ReadMakFile(a, a.ProjectPath) && Analyze(a, nullptr) == OpenResult::Completed;
  }
  TempProject project;
  RecordingHost host;
  platform::HostFiles files{platform::HostEnvironment{"/nonexistent-wine-prefix", ""}};
  Analysis a{host, files};
  bool ok = false;
};

// Answers that no file differs, whatever the sources say, so these tests look only at what the
// comparison finds in the two analyses.
const query::FileChangedTest kNoFileChanged = [](int32_t, int32_t) { return false; };

// Each line is a single-line If and adds one decision to the procedure that holds it.
std::string Decisions(int n) {
  std::string body;
  for (int k = 0; k < n; ++k) body += "    If x > " + std::to_string(k) + " Then x = 0\n";
  return body;
}

// Form_Load is the same in each version, so Work is the only procedure whose complexity can move.
std::string Module(int decisions) {
  return "Sub Form_Load ()\nEnd Sub\nSub Work (x)\n" + Decisions(decisions) + "End Sub\n";
}

TEST(AnalysisChangesTest, ComplexityCountsFromAStepOfFive) {
  struct Case {
    int before, after;
    std::size_t up, down;
  };
  // The edge is tried in both directions: a change of 4 is left out and a change of 5 is listed.
  for (const Case c : {Case{0, 4, 0, 0}, Case{0, 5, 1, 0}, Case{7, 2, 0, 1}, Case{7, 3, 0, 0}}) {
    Version saved({{"M.FRM", Module(c.before)}}), now({{"M.FRM", Module(c.after)}});
    ASSERT_TRUE(saved.ok && now.ok);
    const query::AnalysisChanges changes = query::CompareAnalyses(saved.a, now.a, kNoFileChanged);
    ASSERT_EQ(changes.complexityUp.size(), c.up) << c.before << " -> " << c.after;
    ASSERT_EQ(changes.complexityDown.size(), c.down) << c.before << " -> " << c.after;
    for (const auto& change : changes.complexityUp) {
      EXPECT_EQ(change.name, "Work");
      // Complexity is the number of decisions plus one, so the case 0 to 5 is reported as 1 and 6.
      EXPECT_EQ(change.saved, c.before + 1);
      EXPECT_EQ(change.now, c.after + 1);
    }
  }
}

std::string Form(const std::string& name, bool declares) {
  return "VERSION 2.00\nBegin Form " + name + "\nEnd\n" +
         (declares ? "Declare Sub MessageBeep Lib \"User\" ()\n" : "") +
         "Sub Form_Click ()\nEnd Sub\n";
}

// Both versions still hold a MessageBeep, the one in A.FRM. Matching by name alone could pair B's
// saved declaration with it and report nothing removed. The expected file text gives the declaring
// form and then the library in capitals.
TEST(AnalysisChangesTest, EachDeclarationOfOneDllProcedureIsItsOwn) {
  Version saved({{"A.FRM", Form("frmA", true)}, {"B.FRM", Form("frmB", true)}});
  Version now({{"A.FRM", Form("frmA", true)}, {"B.FRM", Form("frmB", false)}});
  ASSERT_TRUE(saved.ok && now.ok);
  const query::AnalysisChanges changes = query::CompareAnalyses(saved.a, now.a, kNoFileChanged);
  ASSERT_EQ(changes.procsRemoved.size(), 1u);
  EXPECT_EQ(changes.procsRemoved[0].name, "MessageBeep");
  EXPECT_EQ(changes.procsRemoved[0].file, "B.FRM (USER)");
  EXPECT_TRUE(changes.procsAdded.empty());
}

}  // namespace
}  // namespace vexilo::testing
