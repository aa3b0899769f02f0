// The console program end to end on damaged projects: every run must end with a message or
// a result and exit status 0 or 1, never with a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_project.h"

// Each test builds a damaged project in a temporary directory and hands its path to
// ExpectCleanEnd, which runs analyze and then dump on it through RunCliProgram. The program runs
// as a child process, so a crash there comes back as a wait status to check instead of ending the
// test binary. What the program prints is discarded; only the way it ended is judged.
extern char** environ;

namespace vexilo::testing {
namespace {

namespace fs = std::filesystem;

// Runs vexilo-cli with its output thrown away; returns the wait status.
int RunCliProgram(const std::vector<std::string>& args) {
  const std::string program = VEXILO_BIN_DIR "/vexilo-cli";
  // The array borrows the character buffers of program and args, so both must stay alive and
  // unchanged until the spawn returns. posix_spawn wants non-const pointers and a null pointer
  // after the last argument.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the usual encoding of wait statuses, -1 does not count as a normal exit, so a program
  // that could not be started fails the WIFEXITED check too.
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

void ExpectCleanEnd(const std::string& project, const std::string& what) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"analyze", project}, {"dump", project}}) {
    const int status = RunCliProgram(args);
    // A fatal failure leaves only this function: after a signal in analyze, dump is skipped, but
    // the calling test goes on with its next input.
    ASSERT_TRUE(WIFEXITED(status)) << what << ": " << args[0] << " ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)
        << what << ": " << args[0] << " exit " << WEXITSTATUS(status);
  }
}

// A fixed generator, so every run feeds the same bytes.
std::string RandomBytes(uint64_t seed, std::size_t size) {
  std::string out(size, '\0');
  for (char& c : out) {
    // The three shifts feed each byte's state from the one before. A seed of 0 would stay 0 and
    // give nothing but zero bytes, so callers pass seeds from 1 up.
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    c = static_cast<char>(seed & 0xFF);
  }
  return out;
}

TEST(BadInputTest, RandomBytesAsProjectAndSources) {
  TempProject project;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    // The size doubles with the seed: 128, 256, 512 and 1024 bytes for seeds 1 to 4.
    project.WriteBytes("R.MAK", RandomBytes(seed, 64 << seed));
    ExpectCleanEnd(project.Path("R.MAK"), "random project " + std::to_string(seed));
    project.WriteBytes("S.MAK", "A.FRM\r\nB.BAS\r\nC.GLB\r\n");
    project.WriteBytes("A.FRM", RandomBytes(seed * 7, 4096));
    project.WriteBytes("B.BAS", RandomBytes(seed * 11, 4096));
    project.WriteBytes("C.GLB", "VERSION 2.00\r\n" + RandomBytes(seed * 13, 4096));
    ExpectCleanEnd(project.Path("S.MAK"), "random sources " + std::to_string(seed));
  }
}

TEST(BadInputTest, TruncatedFormsAndCutAnalysisFiles) {
  TempProject project;
  fs::copy(VEXILO_EXAMPLES_DIR "/demo", project.dir(), fs::copy_options::recursive);
  const std::string form = ReadAll(project.dir() / "MAINFORM.FRM");
  // The save has to come before the cuts, because it needs the whole form and produces the
  // DEMO.anl that is cut below.
  ASSERT_EQ(RunCliProgram({"save", "--quiet", project.Path("DEMO.MAK")}), 0);
  const std::string anl = ReadAll(project.dir() / "DEMO.anl");
  for (const double fraction : {0.01, 0.2, 0.5, 0.9}) {
    // Both cuts are taken from the full texts held in memory, so 0.5 keeps half of the original
    // form and not half of what the 0.2 round left.
    project.WriteBytes("MAINFORM.FRM",
                       form.substr(0, static_cast<std::size_t>(form.size() * fraction)));
    project.WriteBytes("DEMO.anl", anl.substr(0, static_cast<std::size_t>(anl.size() * fraction)));
    ExpectCleanEnd(project.Path("DEMO.anl"), "cut at " + std::to_string(fraction));
  }
}

TEST(BadInputTest, DeepNestingAndHugeLines) {
  TempProject project;
  std::string nested = "VERSION 2.00\r\n";
  // No Begin is matched by an End, so the nesting only grows, to 10000 levels, before the Sub line
  // arrives.
  for (int i = 0; i < 10000; ++i) nested += "Begin Frame f" + std::to_string(i) + "\r\n";
  nested += "Sub Form_Load ()\r\nEnd Sub\r\n";
  project.WriteBytes("DEEP.FRM", nested);
  // 20 << 20 is 20971520 characters. One such line is a comment, the other stands as code inside a
  // procedure.
  project.WriteBytes("LONG.BAS", "' " + std::string(20 << 20, 'x') + "\r\nSub S ()\r\n" +
                                     std::string(20 << 20, 'y') + "\r\nEnd Sub\r\n");
  project.WriteBytes("P.MAK", "DEEP.FRM\r\nLONG.BAS\r\n");
  ExpectCleanEnd(project.Path("P.MAK"), "deep nesting and 20 MB lines");
}

}  // namespace
}  // namespace vexilo::testing
