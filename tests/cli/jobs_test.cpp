// The number of threads changes nothing: the dump, every report and the analysis file of
// every fixture project, the demo and two generated projects are the same with --jobs 1, 2,
// 7 and 16, and so is the dump of a reopened analysis file. Each project is copied to a
// temporary directory first, because saving writes beside the project file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/temp_project.h"
#ifdef VEXILO_HAVE_PROJECT_GENERATOR
#include "bench/project_generator.h"
#endif

namespace vexilo::cli {
namespace {

namespace fs = std::filesystem;
using vexilo::testing::ReadAll;
using vexilo::testing::TempProject;

struct ProjectCase {
  std::string name;
  fs::path folder;  // copied whole; empty for a generated project
  int files = 0;    // of a generated project
  int64_t lines = 0;
  int64_t names = 0;  // an identifier-heavy project: one line declaring this many names
};

void PrintTo(const ProjectCase& c, std::ostream* os) {
  *os << c.name;
}

fs::path MakFileIn(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".mak") return entry.path();
  }
  return {};
}

// Every folder of the fixtures holding a project file, and the demo.
std::vector<ProjectCase> Cases() {
  std::vector<ProjectCase> cases;
  for (const auto& entry : fs::recursive_directory_iterator(VEXILO_FIXTURES_DIR))
    if (entry.is_directory() && !MakFileIn(entry.path()).empty())
      cases.push_back({fs::relative(entry.path(), VEXILO_FIXTURES_DIR).string(), entry.path()});
  cases.push_back({"demo", fs::path(VEXILO_EXAMPLES_DIR) / "demo"});
#ifdef VEXILO_HAVE_PROJECT_GENERATOR
  cases.push_back({"generated_small", {}, 8, 3000});
  cases.push_back({"generated_medium", {}, 40, 40000});
  // As many files as a project may list: the libraries of later Declares find no entry.
  cases.push_back({"generated_full", {}, 250, 6000});
  // A module of a megabyte and more, which a run scans in its turn.
  cases.push_back({"generated_identifiers", {}, 2, 20000, 360000});
#endif
  std::sort(cases.begin(), cases.end(),
            [](const ProjectCase& a, const ProjectCase& b) { return a.name < b.name; });
  for (ProjectCase& c : cases) std::replace(c.name.begin(), c.name.end(), '/', '_');
  return cases;
}

class JobsTest : public ::testing::TestWithParam<ProjectCase> {
 protected:
  // The project file of the case, in the temporary directory.
  std::string PrepareProject() {
    const ProjectCase& c = GetParam();
    if (!c.folder.empty()) {
      fs::copy(c.folder, temp.dir(), fs::copy_options::recursive);
      return MakFileIn(temp.dir()).string();
    }
#ifdef VEXILO_HAVE_PROJECT_GENERATOR
    bench::GenOptions options;
    options.files = c.files;
    options.lines = c.lines;
    options.identifiersHeavy = c.names > 0;
    options.names = c.names;
    options.outDir = temp.dir().string();
    bench::GenResult result;
    std::string error;
    EXPECT_TRUE(bench::GenerateProject(options, &result, &error)) << error;
    return result.makPath;
#else
    return {};
#endif
  }

  // Standard output and error of one command, and its exit status.
  std::string Run(std::vector<std::string> args, int jobs) {
    args.insert(args.begin() + 1, {"--jobs", std::to_string(jobs)});
    std::ostringstream out, err;
    const int status = RunCli(args, Console{out, err});
    return "status " + std::to_string(status) + "\n" + out.str() + "\n--- stderr\n" + err.str();
  }

  // Everything the project gives with this many threads, one text per output.
  std::vector<std::string> Outputs(const std::string& mak, int jobs) {
    std::vector<std::string> outputs;
    outputs.push_back(Run({"dump", mak}, jobs));
    outputs.push_back(Run({"dump", "--phase", "1", mak}, jobs));
    outputs.push_back(Run({"analyze", mak}, jobs));
    for (const char* report :
         {"files", "procedures", "vars", "identifiers", "local-definitions", "problems", "summary"})
      outputs.push_back(Run({"report", report, mak}, jobs));
    // A call tree of a generated project is long; its beginning tells as much.
    outputs.push_back(Run({"report", "calltree", "--max-lines", "3000", mak}, jobs));
    const std::string anl = fs::path(mak).replace_extension(".anl").string();
    fs::remove(anl);  // so that each save says the same
    outputs.push_back(Run({"save", mak}, jobs));
    outputs.push_back(ReadAll(anl));
    return outputs;
  }

