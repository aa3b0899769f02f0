// vexilo-cli run in-process: exit statuses, messages on standard error, the JSON dump.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::TempProject;

// Calls RunCli inside the test process and checks the exit status together with what went to
// standard output and standard error. RunArgs gives each run its own string streams and returns
// all three results, so runs share nothing but the files a test leaves in its temporary project.
// Some tests depend on that order: an analysis is saved first and the .anl file reopened
// afterwards. The demo dumps near the end are compared with stored JSON files after their
// directory has been replaced by a fixed word.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// A null stop, the default, leaves the run without a stop flag. When one is given, RunCli gets the
// pointer itself, so the caller's variable must outlive the call.
CliRun RunArgs(const std::vector<std::string>& args,
               const volatile std::sig_atomic_t* stop = nullptr) {
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err, false, stop});
  return {status, out.str(), err.str()};
}

TEST(CliTest, UsageErrorsExitWithTwo) {
  // The first entry is an empty argument list, so starting the program with no command is a usage
  // error as well.
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"frobnicate"},
                                                                {"dump"},
                                                                {"dump", "a.mak", "b.mak"},
                                                                {"dump", "--phase", "3", "a.mak"},
                                                                {"analyze", "--quiet", "a.mak"},
                                                                {"save"}}) {
    const CliRun run = RunArgs(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("Usage: vexilo-cli"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(CliTest, HelpDescribesEveryCommand) {
  // Help that was asked for is a success and goes to standard output, while the usage shown after
  // an error goes to standard error.
  const CliRun run = RunArgs({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  for (const char* command :
       {"analyze PROJECT", "save [--quiet] PROJECT", "dump [--phase 1] [--code-page N] PROJECT"})
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
}

TEST(CliTest, UnreadableProjectExitsWithOneAndSaysWhy) {
  TempProject project;
  // The second path is the project directory itself: it exists but is no project file, and must be
  // refused with the same message as a missing one.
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
  // The file is written as APP.MAK but asked for as "app", so this run also relies on the
  // extension and the letter case being filled in.
  const CliRun run = RunArgs({"dump", "--phase", "1", project.Path("app")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const auto dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["Project"]["Title"], "My App");
  EXPECT_EQ(dump["AnalysisPhase"], 1);
  // One Sub gives two records, because the module's declarations take the first. Main is thus at
  // array position 1, while ProcIdx counts from one and names it as 2.
  ASSERT_EQ(dump["Procs"].size(), 2u);
  EXPECT_EQ(dump["Procs"][1]["Name"], "Main");
  EXPECT_EQ(dump["Idents"][0]["Name"], "Counter");
  EXPECT_EQ(dump["PublicProcs"][0]["ProcIdx"], 2);
  for (const char* key : {"Files", "Procs", "Idents", "Controls", "Declares", "LocalNames",
                          "PublicProcs", "Project", "AnalysisPhase", "TotalBytes", "TotalLines"})
    EXPECT_TRUE(dump.contains(key)) << key;
}

TEST(CliTest, AnalyzeSaveAndReopenTheDemo) {
  TempProject project;
  // The demo is copied because save writes DEMO.anl beside the project, which would otherwise land
  // in the examples directory.
  std::filesystem::copy(VEXILO_EXAMPLES_DIR "/demo", project.dir(),
                        std::filesystem::copy_options::recursive);
  const CliRun analyzed = RunArgs({"analyze", project.Path("DEMO")});
  ASSERT_EQ(analyzed.status, kExitOk) << analyzed.err;
  EXPECT_EQ(analyzed.out,
            "Files: 15\nSource files: 9\nText files: 8\nBinary files: 1\nSource lines: 1016\n"
            "Source size: 43 kB\nProcedures: 82\nGlobal procs: 28\nPhase: 2/2\nReady!\n");
  const CliRun saved = RunArgs({"save", project.Path("DEMO.MAK")});
  ASSERT_EQ(saved.status, kExitOk) << saved.err;
  EXPECT_EQ(saved.err,
            "vexilo-cli: info: Analysis will be saved in file " + project.Path("DEMO.anl") + "\n");
  const CliRun quiet = RunArgs({"save", "--quiet", project.Path("DEMO.MAK")});
  EXPECT_EQ(quiet.status, kExitOk);
  EXPECT_TRUE(quiet.err.empty() && quiet.out.empty());
  // One dump analyzes the sources anew, the other starts from the saved file. Apart from the
  // Unchanged flags they must agree, or saving would lose or alter part of the tables.
  const CliRun fresh = RunArgs({"dump", project.Path("DEMO.MAK")});
  const CliRun reused = RunArgs({"dump", project.Path("DEMO.anl")});
  ASSERT_EQ(reused.status, kExitOk) << reused.err;
  // Takes the Unchanged flag out of each file record while counting those that were true, so the
  // rest can be compared as a whole and the count checked separately.
  auto withoutUnchanged = [](const std::string& text) {
    auto dump = nlohmann::json::parse(text);
    int unchanged = 0;
    for (auto& file : dump["Files"])
      unchanged += file["Unchanged"].get<bool>(), file.erase("Unchanged");
    return std::make_pair(dump, unchanged);
  };
  EXPECT_EQ(withoutUnchanged(reused.out).first, withoutUnchanged(fresh.out).first);
  EXPECT_EQ(withoutUnchanged(reused.out).second, 8);
}

// A listed file that cannot be read counts as not found, not as a text file; the analysis
// still completes, and the summary ends with how many there were. A directory in place of a
// file cannot be read even by root.
TEST(CliTest, UnreadableFilesAreCountedApartAndNamedAtTheEnd) {
  TempProject project;
  project.Write("A.BAS", "Sub A ()\nEnd Sub\n");
  std::filesystem::create_directory(project.Path("DIR.BAS"));
  project.Write("P.MAK", "A.BAS\nDIR.BAS\nGONE.BAS\n");
  // Three files are listed but only A.BAS adds lines. Its two procedures are the declarations and
  // Sub A, of which one is global.
  const std::string expected =
      "Files: 3\nSource files: 3\nText files: 1\nBinary files: 0\nSource lines: 2\n"
      "Source size: 0 kB\nProcedures: 2\nGlobal procs: 1\nPhase: 2/2\nReady!\n"
      "Files that could not be read: 2\n";
  const CliRun run = RunArgs({"analyze", project.Path("P.MAK")});
  // Unreadable files do not make the run fail: the status stays kExitOk, and the messages on
  // standard error name them in the project's order.
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "vexilo-cli: Cannot read file '" + project.Path("DIR.BAS") +
                         "': Is a directory\nvexilo-cli: Cannot read file '" +
                         project.Path("GONE.BAS") + "': No such file or directory\n");
  // Reopened from its analysis file, the same counts.
  ASSERT_EQ(RunArgs({"save", "--quiet", project.Path("P.MAK")}).status, kExitOk);
  EXPECT_EQ(RunArgs({"analyze", project.Path("P.anl")}).out, expected);
}

TEST(CliTest, StopRequestEndsWithUserBreak) {
  TempProject project;
  project.Write("A.BAS", "Sub A ()\nEnd Sub\n");
  project.Write("A.MAK", "A.BAS\n");
  // The flag is set before the run begins, so the stop does not depend on timing and is met during
  // phase 1.
  const volatile std::sig_atomic_t stop = 1;
  const CliRun run = RunArgs({"analyze", project.Path("A.MAK")}, &stop);
  EXPECT_EQ(run.status, kExitStopped);
  EXPECT_TRUE(run.out.ends_with("Phase: 1/2\nUser Break\n")) << run.out;
  const CliRun saved = RunArgs({"save", project.Path("A.MAK")}, &stop);
  EXPECT_EQ(saved.status, kExitStopped);
  // A stopped save must leave no analysis file, since a later run could take a partial one for
  // complete.
  EXPECT_FALSE(std::filesystem::exists(project.Path("A.anl")));
  // Every other command says so on standard error.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"save", project.Path("A.MAK")},
                                             {"dump", project.Path("A.MAK")},
                                             {"report", "summary", project.Path("A.MAK")}}) {
    const CliRun run = RunArgs(args, &stop);
    EXPECT_EQ(run.status, kExitStopped) << args[0];
    EXPECT_EQ(run.err, "vexilo-cli: User Break\n") << args[0];
    EXPECT_TRUE(run.out.empty()) << args[0];
  }
}

}  // namespace
}  // namespace vexilo::cli

namespace vexilo::cli {
namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// as it would be found at each position without end.
std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Binary mode keeps line ends as they are stored. A file that cannot be opened gives an empty
// string, which then shows up as a difference in the comparison.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The dump of the demo project, with its directory replaced by $DEMO, against the expected
// file. A change here is a change of what the analysis records; regenerate with
// VEXILO_UPDATE_EXPECTED=1 and review the difference.
void ExpectDemoDump(const std::vector<std::string>& options, const std::string& expectedName) {
  const std::string demoDir = VEXILO_EXAMPLES_DIR "/demo";
  std::vector<std::string> args{"dump"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(demoDir + "/DEMO.MAK");
  const CliRun run = RunArgs(args);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  std::string upperDir = demoDir;
  // The dump holds the directory in upper case, so that form is what has to be searched for. The
  // cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : upperDir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string actual = ReplaceEvery(run.out, upperDir, "$DEMO");
  const std::string expectedPath = VEXILO_SOURCE_DIR "/tests/cli/expected/" + expectedName;
  // The temporary stream is closed at the end of this statement, so the comparison below reads the
  // new file back and passes. A run with the variable set therefore checks only that the command
  // succeeded.
  if (std::getenv("VEXILO_UPDATE_EXPECTED"))
    std::ofstream(expectedPath, std::ios::binary) << actual;
  EXPECT_EQ(actual, ReadText(expectedPath));
}

TEST(CliTest, DemoDumpMatchesTheExpectedTables) {
  ExpectDemoDump({"--phase", "1"}, "demo.dump.json");
}

TEST(CliTest, DemoAnalysisMatchesTheExpectedTables) {
  // Without --phase the analysis runs through both phases, so these tables have an expected file
  // of their own.
  ExpectDemoDump({}, "demo.analysis.json");
}

}  // namespace
}  // namespace vexilo::cli
