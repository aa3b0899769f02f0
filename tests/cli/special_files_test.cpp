// vexilo-cli end to end with special files in a project's place: a FIFO or a device as a
// source, the project file, the analysis file or a form's resource file is reported and never
// blocks the run; an output or an analysis file that is no regular file is refused (exit 1)
// and left as it was; a save through a linked analysis file keeps the link and the mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int status = -1;  // the exit status; -1 when killed after the time or ended by a signal
  std::string out, err;
};

// Runs vexilo-cli in dir with a time limit (and, outside sanitized builds, a memory limit),
// so a run that blocks or reads without end fails instead of stopping the suite.
CliRun RunCliProgram(const TempProject& dir, const std::vector<std::string>& args) {
  const std::string program = VEXILO_BIN_DIR "/vexilo-cli";
  const std::string outPath = dir.Path("run.out"), errPath = dir.Path("run.err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    LimitChildMemory(2u << 30);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  CliRun run;
  if (WaitForChild(pid, std::chrono::seconds(30), &status) && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

// The shop project, copied; its files replaced as each case asks.
class SpecialFilesCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(VEXILO_FIXTURES_DIR "/reports/shop"))
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), dir_.dir() / entry.path().filename());
  }
  void TearDown() override {
    for (int fd : writers_) ::close(fd);
  }

  // A FIFO in place of name; a writer that never writes is kept open, so that any reader
  // waiting for data would block.
  void Fifo(const std::string& name) {
    fs::remove(Path(name));
    ASSERT_EQ(::mkfifo(Path(name).c_str(), 0644), 0);
    writers_.push_back(::open(Path(name).c_str(), O_RDWR));
  }
  void Link(const std::string& name, const std::string& target) {
    fs::remove(Path(name));
    fs::create_symlink(target, Path(name));
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }

  TempProject dir_;
  std::vector<int> writers_;
};

TEST_F(SpecialFilesCliTest, SourcesThatAreNoFilesAreReportedAndTheRunGoesOn) {
  Fifo("ORDERS.BAS");
  Link("STOCK.BAS", "/dev/zero");
  Fifo("MAIN.FRX");
  const CliRun run = RunCliProgram(dir_, {"analyze", Path("SHOP.MAK")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Cannot read file '" + Path("ORDERS.BAS") + "': Is a FIFO"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Cannot read file '" + Path("STOCK.BAS") + "': Is a character device"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.out.ends_with("Ready!\nFiles that could not be read: 2\n")) << run.out;
}

TEST_F(SpecialFilesCliTest, AProjectOrAnalysisFileThatIsNoFileIsReported) {
  fs::copy_file(Path("SHOP.MAK"), Path("COPY.MAK"));
  Fifo("COPY.anl");
  const CliRun reopened = RunCliProgram(dir_, {"analyze", Path("COPY.anl")});
  EXPECT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_NE(reopened.err.find("Cannot read analysis file '" + Path("COPY.anl") + "': Is a FIFO"),
            std::string::npos)
      << reopened.err;

  Fifo("SHOP.MAK");
  const CliRun project = RunCliProgram(dir_, {"analyze", Path("SHOP.MAK")});
  EXPECT_EQ(project.status, 1) << project.err;
  EXPECT_NE(project.err.find("Is a FIFO"), std::string::npos) << project.err;
}

TEST_F(SpecialFilesCliTest, OutputsThatAreNoFilesAreRefusedAndKept) {
  Fifo("SHOP.anl");
  const CliRun save = RunCliProgram(dir_, {"save", "--quiet", Path("SHOP.MAK")});
  EXPECT_EQ(save.status, 1);
  EXPECT_NE(save.err.find("'" + Path("SHOP.anl") + "' is a FIFO, not a regular file"),
            std::string::npos)
      << save.err;
  EXPECT_TRUE(fs::is_fifo(Path("SHOP.anl")));

  Fifo("out.wri");
  Link("out.txt", "/dev/null");
  for (const auto& [format, name] : std::vector<std::pair<std::string, std::string>>{
           {"write", "out.wri"}, {"text", "out.txt"}, {"rtf", "out.wri"}}) {
    SCOPED_TRACE(format);
    const CliRun report = RunCliProgram(
        dir_, {"report", "summary", "--format", format, "--output", Path(name), Path("SHOP.MAK")});
    EXPECT_EQ(report.status, 1);
    EXPECT_NE(report.err.find("'" + Path(name) + "' is "), std::string::npos) << report.err;
  }
  EXPECT_TRUE(fs::is_fifo(Path("out.wri")));
  EXPECT_EQ(fs::read_symlink(Path("out.txt")), "/dev/null");
}

TEST_F(SpecialFilesCliTest, SaveThroughALinkKeepsTheLinkAndTheMode) {
  fs::create_directory(Path("keep"));
  dir_.WriteBytes("keep/shop.anl", "an older analysis");
  ::chmod(Path("keep/shop.anl").c_str(), 0600);
  Link("SHOP.anl", "keep/shop.anl");
  const CliRun save = RunCliProgram(dir_, {"save", "--quiet", Path("SHOP.MAK")});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(fs::read_symlink(Path("SHOP.anl")), "keep/shop.anl");
  EXPECT_TRUE(ReadAll(Path("keep/shop.anl")).starts_with("Analysis "));
  struct stat st {};
  ASSERT_EQ(::stat(Path("keep/shop.anl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  for (const auto& entry : fs::directory_iterator(Path("keep")))
    EXPECT_EQ(entry.path().filename(), "shop.anl");  // no temporary beside the target
}

}  // namespace
}  // namespace vexilo::testing