  TempProject temp;
};

TEST_P(JobsTest, EveryOutputIsTheSameForAnyNumberOfThreads) {
  const std::string mak = PrepareProject();
  ASSERT_FALSE(mak.empty());
  const std::vector<std::string> single = Outputs(mak, 1);
  for (const int jobs : {2, 7, 16}) {
    const std::vector<std::string> parallel = Outputs(mak, jobs);
    ASSERT_EQ(parallel.size(), single.size());
    for (std::size_t k = 0; k < single.size(); ++k)
      EXPECT_EQ(parallel[k], single[k]) << "output " << k << " with --jobs " << jobs;
  }
}

// The analysis file saved on one thread, reopened on several: each unchanged file's section
// is loaded in phase 1 and its references in phase 2, and with one file changed every file's
// phase 2 is read again.
TEST_P(JobsTest, ReopeningGivesTheSameTablesForAnyNumberOfThreads) {
  const std::string mak = PrepareProject();
  ASSERT_FALSE(mak.empty());
  Run({"save", mak}, 1);
  const std::string anl = fs::path(mak).replace_extension(".anl").string();
  const std::string unchanged = Run({"dump", anl}, 1);
  for (const int jobs : {2, 7, 16}) EXPECT_EQ(Run({"dump", anl}, jobs), unchanged) << jobs;

  for (const auto& entry : fs::directory_iterator(temp.dir())) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext != ".bas") continue;
    fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) + std::chrono::seconds(1));
    break;
  }
  const std::string oneChanged = Run({"dump", anl}, 1);
  for (const int jobs : {2, 7, 16}) EXPECT_EQ(Run({"dump", anl}, jobs), oneChanged) << jobs;
}

// What phase 1 of a file takes from the files before it, which a file scanned on its own
// learns only at the merge: a ReDim of a global declared earlier (not a local), of one
// declared later (a local), a public Declare repeated in a later module (ignored) and in a
// form (kept, it is private), the same library named again.
TEST(JobsCrossFileTest, WhatAFileTakesFromTheFilesBeforeItIsTheSame) {
  TempProject p;
  const std::string mak = p.Write("X.MAK", "A.BAS\nB.BAS\nF.FRM\nC.BAS\n");
  p.Write("A.BAS",
          "Global Shared1 As Integer\nDim ModOnly\nDeclare Sub Ping Lib \"User\" ()\n"
          "Sub UseA ()\n    ReDim Shared1(3)\nEnd Sub\n");
  p.Write("B.BAS",
          "Declare Sub Ping Lib \"User\" ()\nDeclare Function Pong Lib \"User\" () As Long\n"
          "Sub UseB ()\n    ReDim Shared1(5), ModOnly(2), Later(1), Free(2)\n    Ping\n"
          "End Sub\n");
  p.Write("F.FRM",
          "VERSION 2.00\nBegin Form Main\nEnd\nDeclare Sub Ping Lib \"User\" ()\n"
          "Sub Form_Load ()\n    ReDim Later(2)\n    Pong\nEnd Sub\n");
  p.Write("C.BAS", "Global Later\nDeclare Sub Ping Lib \"Kernel\" ()\n");
  std::vector<std::string> dumps;
  for (const int jobs : {1, 2, 7, 16}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"dump", "--jobs", std::to_string(jobs), mak}, Console{out, err}), 0);
    dumps.push_back(out.str() + err.str());
  }
  EXPECT_NE(dumps[0].find("\"Later\""), std::string::npos);
  for (std::size_t k = 1; k < dumps.size(); ++k) EXPECT_EQ(dumps[k], dumps[0]) << k;
}

INSTANTIATE_TEST_SUITE_P(Projects, JobsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vexilo::cli
