// vexilo-cli constants run in-process: the module on standard output byte for byte against
// its expected file (the date aside), a file chosen by name and written relative to the
// current directory, and the statuses of what cannot be generated.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/cli_run.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::CliRun;
using vexilo::testing::ReadAll;
using vexilo::testing::RunCliIn;
using vexilo::testing::TempProject;

// Runs the constants command in-process and checks the module it generates, both on standard
// output and in a named file, and then its refusals. RunCliIn sets the directory that relative
// paths such as the output file start from. The module's header carries the current date, so
// WithoutDate replaces it before the comparison with a stored file. Failures to generate and bad
// command lines are kept apart by their exit status.
const std::string kFixtureDir = VEXILO_FIXTURES_DIR "/constants_module";
// Built from kFixtureDir, so it has to stay below it: globals in one file are initialized in the
// order they are written.
const std::string kProject = kFixtureDir + "/CONSMOD.MAK";

// The header's date, which is today's, as the expected file writes it.
std::string WithoutDate(std::string module) {
  const std::string label = "' Date:        ";
  const std::size_t at = module.find(label);
  if (at == std::string::npos) return module;
  const std::size_t start = at + label.size();
  // Everything between the label and the carriage return is replaced, so the length of the date
  // does not matter. A module without the label comes back unchanged and then differs from the
  // expected text.
  return module.replace(start, module.find('\r', start) - start, "DATE");
}

TEST(ConstantsCommandTest, WritesTheModuleToStandardOutputAsTheFileWouldHoldIt) {
  const CliRun run = RunCliIn(kFixtureDir, {"constants", "--comment-out", kProject});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  // The expected file is compared with its carriage returns, so standard output must get the same
  // line ends as a file would.
  EXPECT_EQ(WithoutDate(run.out), ReadAll(kFixtureDir + "/expected/CONSTANT.comment-out.bas"));
}

TEST(ConstantsCommandTest, AFileNamedIgnoringCaseIsWrittenRelativeToTheCurrentDirectory) {
  TempProject out;
  // The target already exists with other contents, so the run has to replace it; any of the old
  // text left at the end would break the last comparison.
  out.WriteBytes("DATA.BAS", "older module");
  const CliRun run = RunCliIn(out.dir().string(), {"constants", "--file", "datacons.TXT",
                                                   "--output", "DATA.BAS", kProject});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vexilo-cli: info: Module generated: Now you can remove DATACONS.TXT from your "
            "project and replace it with DATA.BAS.\n");
  const std::string module = ReadAll(out.Path("DATA.BAS"));
  // The name was given as datacons.TXT, yet the header and the message carry the project's own
  // spelling, DATACONS.TXT.
  EXPECT_NE(module.find("' Source file: DATACONS.TXT\r\n"), std::string::npos);
  // The header ends with "project" and two line ends, 7 + 4 = 11 characters. What follows must be
  // the one constant and nothing else.
  EXPECT_EQ(module.substr(module.find("project\r\n\r\n") + 11), "Global Const DB_OPEN = 1\r\n");
}

TEST(ConstantsCommandTest, WhatCannotBeGeneratedSaysWhyAndExitsWithOne) {
  TempProject plain;
  // This module has a procedure beside its constant. Run without --file, the command does not pick
  // it and asks for a source file instead.
  plain.Write("MAIN.BAS", "Global Const LIMIT = 3\nSub Main ()\nEnd Sub\n");
  plain.Write("PLAIN.MAK", "MAIN.BAS\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"constants", plain.Path("PLAIN.MAK")},
       "vexilo-cli: warning: Pick up a source file first!\n"},
      {{"constants", "--file", "binmod.bas", kProject},
       "vexilo-cli: 'binmod.bas' is no Basic file saved as text\n"},
      {{"constants", "--file", "MISSING.TXT", kProject},
       "vexilo-cli: no file 'MISSING.TXT' in the project\n"},
      {{"constants", "--output", plain.Path("NODIR/OUT.BAS"), kProject},
       "vexilo-cli: warning: " + plain.Path("NODIR/OUT.BAS") + ": No such file or directory\n"},
      // A project that cannot be read says so as every command does.
      {{"constants", plain.Path("NONE.MAK")}, "Cannot open '"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliIn(plain.dir().string(), c.args);
    EXPECT_EQ(run.status, kExitFailed) << c.args.back();
    EXPECT_EQ(run.out, "");
    // An expected text that starts with the program's name is the complete message. Otherwise it
    // is only a fragment to look for, as for the unreadable project, where just the beginning of
    // the message is fixed.
    if (c.err.starts_with("vexilo-cli: "))
      EXPECT_EQ(run.err, c.err);
    else
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

TEST(ConstantsCommandTest, RefusedCommandLinesSayWhyBeforeTheUsage) {
  const std::string usage = ReadAll(VEXILO_SOURCE_DIR "/tests/cli/expected/help.txt");
  // An expected help file that reads as empty stops the test here, instead of showing up as a
  // mismatch in each case below.
  ASSERT_FALSE(usage.empty());
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"constants"}, "constants takes exactly one project path"},
      {{"constants", kProject, kProject}, "constants takes exactly one project path"},
      {{"constants", "--file"}, "--file needs a value"},
      {{"constants", "--output", "", kProject}, "--output needs a value"},
      {{"constants", "--quiet", kProject}, "unknown option '--quiet' for constants"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliIn(kFixtureDir, c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.problem;
    // The whole output is compared: the problem, an empty line and the full help text. A change to
    // the help therefore needs help.txt updated too.
    EXPECT_EQ(run.err, "vexilo-cli: " + c.problem + "\n\n" + usage);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace vexilo::cli
