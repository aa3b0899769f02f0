// vexilo-cli report in-process: every report of the demo in every format, selections, and
// the exit statuses of refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::ReadAll;

struct ReportRun {
  int status;
  std::string out, err;
};

ReportRun Report(std::vector<std::string> args) {
  args.insert(args.begin(), "report");
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err});
  return {status, out.str(), err.str()};
}

const std::string kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

TEST(ReportCommandTest, EveryReportOfTheDemoInEveryFormat) {
  testing::TempProject out;
  const std::vector<std::vector<std::string>> reports = {
      {"files"},
      {"files", "--by-type", "--details"},
      {"procedures"},
      {"procedures", "--unused", "--no-comments", "--no-calls"},
      {"vars"},
      {"vars", "--by-file"},
      {"local-definitions"},
      {"file", "--file", "addrbook.bas"},
      {"procedure", "--procedure", "FindCard"},
      {"calltree"},
      {"calltree", "--file", "MAINFORM.FRM"},
      {"calltree", "--procedure", "Form_Load", "--file", "CARDFORM.FRM"},
      {"problems"},
      {"summary"}};
  for (const auto& report : reports) {
    const ReportRun toStdout = [&] {
      auto args = report;
      args.push_back(kDemo);
      return Report(args);
    }();
    ASSERT_EQ(toStdout.status, kExitOk) << report[0] << ": " << toStdout.err;
    EXPECT_TRUE(toStdout.out.starts_with("Vexilo 2.1.05\r\n\r\n")) << report[0];
    for (const char* format : {"text", "rtf", "write"}) {
      const std::string path = out.Path(report[0] + "." + format);
      auto args = report;
      for (const char* extra : {"--format", format, "--output"}) args.push_back(extra);
      args.push_back(path);
      args.push_back(kDemo);
      const ReportRun toFile = Report(args);
      ASSERT_EQ(toFile.status, kExitOk) << report[0] << " " << format << ": " << toFile.err;
      EXPECT_GT(std::filesystem::file_size(path), 100u) << report[0] << " " << format;
    }
  }
  // Text files collect every report of the loop; RTF files end as a document.
  EXPECT_TRUE(ReadAll(out.Path("files.text")).find("Vexilo 2.1.05") !=
              ReadAll(out.Path("files.text")).rfind("Vexilo 2.1.05"));
  EXPECT_TRUE(ReadAll(out.Path("summary.rtf")).ends_with("\\par\r\n}\r\n"));
}

TEST(ReportCommandTest, SelectionsAndRefusals) {
  EXPECT_EQ(Report({"file", "--file", "NOPE.BAS", kDemo}).status, kExitFailed);
  EXPECT_EQ(Report({"procedure", "--procedure", "Nope", kDemo}).status, kExitFailed);
  EXPECT_EQ(Report({"file", "--file", "SEARCH.FRM", kDemo}).status, kExitFailed);  // binary
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"bogus", kDemo},
                                             {"file", kDemo},
                                             {"summary", "--format", "rtf", kDemo},
                                             {"summary", "--frobnicate", kDemo}})
    EXPECT_EQ(Report(args).status, kExitUsage) << args[0];
  const ReportRun missing = Report({"summary", "/nonexistent/NONE.MAK"});
  EXPECT_EQ(missing.status, kExitFailed);
}

}  // namespace
}  // namespace vexilo::cli
