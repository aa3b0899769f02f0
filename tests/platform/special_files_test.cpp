// The host file layer against what is not a regular file, and against interrupted saves: FIFOs,
// devices and sockets are neither read nor replaced, a save writes through a link and keeps
// the mode, and no temporary file outlives a terminating signal or, after a minute, a kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host_files.h"
#include "support/child_process.h"
#include "support/temp_project.h"

namespace vexilo::platform {
namespace {

namespace fs = std::filesystem;
using vexilo::testing::ReadAll;
using vexilo::testing::TempProject;

void MakeFifo(const std::string& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
}

// A bound socket stays in the file system after its descriptor is closed.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// Makes each kind of special file at path; devices only as links to the harmless ones.
void MakeSpecial(const std::string& kind, const std::string& path) {
  if (kind == "fifo") {
    MakeFifo(path);
  } else if (kind == "socket") {
    MakeSocket(path);
  } else if (kind == "directory") {
    fs::create_directory(path);
  } else {
    fs::create_symlink(kind, path);  // "/dev/null", "/dev/zero"
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

// The exit code of fn run in a child process, or -1 when it did not end within the time
// (the child is then killed) or ended by a signal. A read that blocks or runs out of memory
// thus fails the test instead of stopping the suite.
int InChild(const std::function<int()>& fn, int timeoutMs = 5000) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    testing::LimitChildMemory(1u << 30);
    ::_exit(fn());
  }
  int status = 0;
  if (!testing::WaitForChild(pid, std::chrono::milliseconds(timeoutMs), &status)) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Entries of dir whose name starts with prefix.
std::vector<std::string> EntriesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

TEST(SpecialFilesTest, ReadsRefuseWhatIsNotARegularFileWithoutBlocking) {
  TempProject temp;
  const HostFiles files{HostEnvironment{}};
  struct Case {
    const char* kind;
    const char* error;
  };
  const Case cases[] = {{"fifo", "Is a FIFO"},
                        {"socket", "Is a socket"},
                        {"/dev/zero", "Is a character device"},
                        {"directory", "Is a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string path = temp.Path(std::string("IN") + (c.kind[0] == '/' ? "DEV" : c.kind));
    MakeSpecial(c.kind, path);
    // A FIFO with a writer that never writes blocks any reader that waits for data.
    const int writer = std::string(c.kind) == "fifo" ? ::open(path.c_str(), O_RDWR) : -1;
    const int code = InChild([&] {
      std::string contents, error;
      if (files.ReadFile(path, &contents, &error)) return 1;
      return error == c.error && contents.empty() ? 0 : 2;
    });
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(code, 0);
  }
}

TEST(SpecialFilesTest, OutputsRefuseWhatIsNotARegularFileAndLeaveItAsItWas) {
  TempProject temp;
  const HostFiles files{HostEnvironment{}};
  int n = 0;
  for (const std::string kind : {"fifo", "socket", "directory", "/dev/null"}) {
    SCOPED_TRACE(kind);
    const std::string path = temp.Path("OUT" + std::to_string(++n));
    MakeSpecial(kind, path);
    const mode_t before = ModeOf(path);
    const std::string refusal = files.OutputRefusal(path);
    EXPECT_TRUE(refusal.starts_with("'" + path + "' is ")) << refusal;
    EXPECT_TRUE(refusal.ends_with(", not a regular file")) << refusal;
    std::string error;
    EXPECT_FALSE(files.WriteFileReplacing(path, "replaced", &error));
    EXPECT_EQ(error, refusal);
    EXPECT_EQ(ModeOf(path), before);
    if (kind == "/dev/null") {
      EXPECT_EQ(fs::read_symlink(path), "/dev/null");
    }
    EXPECT_TRUE(EntriesStartingWith(temp.dir(), fs::path(path).filename().string() + ".").empty());
  }
  EXPECT_EQ(files.OutputRefusal(temp.Path("none.txt")), "");
  EXPECT_EQ(files.OutputRefusal(temp.WriteBytes("plain.txt", "x")), "");
  fs::create_symlink("/dev/null", temp.Path("null.lnk"));
  EXPECT_EQ(files.OutputRefusal(temp.Path("null.lnk")),
            "'" + temp.Path("null.lnk") +
                "' is a link to '/dev/null', a character device, not a "
                "regular file");
}

TEST(SpecialFilesTest, ReplacingWritesThroughLinksAndKeepsTheMode) {
  TempProject temp;
  const HostFiles files{HostEnvironment{}};
  const mode_t mask = ::umask(022);
  fs::create_directories(temp.Path("store"));
  struct Case {
    const char* name;
    mode_t oldMode;         // 0: no old file
    const char* linkChain;  // links from name to the file, "" for none
    const char* file;       // where the contents land
  };
  const Case cases[] = {
      {"private.anl", 0600, "", "private.anl"},
      {"group.anl", 0640, "", "group.anl"},
      {"new.anl", 0, "", "new.anl"},
      {"link.anl", 0600, "store/real.anl", "store/real.anl"},
      {"chain.anl", 0604, "chain2.anl store/chained.anl", "store/chained.anl"},
      {"dangling.anl", 0, "store/later.anl", "store/later.anl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each link is relative to its own directory.
    std::vector<std::string> chain{c.name};
    for (std::string rest = c.linkChain; !rest.empty();) {
      const std::size_t blank = rest.find(' ');
      chain.push_back(rest.substr(0, blank));
      rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
    }
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
      fs::create_symlink(
          fs::relative(temp.Path(chain[k + 1]), fs::path(temp.Path(chain[k])).parent_path()),
          temp.Path(chain[k]));
    if (c.oldMode != 0) {
      temp.WriteBytes(c.file, "old contents, longer than the new");
      ::chmod(temp.Path(c.file).c_str(), c.oldMode);
    }
    std::string error;
    ASSERT_TRUE(files.WriteFileReplacing(temp.Path(c.name), "new", &error)) << error;
    EXPECT_EQ(ReadAll(temp.Path(c.file)), "new");
    EXPECT_EQ(ModeOf(temp.Path(c.file)) & 07777, c.oldMode != 0 ? c.oldMode : 0644);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
      EXPECT_TRUE(fs::is_symlink(temp.Path(chain[k]))) << chain[k];
    const fs::path file(temp.Path(c.file));
    EXPECT_TRUE(EntriesStartingWith(file.parent_path(), file.filename().string() + ".").empty());
  }
  ::umask(mask);
}

TEST(SpecialFilesTest, ASaveRemovesItsOwnStaleTemporariesOnly) {
  TempProject temp;
  const HostFiles files{HostEnvironment{}};
  const auto now = fs::file_time_type::clock::now();
  struct Case {
    const char* name;
    int ageSeconds;
    bool removed;
  };
  const Case cases[] = {
      {"APP.anl.a1B2c3", 120, true},    {"APP.anl.ZZZZZZ", 61 * 60, true},
      {"APP.anl.Fresh1", 5, false},     {"APP.anl.short", 120, false},
      {"APP.anl.toolong", 120, false},  {"APP.anl.a-b_c.", 120, false},
      {"OTHER.anl.a1B2c3", 120, false}, {"APP.anl", 120, false},
  };
  for (const Case& c : cases) {
    temp.WriteBytes(c.name, "left behind");
    fs::last_write_time(temp.Path(c.name), now - std::chrono::seconds(c.ageSeconds));
  }
  std::string error;
  ASSERT_TRUE(files.WriteFileReplacing(temp.Path("APP.anl"), "saved", &error)) << error;
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(temp.Path(c.name)), !c.removed || std::string(c.name) == "APP.anl")
        << c.name;
}

// A child that saves the same file over and over, until a signal ends it; the parent sends
// the signal once it sees the child's temporary file.
int KillDuringSave(const TempProject& temp, int signo) {
  const std::string target = temp.Path("APP.anl");
  const std::string contents(4 << 20, 'a');
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A test run started in the background may have inherited SIGINT ignored.
    for (int guarded : {SIGTERM, SIGHUP, SIGINT}) ::signal(guarded, SIG_DFL);
    const HostFiles files{HostEnvironment{}};
    for (;;) files.WriteFileReplacing(target, contents, nullptr);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (EntriesStartingWith(temp.dir(), "APP.anl.").empty() &&
         std::chrono::steady_clock::now() < deadline) {
  }
  ::kill(pid, signo);
  int status = 0;
  if (!testing::WaitForChild(pid, std::chrono::seconds(10), &status)) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(SpecialFilesTest, ATerminatedSaveLeavesNoTemporaryFile) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signo);
    TempProject temp;
    EXPECT_EQ(KillDuringSave(temp, signo), signo);
    EXPECT_EQ(EntriesStartingWith(temp.dir(), "APP.anl."), std::vector<std::string>{});
    // Any file in place is whole.
    if (fs::exists(temp.Path("APP.anl"))) {
      EXPECT_EQ(fs::file_size(temp.Path("APP.anl")), 4u << 20);
    }
  }
}

TEST(SpecialFilesTest, AKilledSavesTemporaryGoesWithALaterSave) {
  TempProject temp;
  // SIGKILL cannot be caught; it leaves a temporary unless it came between two saves.
  std::vector<std::string> left;
  for (int attempt = 0; attempt < 5 && left.empty(); ++attempt) {
    EXPECT_EQ(KillDuringSave(temp, SIGKILL), SIGKILL);
    left = EntriesStartingWith(temp.dir(), "APP.anl.");
  }
  ASSERT_EQ(left.size(), 1u);
  const HostFiles files{HostEnvironment{}};
  std::string error;
  ASSERT_TRUE(files.WriteFileReplacing(temp.Path("APP.anl"), "saved", &error)) << error;
  EXPECT_TRUE(fs::exists(temp.Path(left[0])));  // a minute old at the least
  fs::last_write_time(temp.Path(left[0]),
                      fs::file_time_type::clock::now() - std::chrono::minutes(2));
  ASSERT_TRUE(files.WriteFileReplacing(temp.Path("APP.anl"), "saved", &error)) << error;
  EXPECT_EQ(EntriesStartingWith(temp.dir(), "APP.anl."), std::vector<std::string>{});
}

TEST(SpecialFilesTest, TheSignalHandlersInPlaceComeBackAfterASave) {
  TempProject temp;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before[2];
  ::sigaction(SIGHUP, &ignore, &before[0]);
  ::sigaction(SIGTERM, nullptr, &before[1]);
  const HostFiles files{HostEnvironment{}};
  ASSERT_TRUE(files.WriteFileReplacing(temp.Path("APP.anl"), "saved", nullptr));
  struct sigaction after[2];
  ::sigaction(SIGHUP, &before[0], &after[0]);
  ::sigaction(SIGTERM, nullptr, &after[1]);
  EXPECT_EQ(after[0].sa_handler, SIG_IGN);
  EXPECT_EQ(after[1].sa_handler, before[1].sa_handler);
}

}  // namespace
}  // namespace vexilo::platform
