// vexilo-cli export run in-process: the SARIF log and each graph written relative to the
// current directory, and the refusals word for word: usage errors, a file the project does
// not have, a whole-project call graph too large, an output that cannot be written.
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

// Checks the export command by running it inside the test process and looking at its exit status,
// error text and written files. Tables of cases hold an argument list and what it should lead to,
// and a loop passes each to RunCliIn with a temporary directory as the current one. Successful
// cases are judged by the first bytes of the output file, usage errors by the first line of the
// error text, and failed exports by their message. The cases of a test share one temporary
// directory, so a file left by one is still there for the next.
const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

// The refusal's first line: the usage text follows it.
std::string FirstLine(const std::string& text) {
  // Without a newline find gives npos, and substr then returns the whole text.
  return text.substr(0, text.find('\n'));
}

TEST(ExportCommandTest, EachKindWritesItsFileRelativeToTheCurrentDirectory) {
  struct Case {
    std::vector<std::string> args;
    const char* output;
    const char* starts;
  };
  // The prefixes tell the formats apart without fixing the drawing itself. In the last one the
  // escape \x89 ends before P, which is no hexadecimal digit, so PNG stays as three letters.
  const Case cases[] = {
      {{"export", "sarif", "--output", "demo.sarif", kDemo}, "demo.sarif", "{"},
      {{"export", "dot", "--graph", "files", "--output", "files.dot", kDemo},
       "files.dot",
       "digraph files {"},
      {{"export", "dot", "--graph", "calls", "--file", "fileio.bas", "--format", "svg", "--output",
        "fileio.svg", kDemo},
       "fileio.svg",
       "<?xml"},
      {{"export", "dot", "--graph", "calls", "--format", "png", "--output", "calls.png", kDemo},
       "calls.png",
       "\x89PNG"},
  };
  TempProject out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const CliRun run = RunCliIn(out.dir().string(), c.args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ReadAll(out.Path(c.output)).starts_with(c.starts));
  }
}

TEST(ExportCommandTest, UsageErrorsSayWhyBeforeTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  // Where --output is the last argument, the missing value is reported rather than the missing
  // project path.
  const Case cases[] = {
      {{"export"}, "vexilo-cli: export needs a kind: html, sarif or dot"},
      {{"export", "pdf", kDemo}, "vexilo-cli: unknown export 'pdf'"},
      {{"export", "sarif", kDemo}, "vexilo-cli: export sarif needs --output FILE"},
      {{"export", "sarif", "--output", "a.sarif"},
       "vexilo-cli: export sarif takes exactly one "
       "project path"},
      {{"export", "sarif", "--output"}, "vexilo-cli: --output needs a value"},
      {{"export", "sarif", "--graph", "files", "--output", "a", kDemo},
       "vexilo-cli: unknown option '--graph' for export sarif"},
      {{"export", "dot", "--output", "a.dot", kDemo}, "vexilo-cli: --graph takes files or calls"},
      {{"export", "dot", "--graph", "files", "--file", "A.BAS", "--output", "a", kDemo},
       "vexilo-cli: --file is for --graph calls"},
      {{"export", "dot", "--graph", "calls", "--format", "jpg", "--output", "a", kDemo},
       "vexilo-cli: --format takes dot, svg or png"},
      {{"export", "sarif", "--code-page", "437", "--output", "a", kDemo},
       "vexilo-cli: --code-page takes one of 1250, 1251, 1252, 1253, 1254, 1257, 874, 932, 936, "
       "949, 950"},
  };
  TempProject out;
  for (const Case& c : cases) {
    const CliRun run = RunCliIn(out.dir().string(), c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.problem;
    EXPECT_EQ(FirstLine(run.err), c.problem);
    EXPECT_NE(run.err.find("Usage: vexilo-cli"), std::string::npos) << c.problem;
  }
}

TEST(ExportCommandTest, WhatCannotBeExportedFailsWithItsMessage) {
  TempProject out;
  // More procedures than a call graph can show: the refusal points to --file.
  std::string source = "Option Explicit\n";
  // The loop includes both ends, so 0 to 400 gives 401 procedures, one more than the 400 the
  // message allows.
  for (int k = 0; k <= 400; ++k) source += "Sub P" + std::to_string(k) + " ()\nEnd Sub\n";
  out.Write("MANY.BAS", source);
  const std::string many = out.Write("MANY.MAK", "MANY.BAS\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"export", "dot", "--graph", "calls", "--file", "NONE.BAS", "--output", "a.dot", kDemo},
       "vexilo-cli: no file 'NONE.BAS' in the project\n"},
      {{"export", "dot", "--graph", "calls", "--output", "a.dot", many},
       "vexilo-cli: The project has 401 procedures: a call graph of more than 400 cannot be read "
       "in one picture. Draw the call graph of one file instead. (--file NAME)\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCliIn(out.dir().string(), c.args);
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.err, c.message);
  }
  // Both refused cases name a.dot, so a single look shows that neither left any text in it.
  EXPECT_EQ(ReadAll(out.Path("a.dot")), "");
  // Nothing creates missing/dir in the temporary directory, so the file has no folder to go into.
  const CliRun unwritable =
      RunCliIn(out.dir().string(), {"export", "sarif", "--output", "missing/dir/a.sarif", kDemo});
  EXPECT_EQ(unwritable.status, kExitFailed);
  // The argument was relative, yet the message gives the path with the current directory in front.
  EXPECT_NE(unwritable.err.find("Cannot write file '" + out.Path("missing/dir/a.sarif") + "'"),
            std::string::npos)
      << unwritable.err;
}

}  // namespace
}  // namespace vexilo::cli
