// Starting programs and opening report files in the editor, against fake xdg-mime and
// xdg-open scripts placed first on the launcher's search path.
#include "platform/program_launcher.h"
#include "report/editor_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::report {
using platform::ProgramLauncher;
namespace {

using vexilo::testing::ReadAll;

namespace fs = std::filesystem;

// A program started without waiting writes its log some time later.
bool WaitForFile(const std::string& path) {
  // Up to 500 looks, 10 ms apart, give a slow program about five seconds, while a quick one costs
  // hardly any waiting. Running out yields false, so callers wrap the call in ASSERT_TRUE before
  // they read the file.
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A temporary directory whose path holds no blank or hyphen, so command strings naming it
// are not cut by the word splitter; bin/ is first on the search path.
class LauncherTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the six X's in the buffer itself, so name has to be a writable array. The
  // inherited PATH follows bin/, so the fakes win over installed programs while sleep and mv are
  // still found.
  LauncherTest() {
    char name[] = "/tmp/vexiloXXXXXX";
    dir_ = ::mkdtemp(name);
    fs::create_directories(Path("bin"));
    const char* path = std::getenv("PATH");
    searchPath_ = Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  }
  // The error_code overload reports a failed removal through ec instead of throwing, which would
  // end the test run from inside a destructor.
  ~LauncherTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Creates the parent directories and replaces a file of the same name. The temporary stream
  // closes at the end of its statement, so the text is complete on disk before the path is
  // returned.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = Path(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Writing a name again replaces the script, which lets a test change the behaviour of a fake
  // between passes.
  std::string WriteScript(const std::string& name, const std::string& body) {
    const std::string path = WriteFile(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // xdg-mime answering text/plain for every file, with or without a default program.
  void FakeMime(bool hasDefault) {
    // The subcommand is the second argument, as in "xdg-mime query default text/plain". Without a
    // default program the branch runs ":", so the query still succeeds but prints nothing.
    WriteScript("bin/xdg-mime",
                "if [ \"$2\" = filetype ]; then echo text/plain; exit 0; fi\n"
                "if [ \"$2\" = default ]; then " +
                    std::string(hasDefault ? "echo editor.desktop" : ":") +
                    "; exit 0; fi\n"
                    "exit 1\n");
  }
  // xdg-open writing its arguments, one a line, to opened.log.
  void FakeOpen() {
    // The arguments go to opened.tmp, which is then renamed. opened.log therefore appears with its
    // full contents, and a test that sees it through WaitForFile cannot read half a log.
    WriteScript("bin/xdg-open", "printf '%s\\n' \"$@\" > \"" + Path("opened.tmp") + "\" && mv \"" +
                                    Path("opened.tmp") + "\" \"" + Path("opened.log") + "\"\n");
  }

  std::string dir_;
  std::string searchPath_;
  testing::RecordingHost host_;
};

// FakeOpen is installed although nothing should reach it: a launcher that went on without an
// association would leave opened.log behind.
TEST_F(LauncherTest, NoAssociatedEditorNamesTheExtensionAfterTheDot) {
  FakeMime(false);
  FakeOpen();
  ProgramLauncher launcher(searchPath_);
  const std::string file = WriteFile("report.txt", "x");
  OpenInEditor(launcher, host_, file);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text,
            "No editor specified for file type .txt. Please assign an editor to this file type "
            "in the desktop's \"Open With\" settings or with \"xdg-mime default\".");
  EXPECT_EQ(host_.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(host_.messages[0].title, kProgramTitle);
  EXPECT_EQ(launcher.errorNumber(), platform::kErrorNoAssociation);
  EXPECT_FALSE(fs::exists(Path("opened.log")));
}

// The name holds a blank and a hyphen, the characters at which a command string is cut. The log
// has one argument a line, so a single line with the whole path shows that it was passed as one
// argument.
TEST_F(LauncherTest, AssociatedEditorGetsTheWholePath) {
  FakeMime(true);
  FakeOpen();
  ProgramLauncher launcher(searchPath_);
  const std::string file = WriteFile("my report-1.rtf", "x");
  OpenInEditor(launcher, host_, file);
  EXPECT_TRUE(host_.messages.empty());
  ASSERT_TRUE(WaitForFile(Path("opened.log")));
  EXPECT_EQ(ReadAll(Path("opened.log")), file + "\n");
}

TEST_F(LauncherTest, FailuresToStartTheEditorAreMessages) {
  FakeMime(true);
  FakeOpen();
  const std::string here = WriteFile("here.txt", "x");
  const std::string missing = ": xdg-open was not found. Please install the package xdg-utils.";
  struct Case {
    std::string file;
    platform::DesktopCommands commands;
    std::string searchPath;
    std::string title;
    std::string reason;  // what follows "Couldn't start editor for file " and the file
  };
  // A missing file or directory is named by the title and adds nothing to the text. For a missing
  // xdg-utils program the title stays kProgramTitle and the reason follows the file name.
  const Case cases[] = {
      {Path("absent.txt"), {}, searchPath_, "File not found", ""},
      {Path("nodir/absent.txt"), {}, searchPath_, "Path not found", ""},
      // The desktop's programs come with xdg-utils; without them no editor can be told.
      {here,
       {.open = "xdg-open", .mime = "no-such-mime-query"},
       searchPath_,
       kProgramTitle,
       ": no-such-mime-query was not found. Please install the package xdg-utils."},
      {here, {}, Path("bin-without-open"), kProgramTitle, missing},
  };
  // This directory is the entire search path of the last case, so an xdg-open installed on the
  // machine cannot be found. xdg-mime is copied in, with its mode, so that the association query
  // still succeeds and the opener is what fails.
  fs::create_directories(Path("bin-without-open"));
  fs::copy_file(Path("bin/xdg-mime"), Path("bin-without-open/xdg-mime"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.searchPath);
    // The host is shared by all the cases; without this the count of one message would fail from
    // the second case on.
    host_.messages.clear();
    ProgramLauncher launcher(c.searchPath, c.commands);
    OpenInEditor(launcher, host_, c.file);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Couldn't start editor for file " + c.file + c.reason);
    EXPECT_EQ(host_.messages[0].title, c.title);
    EXPECT_EQ(host_.messages[0].icon, MessageIcon::Exclamation);
  }
  EXPECT_FALSE(fs::exists(Path("opened.log")));
}

// xdg-open ends with 3 or 4 when no application can open the file.
TEST_F(LauncherTest, AnOpenerThatFailsAtOnceIsAMessage) {
  FakeMime(true);
  const std::string file = WriteFile("report.rtf", "x");
  // The script is rewritten for each status, and the new launcher starts without state from the
  // pass before.
  for (const int status : {3, 4}) {
    SCOPED_TRACE(status);
    WriteScript("bin/xdg-open", "exit " + std::to_string(status) + "\n");
    host_.messages.clear();
    ProgramLauncher launcher(searchPath_);
    OpenInEditor(launcher, host_, file);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Couldn't start editor for file " + file +
                                          ": xdg-open could not open it (exit status " +
                                          std::to_string(status) + ").");
    EXPECT_EQ(host_.messages[0].title, kProgramTitle);
  }
}

// Children of this process that have ended and were not collected.
int ZombieChildren() {
  const std::string self = std::to_string(::getpid());
  int zombies = 0;
  std::error_code ec;
  // Both the constructor and increment take ec, so an unreadable /proc ends the loop instead of
  // throwing.
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream stat(it->path() / "stat");
    std::string line;
    // Entries that are no process have no stat file below them, and a process may vanish between
    // the listing and the open. Both are passed over.
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) continue;
    // For "12 (a) b) Z 34 ..." the last parenthesis is the one before the state, so the remainder
    // " Z 34 ..." yields state Z and parent 34. Searching from the front would stop inside the
    // name.
    std::istringstream rest(line.substr(nameEnd + 1));
    std::string state, parent;
    rest >> state >> parent;
    if (state == "Z" && parent == self) ++zombies;
  }
  return zombies;
}

