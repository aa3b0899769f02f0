// vexilo-cli why and report unused-locals in-process on the verdicts fixture: the chains and
// dead callers with their files, the refusals, and the same unused names after reopening the
// saved analysis.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_app.h"
#include "support/cli_run.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::CliRun;

// Command lines run through Cli, and their captured output is compared with expected text, mostly
// word for word. The first two tests read the fixture in place, since why only has to answer a
// question about the project. The last one works in a temporary copy because it saves an analysis
// next to the project, then reports from that analysis and expects the same names as before the
// save.
CliRun Cli(const std::vector<std::string>& args) {
  return vexilo::testing::RunCliIn("", args);
}

// kProject is built from kFixture at start-up, so kFixture has to stay above it: objects in one
// file are initialised in the order of their definitions.
const std::string kFixture = VEXILO_FIXTURES_DIR "/verdicts";
const std::string kProject = kFixture + "/WHY.MAK";
// Written as bytes, so the expected text does not depend on the encoding the compiler assumes for
// the source. The spaces on both sides belong to the separator.
const std::string kArrow = " \xE2\x86\x92 ";

TEST(WhyCommandTest, TheVerdictThenOneProcedureALineWithItsFile) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // A live procedure gives the whole chain on one line, then a name, a tab and a file for each
  // link, so ReadCard yields three such lines. A dead one lists its dead callers the same way, and
  // Tally, with no caller, has no list at all. The lower-case "mainform.frm" and "cleanup" also
  // show that names match regardless of case.
  const Case cases[] = {
      // Two events reach LoadCards at one length: the first in table order is the chain's.
      {{"ReadCard"},
       "Alive through: cmdLoad_Click (MAINFORM.FRM)" + kArrow + "LoadCards (CARDS.BAS)" + kArrow +
           "ReadCard (FILEIO.BAS)\ncmdLoad_Click\tMAINFORM.FRM\nLoadCards\tCARDS.BAS\n"
           "ReadCard\tFILEIO.BAS\n"},
      {{"--file", "mainform.frm", "Form_Load"},
       "Alive through: Form_Load (MAINFORM.FRM)\nForm_Load\tMAINFORM.FRM\n"},
      {{"cleanup"}, "Dead: called only by dead procedures: OldImport\nOldImport\tCARDS.BAS\n"},
      {{"Tally"}, "Dead: never called\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"why"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The project path goes last, after the options and the procedure name, which leaves the
    // procedure name as the last entry of c.args for the failure message.
    args.push_back(kProject);
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
}

TEST(WhyCommandTest, ANameNotFoundFailsAndABadCommandLineIsAUsageError) {
  const CliRun missing = Cli({"why", "Nope", kProject});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_EQ(missing.err, "vexilo-cli: no procedure 'Nope' in the project\n");
  EXPECT_TRUE(missing.out.empty());
  // Form_Load exists, but in MAINFORM.FRM, so naming another file has to make the lookup fail
  // instead of falling back to the whole project.
  const CliRun elsewhere = Cli({"why", "--file", "FILEIO.BAS", "Form_Load", kProject});
  EXPECT_EQ(elsewhere.status, kExitFailed);
  EXPECT_EQ(Cli({"why", "--file", "NONE.BAS", "Form_Load", kProject}).err,
            "vexilo-cli: no file 'NONE.BAS' in the project\n");
  EXPECT_EQ(Cli({"why", "ReadCard", kFixture + "/NONE.MAK"}).status, kExitFailed);
  // These are refused for their shape: no procedure name, two names, an unknown option, and --file
  // with no value after it. Well-formed requests that find nothing exit with kExitFailed instead.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"why", kProject},
                                             {"why", "A", "B", kProject},
                                             {"why", "--bogus", "A", kProject},
                                             {"why", "A", kProject, "--file"}}) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kExitUsage) << args.back();
    EXPECT_NE(run.err.find("Usage: vexilo-cli"), std::string::npos);
  }
}

TEST(WhyCommandTest, UnusedLocalsPerFileAndProcedureAlikeAfterReopening) {
  testing::TempProject copy;
  for (const auto& entry : std::filesystem::directory_iterator(kFixture))
    std::filesystem::copy_file(entry.path(), copy.dir() / entry.path().filename());
  const std::string project = copy.Path("WHY.MAK");
  const CliRun fresh = Cli({"report", "unused-locals", project});
  ASSERT_EQ(fresh.status, kExitOk) << fresh.err;
  // Event parameters are left out; the line is the header's in the file.
  EXPECT_EQ(fresh.out,
            testing::Crlf("Vexilo 2.1.05\n\n"
                          "------------------------------------------------------------\n"
                          "PROJECT: WHY.MAK\tUNUSED LOCAL NAMES\n\n"
                          "Event procedures' parameters are left out: VB fixes them.\n"
                          "------------------------------------------------------------\n"
                          "MAINFORM.FRM\t\n\n"
                          "Form_KeyPress\tline 21\n"
                          "    Pressed\tlocal\n"
                          "------------------------------------------------------------\n"
                          "CARDS.BAS\t\n\n"
                          "Cleanup\tline 6\n"
                          "    Buffer\tlocal\n\n"
                          "Tally\tline 26\n"
                          "    Spare\tparameter\n"));
  // The save has to succeed first, because the next run opens the WHY.anl it leaves beside the
  // project.
  ASSERT_EQ(Cli({"save", "--quiet", project}).status, kExitOk);
  const CliRun reopened = Cli({"report", "unused-locals", copy.Path("WHY.anl")});
  ASSERT_EQ(reopened.status, kExitOk) << reopened.err;
  // Drops the version and project lines, so only the text from the note on event procedures
  // onwards is compared. The marker uses carriage returns because the report does; if it were
  // absent, find would return npos and substr would throw.
  const auto body = [](const std::string& text) { return text.substr(text.find("\r\n\r\nEvent")); };
  EXPECT_EQ(body(reopened.out), body(fresh.out));
}

}  // namespace
}  // namespace vexilo::cli
