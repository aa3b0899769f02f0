// vexilo-cli pack in-process: the list file alone, an archive with added files, an archiver
// that cannot be found, and the usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_app.h"
#include "platform/process.h"
#include "support/archive_listing.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::ReadAll;
using vexilo::testing::TempProject;

// Runs the pack command in-process against the demo project and checks the list file, the archive
// or the error text it leaves. Pack adds the command name and hands RunCli an environment made for
// the test, so that the archiver is looked up on a path the test chooses. The list test needs no
// archiver and compares the selection line by line; the archive test is skipped where 7z is not
// found; the last test goes through failures and usage errors.
const std::string kDemoDir = VEXILO_EXAMPLES_DIR "/demo";

struct PackRun {
  int status;
  std::string err;
};

// The search path is a parameter so that a test decides whether an archiver can be found: an empty
// one hides those installed on the machine. RunCli gets only a pointer to env, which lives until
// the call has returned.
PackRun Pack(std::vector<std::string> args, const std::string& searchPath) {
  args.insert(args.begin(), "pack");
  const platform::HostEnvironment env{"/nonexistent-wine-prefix", searchPath};
  std::ostringstream out, err;
  Console console{out, err};
  console.environment = &env;
  const int status = RunCli(args, console);
  return {status, err.str()};
}

// getenv returns null for an unset variable, and a std::string must not be built from null.
std::string ProcessPath() {
  return std::getenv("PATH") ? std::getenv("PATH") : "";
}

TEST(PackCommandTest, ListOnlyWritesTheSelectionWithAddedFiles) {
  TempProject dir;
  const std::string extra = dir.Write("NOTES.DOC", "notes");
  // The first name is relative and is expected as a path in the list's own folder. GLOBAL.BAS
  // belongs to the project already and is expected only once in the result.
  dir.Write("MORE.LST", "NOTES.DOC\r\n" + kDemoDir + "/GLOBAL.BAS\r\n");
  const std::string listFile = dir.Path("OUT.LST");
  const PackRun run = Pack(
      {"--list-only", "--list", listFile, "--add", dir.Path("MORE.LST"), kDemoDir + "/DEMO.MAK"},
      "");
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const std::string d = kDemoDir + "/";
  EXPECT_EQ(ReadAll(listFile), d + "MAINFORM.FRM\n" + d + "MAINFORM.FRX\n" + d + "CARDFORM.FRM\n" +
                                   d + "OPTIONS.FRM\n" + d + "ABOUT.FRM\n" + d + "ABOUT.FRX\n" + d +
                                   "SEARCH.FRM\n" + d + "GLOBAL.BAS\n" + d + "ADDRBOOK.BAS\n" + d +
                                   "FILEIO.BAS\n" + d + "CONSTANT.TXT\n" + d + "DEMO.MAK\n" +
                                   extra + "\n");
}

TEST(PackCommandTest, ZipArchiveHoldsTheAddedFile) {
  if (platform::FindProgramOnPath("7z", ProcessPath()).empty()) GTEST_SKIP() << "no 7z";
  TempProject dir;
  dir.Write("NOTES.DOC", "notes");
  const std::string archive = dir.Path("DEMO.ZIP");
  const PackRun run = Pack({"--archiver", "zip", "--output", archive, "--add",
                            dir.Path("NOTES.DOC"), kDemoDir + "/DEMO.MAK"},
                           ProcessPath());
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const std::string listing = testing::ArchiveListing("7z", archive);
  EXPECT_NE(listing.find("NOTES.DOC"), std::string::npos) << listing;
  // The demo gives 12 files, as spelled out in the test above, and NOTES.DOC makes 13.
  EXPECT_NE(listing.find("13 files"), std::string::npos) << listing;
}

TEST(PackCommandTest, FailuresAndUsageErrors) {
  TempProject dir;
  const std::string mak = kDemoDir + "/DEMO.MAK";
  const PackRun missing = Pack({"--archiver", "arj", "--output", dir.Path("A.ARJ"), mak}, "");
  EXPECT_EQ(missing.status, kExitFailed);
  // This message is compared whole and has no vexilo-cli prefix, unlike the usage errors below.
  EXPECT_EQ(missing.err,
            "Cannot start the archiver arj: it is not installed or not on the path.\n");

  const PackRun badList =
      Pack({"--list-only", "--list", dir.Path("A.LST"), "--add", dir.Path("NONE.LST"), mak}, "");
  EXPECT_EQ(badList.status, kExitFailed);
  EXPECT_NE(badList.err.find("Cannot read the list file " + dir.Path("NONE.LST")),
            std::string::npos);

  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::vector<Case> cases{
      {{"--archiver", "rar", "--output", "A", mak}, "--archiver takes arj or zip"},
      {{"--archiver", "arj", mak}, "pack needs --archiver arj|zip and --output ARCHIVE"},
      {{"--list-only", mak}, "--list-only needs --list FILE"},
      {{"--archiver", "arj", "--output", "A"}, "pack takes exactly one project path"},
      {{"--add"}, "--add takes a path"},
      {{"--force", mak}, "unknown option '--force' for pack"},
  };
  for (const Case& c : cases) {
    const PackRun run = Pack(c.args, "");
    EXPECT_EQ(run.status, kExitUsage);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.err.rfind("vexilo-cli: " + c.problem + "\n", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace vexilo::cli
