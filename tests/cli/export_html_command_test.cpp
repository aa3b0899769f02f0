// vexilo-cli export html in-process: the site of the demo with the analyze command's
// counters, and the refused command lines.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

// Runs export html through RunCli with string streams in place of the console and checks the
// status and the texts. One test writes the demo's site into a temporary directory and reads
// counters back from its index page; the other sends refused command lines and compares the start
// of the error text. Export gathers the result of a run into this structure, so a test can look at
// the status first and show the error text when it is wrong.
struct ExportRun {
  int status;
  std::string out, err;
};

ExportRun Export(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err});
  return {status, out.str(), err.str()};
}

TEST(ExportHtmlCommandTest, WritesTheSiteWithTheConsoleCounters) {
  testing::TempProject dir;
  const std::string site = dir.Path("site");
  const ExportRun run =
      Export({"export", "html", "--output", site, VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "Wrote 11 pages to " + site + "\n");
  const std::string index = testing::ReadAll(site + "/index.html");
  // The counts belong to the demo project as it stands, so a change to its sources can alter them.
  EXPECT_NE(index.find("<tr><th>Procedures</th><td>82</td></tr>"), std::string::npos) << index;
  EXPECT_NE(index.find("<tr><th>Source size</th><td>43 kB</td></tr>"), std::string::npos);
}

TEST(ExportHtmlCommandTest, RefusedCommandLinesSayWhy) {
  const std::string demo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  const Case cases[] = {
      {{"export"}, "export needs a kind: html, sarif or dot"},
      {{"export", "pdf", demo}, "unknown export 'pdf'"},
      {{"export", "html", demo}, "export html needs --output DIR"},
      {{"export", "html", "--output"}, "--output takes a directory"},
      {{"export", "html", "--output", "x", "--code-page", "437", demo},
       "--code-page takes one of 1250, 1251, 1252, 1253, 1254, 1257, 874, 932, 936, 949, 950"},
      {{"export", "html", "--output", "x", "--fast", demo},
       "unknown option '--fast' for export html"},
      {{"export", "html", "--output", "x", demo, demo},
       "export html takes exactly one project path"},
  };
  for (const Case& c : cases) {
    const ExportRun run = Export(c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.problem;
    // The blank line before Usage is part of the comparison, so nothing may follow the problem on
    // its line.
    EXPECT_TRUE(run.err.starts_with("vexilo-cli: " + std::string(c.problem) + "\n\nUsage: "))
        << run.err.substr(0, 200);
  }
}

}  // namespace
}  // namespace vexilo::cli