TEST_F(LauncherTest, StartedProgramsAreCollectedWhenTheyEnd) {
  FakeMime(true);
  // An opener that outlives the start watch, as one that runs the editor itself does.
  WriteScript("bin/xdg-open", "sleep 0.3\n: > \"" + Path("opener.done") + "\"\n");
  WriteScript("bin/quick", ": > \"" + Path("quick.done") + "\"\n");
  ProgramLauncher launcher(searchPath_);
  // 50 ms is shorter than the opener's sleep of 0.3 s, so OpenDocument returns while the opener
  // still runs and its end has to be noticed later.
  launcher.SetStartWatch(50);
  ASSERT_TRUE(launcher.OpenDocument(WriteFile("doc.txt", "x")));
  ASSERT_TRUE(launcher.StartProcess({"quick"}, platform::ShowMode::Normal, false));
  ASSERT_TRUE(WaitForFile(Path("opener.done")));
  ASSERT_TRUE(WaitForFile(Path("quick.done")));
  // The launcher lives on and starts nothing more: the programs are collected all the same.
  int zombies = 0;
  // The scripts write their .done files just before they exit, so collection may come a little
  // later. The loop stops at the first count of zero and gives up after about five seconds.
  for (int i = 0; i < 500 && (zombies = ZombieChildren()) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(zombies, 0);
}

// The script logs its working directory, then its arguments. The log is read at once, without
// WaitForFile, so RunProgram has to return after the program has ended. The test's own directory
// must stay as it was.
TEST_F(LauncherTest, ExecutableStartsFromItsOwnDirectory) {
  WriteScript("tools/show", "pwd > \"" + Path("run.log") + "\"\nprintf '%s\\n' \"$@\" >> \"" +
                                Path("run.log") + "\"\n");
  const std::string doc = WriteFile("doc.txt", "x");
  const fs::path before = fs::current_path();
  ProgramLauncher launcher(searchPath_);
  ASSERT_TRUE(launcher.RunProgram(Path("tools/show") + " " + doc, 0, true, true));
  EXPECT_EQ(ReadAll(Path("run.log")), Path("tools") + "\n" + doc + "\n");
  EXPECT_EQ(fs::current_path(), before);
}

// "doc.txt-copy" becomes doc.txt and copy, and the hyphen is lost. doc.txt is not executable, so
// it goes to xdg-open, with the rest as a second argument.
TEST_F(LauncherTest, CommandStringIsCutAtAHyphen) {
  FakeMime(true);
  FakeOpen();
  const std::string doc = WriteFile("doc.txt", "x");
  ProgramLauncher launcher(searchPath_);
  ASSERT_TRUE(launcher.RunProgram(doc + "-copy", 0, true, true));
  ASSERT_TRUE(WaitForFile(Path("opened.log")));
  EXPECT_EQ(ReadAll(Path("opened.log")), doc + "\ncopy\n");
}

// An unknown program is reported by the return value alone, unlike a missing association, which
// sets errorNumber.
TEST_F(LauncherTest, MissingProgramIsFalseWithoutErrorNumber) {
  ProgramLauncher launcher(searchPath_);
  EXPECT_FALSE(launcher.RunProgram("no-such-program-anywhere", 0, true, false));
  EXPECT_EQ(launcher.errorNumber(), 0);
  EXPECT_FALSE(launcher.StartProcess({Path("bin/absent")}, platform::ShowMode::Normal, false));
}

TEST(ShowModeTest, FromWindowStyleAndActivation) {
  EXPECT_EQ(platform::ShowModeFor(0, true), platform::ShowMode::Normal);
  EXPECT_EQ(platform::ShowModeFor(0, false), platform::ShowMode::NoActivate);
  EXPECT_EQ(platform::ShowModeFor(1, true), platform::ShowMode::Minimized);
  EXPECT_EQ(platform::ShowModeFor(1, false), platform::ShowMode::Minimize);
  EXPECT_EQ(platform::ShowModeFor(2, false), platform::ShowMode::Maximized);
  // An unknown style gives Normal even without activation, not the NoActivate of style 0.
  EXPECT_EQ(platform::ShowModeFor(7, false), platform::ShowMode::Normal);
}

class YieldCountingHost : public testing::RecordingHost {
 public:
  void Yield() override { ++yields; }
  int yields = 0;
};

// More than two yields during a 0.2 s sleep show that the hook runs repeatedly while waiting, not
// just once. The bound is low so that a loaded machine still passes.
TEST_F(LauncherTest, WaitingLetsTheHostProcessEvents) {
  YieldCountingHost host;
  ProgramLauncher launcher(searchPath_);
  launcher.SetWhileWaiting([&host] { host.Yield(); });
  ASSERT_TRUE(launcher.StartProcess({"sleep", "0.2"}, platform::ShowMode::Normal, true));
  EXPECT_GT(host.yields, 2);
}

// A nonzero exit still counts as a successful start: the call returns true and the status is in
// exitCode. The second call reuses result, so started must be written on failure too.
TEST_F(LauncherTest, ProcessOutputExitCodeAndErrors) {
  std::string output;
  platform::ProcessOptions options;
  options.wait = true;
  options.output = &output;
  platform::ProcessResult result;
  ASSERT_TRUE(platform::StartProgram({"sh", "-c", "printf 'a b'; exit 3"}, options, &result));
  EXPECT_EQ(output, "a b");
  EXPECT_EQ(result.exitCode, 3);

  EXPECT_FALSE(platform::StartProgram({Path("absent")}, options, &result));
  EXPECT_EQ(result.error, "No such file or directory");
  EXPECT_FALSE(result.started);
}

// A timed-out program was still started, hence the true return. Ending well before the ten seconds
// of the sleep shows that it was killed, not waited for.
TEST_F(LauncherTest, TimeoutKillsTheProgram) {
  platform::ProcessOptions options;
  options.wait = true;
  options.timeoutMs = 200;
  platform::ProcessResult result;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(platform::StartProgram({"sleep", "10"}, options, &result));
  EXPECT_TRUE(result.timedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The search passes over a directory in c and a plain file in a before it takes the script in b. A
// name with a slash is returned without a search, even with an empty path.
TEST_F(LauncherTest, FindProgramOnPathWantsAnExecutableFile) {
  WriteFile("a/tool", "not executable");
  WriteScript("b/tool", "exit 0\n");
  fs::create_directories(Path("c/tool"));
  EXPECT_EQ(platform::FindProgramOnPath("tool", Path("c") + ":" + Path("a") + ":" + Path("b")),
            Path("b/tool"));
  EXPECT_EQ(platform::FindProgramOnPath("tool", Path("a")), "");
  EXPECT_EQ(platform::FindProgramOnPath(Path("b/tool"), ""), Path("b/tool"));
}

}  // namespace
}  // namespace vexilo::report
