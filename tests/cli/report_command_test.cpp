// vexilo-cli report in-process: every report of the demo in every format, selections, and
// the exit statuses of refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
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
      {"summary"},
      {"unused-locals"}};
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

// Thirty diamonds in a 3 kB module: Pi calls Ai and Bi, both call Pi+1. The uncut tree
// would be tens of gigabytes; every run below has a limit.
std::string WriteDiamonds(testing::TempProject& dir) {
  std::string module;
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i), next = std::to_string(i + 1);
    module += "Sub P" + n + " ()\n  A" + n + "\n  B" + n + "\nEnd Sub\n";
    module += "Sub A" + n + " ()\n  P" + next + "\nEnd Sub\nSub B" + n + " ()\n  P" + next +
              "\nEnd Sub\n";
  }
  module += "Sub P30 ()\nEnd Sub\n";
  dir.Write("D.BAS", module);
  return dir.Write("D.MAK", "D.BAS\n");
}

TEST(ReportCommandTest, CallTreeStopsAtItsLimit) {
  testing::TempProject dir;
  const std::string mak = WriteDiamonds(dir);
  const std::string cut =
      "The call tree was cut here: it reached the limit of 4 lines. To see the rest, report a "
      "single file (--file NAME) or a single procedure (--procedure NAME), or raise the limit "
      "(--max-lines N, --max-size MB; 0 for none).\r\n";
  const ReportRun lines = Report({"calltree", "--max-lines", "4", mak});
  EXPECT_EQ(lines.status, kExitOk) << lines.err;
  EXPECT_TRUE(
      lines.out.ends_with("\r\nPROJECT: D.MAK\tCALL TREE\r\n\r\n\r\nD.BAS\r\n- P0\r\n"
                          " -- A0\r\n" +
                          cut))
      << lines.out;
  // A megabyte, and no line limit: the deep lines of the diamonds fill it.
  const ReportRun size =
      Report({"calltree", "--procedure", "P0", "--max-lines", "0", "--max-size", "1", mak});
  EXPECT_EQ(size.status, kExitOk) << size.err;
  EXPECT_LE(size.out.size(), (1u << 20) + 1000);
  EXPECT_TRUE(
      size.out.ends_with("limit of 1 MB of text. To see the rest, raise the limit "
                         "(--max-lines N, --max-size MB; 0 for none).\r\n"));
  const ReportRun file = Report({"calltree", "--file", "D.BAS", "--max-lines", "4", mak});
  EXPECT_TRUE(
      file.out.ends_with("limit of 4 lines. To see the rest, report a single procedure "
                         "(--procedure NAME), or raise the limit (--max-lines N, "
                         "--max-size MB; 0 for none).\r\n"))
      << file.out;
  for (const char* bad : {"-1", "x", "1e3", ""})
    EXPECT_EQ(Report({"calltree", "--max-lines", bad, mak}).status, kExitUsage) << bad;
  EXPECT_EQ(Report({"calltree", mak, "--max-size"}).status, kExitUsage);
  EXPECT_EQ(Report({"summary", "--max-lines", "4", mak}).status, kExitOk);
}

// A report not written whole fails the command, says why on standard error, and never
// turns up on standard output instead.
TEST(ReportCommandTest, AReportNotWrittenWholeExitsOne) {
  testing::TempProject dir;
  const std::string mak = WriteDiamonds(dir);
  const std::string missing = dir.Path("missing/out.txt");
  // How a target is refused is the file layer's business: the message names the file.
  for (const std::string& output : {missing, dir.Path("")}) {
    for (const char* format : {"text", "rtf", "write"}) {
      const ReportRun run = Report({"summary", "--format", format, "--output", output, mak});
      EXPECT_EQ(run.status, kExitFailed) << output << " " << format;
      EXPECT_EQ(run.out, "") << format;
      EXPECT_TRUE(run.err.starts_with("vexilo-cli: Error ")) << run.err;
      EXPECT_NE(run.err.find(output), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(Report({"summary", "--output", missing, mak}).err,
            "vexilo-cli: Error opening output file " + missing + ": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));

  // The Write document holds 32000 characters; the tree of the diamonds is far more.
  const std::string wri = dir.Path("tree.wri");
  const ReportRun write = Report({"calltree", "--format", "write", "--output", wri, mak});
  EXPECT_EQ(write.status, kExitFailed);
  EXPECT_EQ(write.out, "");
  EXPECT_EQ(write.err,
            "vexilo-cli: error: Sorry, out of string space! Output truncated. Use the 'File...' "
            "option with a text file for large reports!\n");

  // Standard output that takes nothing.
  std::ostringstream err;
  std::ostream broken(nullptr);
  EXPECT_EQ(RunCli({"report", "summary", mak}, Console{broken, err}), kExitFailed);
  EXPECT_EQ(err.str(), "vexilo-cli: Error writing standard output: Input/output error\n");
}

// The device that is always full, where the system has it. Only the text and RTF formats:
// they write into the file as it is (the Write document replaces its target).
TEST(ReportCommandTest, AFullDeviceFailsTheReport) {
  std::error_code ec;
  if (!std::filesystem::is_character_file("/dev/full", ec)) GTEST_SKIP() << "no /dev/full";
  for (const char* format : {"text", "rtf"}) {
    const ReportRun run = Report({"summary", "--format", format, "--output", "/dev/full", kDemo});
    EXPECT_EQ(run.status, kExitFailed) << format;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.find("/dev/full") != std::string::npos) << run.err;
  }
  // The program itself, its standard output on the device: every command's output counts.
  for (const char* command : {"report summary ", "dump "}) {
    const std::string line =
        std::string(VEXILO_BIN_DIR "/vexilo-cli ") + command + kDemo + " >/dev/full 2>/dev/null";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), kExitFailed) << command;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full", ec));
}

}  // namespace
}  // namespace vexilo::cli
