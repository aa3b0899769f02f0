// The usage text and the command line's refusals, word for word: the report part of the
// usage text is laid out from the report table, and each refusal is followed by the usage.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

// Each test hands an argument list to RunCli inside the test process and compares the exit status
// and both captured streams with exact expectations. RunArgs gives every run its own string
// streams, so no text carries over from one run to the next, and Usage reads the expected text
// from disk at each call. Help has to put that text on standard output and leave standard error
// empty; a refusal has to do the reverse. The last test compares two runs with each other instead
// of with stored text.
struct CliOutcome {
  int status;
  std::string out, err;
};

CliOutcome RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err});
  return {status, out.str(), err.str()};
}

const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
// One message covers an unlisted number, a number with trailing characters and an option with no
// value after it.
const std::string kCodePageProblem =
    "--code-page takes one of 1250, 1251, 1252, 1253, 1254, 1257, 874, 932, 936, 949, 950";

std::string Usage() {
  return testing::ReadAll(VEXILO_SOURCE_DIR "/tests/cli/expected/help.txt");
}

TEST(UsageTest, HelpShowsTheUsageText) {
  // An empty expected text would match a help command that prints nothing, so the test stops here
  // before comparing.
  ASSERT_FALSE(Usage().empty());
  for (const char* word : {"help", "--help", "-h"}) {
    const CliOutcome run = RunArgs({word});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, Usage()) << word;
    EXPECT_EQ(run.err, "");
  }
}

TEST(UsageTest, RefusedCommandLinesSayWhyBeforeTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // Some rows fix which problem is named when there are several: "report summary --output" lacks
  // both a value and a project path, and the missing value is what gets reported. The filter rows
  // show that a message names its pair in a fixed order: --no-dead before --no-live on the command
  // line still gives "--no-live and --no-dead".
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"dump", "--phase", "3", kDemo}, "--phase takes 1 or 2"},
      // Only the offered code pages; 437 is no Windows code page of sources.
      {{"dump", "--code-page", "437", kDemo}, kCodePageProblem},
      {{"dump", "--code-page", "1252x", kDemo}, kCodePageProblem},
      {{"dump", kDemo, "--code-page"}, kCodePageProblem},
      {{"analyze", "--code-page", "932", kDemo}, "unknown option '--code-page' for analyze"},
      {{"analyze", "--quiet", kDemo}, "unknown option '--quiet' for analyze"},
      {{"save"}, "save takes exactly one project path"},
      {{"report"}, "report needs a report name"},
      {{"report", "bogus", kDemo}, "unknown report 'bogus'"},
      {{"report", "file", kDemo}, "report file needs --file NAME"},
      {{"report", "procedure", "--file", "A.BAS", kDemo},
       "report procedure needs --procedure NAME"},
      {{"report", "summary", "--format", "rtf", kDemo}, "--format and --editor need --output FILE"},
      {{"report", "summary", "--editor", kDemo}, "--format and --editor need --output FILE"},
      {{"report", "summary", "--format", "pdf", kDemo}, "--format takes text, rtf or write"},
      {{"report", "summary", "--output"}, "--output needs a value"},
      {{"report", "summary", "--frobnicate", kDemo}, "unknown option '--frobnicate' for report"},
      {{"report", "summary", kDemo, kDemo}, "report takes exactly one project path"},
      {{"report", "summary"}, "report takes exactly one project path"},
      // The identifier list keeps one filter of each pair.
      {{"report", "identifiers", "--no-variables", "--no-constants", kDemo},
       "report identifiers takes at most one of --no-variables and --no-constants"},
      {{"report", "identifiers", "--no-module-level", "--no-global", kDemo},
       "report identifiers takes at most one of --no-global and --no-module-level"},
      {{"report", "identifiers", "--no-dead", "--no-live", "--no-constants", kDemo},
       "report identifiers takes at most one of --no-live and --no-dead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const CliOutcome run = RunArgs(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, "vexilo-cli: " + c.problem + "\n\n" + Usage());
    EXPECT_EQ(run.out, "");
  }
}

// A switch of one report is taken by every other report, which ignores it.
TEST(UsageTest, ASwitchOfAnotherReportChangesNothing) {
  // Neither run has --output, so the report itself lands on standard output, where the two can be
  // compared whole.
  const CliOutcome plain = RunArgs({"report", "summary", kDemo});
  const CliOutcome switched = RunArgs({"report", "summary", "--by-type", "--no-calls", kDemo});
  ASSERT_EQ(switched.status, kExitOk) << switched.err;
  EXPECT_EQ(switched.out, plain.out);
}

}  // namespace
}  // namespace vexilo::cli
