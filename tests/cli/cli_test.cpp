// vexilo-cli run in-process: exit statuses, messages on standard error, the JSON dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::TempProject;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

CliRun RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err});
  return {status, out.str(), err.str()};
}

TEST(CliTest, UsageErrorsExitWithTwo) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"dump"}, {"dump", "a.mak", "b.mak"}}) {
    const CliRun run = RunArgs(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("Usage: vexilo-cli"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CliTest, HelpDescribesEveryCommand) {
  const CliRun run = RunArgs({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  for (const char* command :
       {"analyze PROJECT", "save [--quiet] PROJECT", "dump [--phase 1] PROJECT"})
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
}

TEST(CliTest, UnreadableProjectExitsWithOneAndSaysWhy) {
  TempProject project;
  for (const std::string& path : {project.Path("NOPE.MAK"), project.dir().string()}) {
    const CliRun run = RunArgs({"dump", path});
    EXPECT_EQ(run.status, kExitFailed) << path;
    EXPECT_NE(run.err.find("Cannot open '"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CliTest, DumpPrintsTheTablesAsJson) {
  TempProject project;
  project.Write("MOD1.BAS", "Global Counter As Integer\nSub Main ()\nEnd Sub\n");
  project.Write("APP.MAK", "MOD1.BAS\nTitle=\"My App\"\n");
  const CliRun run = RunArgs({"dump", "--phase", "1", project.Path("app")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const auto dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["Project"]["Title"], "My App");
  EXPECT_EQ(dump["AnalysisPhase"], 1);
  ASSERT_EQ(dump["Procs"].size(), 2u);
  EXPECT_EQ(dump["Procs"][1]["Name"], "Main");
  EXPECT_EQ(dump["Idents"][0]["Name"], "Counter");
  EXPECT_EQ(dump["PublicProcs"][0]["ProcIdx"], 2);
  for (const char* key : {"Files", "Procs", "Idents", "Controls", "Declares", "LocalNames",
                          "PublicProcs", "Project", "AnalysisPhase", "TotalBytes", "TotalLines"})
    EXPECT_TRUE(dump.contains(key)) << key;
}

}  // namespace
}  // namespace vexilo::cli

namespace vexilo::cli {
namespace {

std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The whole dump of the demo project, with its directory replaced by $DEMO. A change here is
// a change of what phase 1 records; regenerate with VEXILO_UPDATE_EXPECTED=1 and review it.
TEST(CliTest, DemoDumpMatchesTheExpectedTables) {
  const std::string demoDir = VEXILO_EXAMPLES_DIR "/demo";
  const CliRun run = RunArgs({"dump", "--phase", "1", demoDir + "/DEMO.MAK"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string upperDir = demoDir;
  for (char& c : upperDir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string actual = ReplaceEvery(run.out, upperDir, "$DEMO");
  const std::string expectedPath = VEXILO_SOURCE_DIR "/tests/cli/expected/demo.dump.json";
  if (std::getenv("VEXILO_UPDATE_EXPECTED"))
    std::ofstream(expectedPath, std::ios::binary) << actual;
  EXPECT_EQ(actual, ReadText(expectedPath));
}

}  // namespace
}  // namespace vexilo::cli
