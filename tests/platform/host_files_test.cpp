// The host file layer against real temporary trees: case-insensitive resolution, drive letters
// in a fake Wine prefix, whole-file reads and the search path.
#include "platform/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vexilo::platform {
namespace {

namespace fs = std::filesystem;

// A uniquely named directory under the system's temporary directory, removed afterwards.
class TempTree {
 public:
  TempTree() {
    std::string pattern = (fs::temp_directory_path() / "vexilo-host-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
  }
  ~TempTree() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

  void Dir(const std::string& rel) const { fs::create_directories(Path(rel)); }
  void File(const std::string& rel, const std::string& contents = "x") const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << contents;
  }

 private:
  std::string root_;
};

HostEnvironment EnvWithPrefix(const std::string& prefix) {
  HostEnvironment env;
  env.winePrefix = prefix;
  return env;
}

class HostFilesResolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree_.root().empty());
    tree_.File("Proj/Sub/Form1.frm");
    tree_.File("Proj/readme.TXT");
    // Two entries that differ only in case: the byte order decides.
    tree_.File("dup/a.TXT");
    tree_.File("dup/A.txt");
  }

  TempTree tree_;
  HostFiles files_{HostEnvironment{}};
};

TEST_F(HostFilesResolveTest, MatchesEachComponentExactlyThenIgnoringCase) {
  struct Case {
    const char* input;
    const char* expected;  // both below the tree's root
  };
  const Case cases[] = {
      {"Proj/Sub/Form1.frm", "Proj/Sub/Form1.frm"},
      {"PROJ\\SUB\\FORM1.FRM", "Proj/Sub/Form1.frm"},
      {"proj/sub\\form1.FRM", "Proj/Sub/Form1.frm"},
      {"PROJ\\README.TXT", "Proj/readme.TXT"},
      {"PROJ\\\\SUB//FORM1.FRM", "Proj/Sub/Form1.frm"},
      {"PROJ\\SUB\\", "Proj/Sub/"},
      {"PROJ/SUB/../README.TXT", "Proj/Sub/../readme.TXT"},
      // A missing component is kept as written, and so is everything after it.
      {"PROJ\\NONE\\FORM1.FRM", "Proj/NONE/FORM1.FRM"},
      {"PROJ\\SUB\\FORM2.FRM", "Proj/Sub/FORM2.FRM"},
      {"PROJ\\README.TXT\\X", "Proj/readme.TXT/X"},
      {"dup/a.TXT", "dup/a.TXT"},
      {"dup/a.txt", "dup/A.txt"},
      {"DUP/A.TXT", "dup/A.txt"},
      // Written as they are, or all but the last component: the same as matching each.
      {"Proj//Sub/./Form1.frm", "Proj/Sub/./Form1.frm"},
      {"Proj/Sub/", "Proj/Sub/"},
      {"Proj/Sub/..", "Proj/Sub/.."},
      {"Proj/Sub/FORM1.FRM", "Proj/Sub/Form1.frm"},
      {"Proj/Sub/Form2.frm", "Proj/Sub/Form2.frm"},
      {"Proj/readme.TXT/X", "Proj/readme.TXT/X"},
      {"dup/A.TXT", "dup/A.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(files_.Resolve(tree_.Path(c.input)), tree_.Path(c.expected));
  }
  EXPECT_TRUE(files_.IsRegularFile(tree_.Path("PROJ\\SUB\\FORM1.FRM")));
  EXPECT_FALSE(files_.IsRegularFile(tree_.Path("PROJ\\NONE\\FORM1.FRM")));
  EXPECT_EQ(files_.ShownPath(tree_.Path("PROJ\\NONE.BAS")), tree_.Path("Proj/NONE.BAS"));
}

TEST_F(HostFilesResolveTest, SeesEntriesAddedAfterAnEarlierLookUp) {
  EXPECT_FALSE(files_.IsRegularFile(tree_.Path("PROJ\\LATER.BAS")));
  tree_.File("Proj/later.bas");
  EXPECT_TRUE(files_.IsRegularFile(tree_.Path("PROJ\\LATER.BAS")));
  fs::remove(tree_.Path("Proj/later.bas"));
  EXPECT_FALSE(files_.IsRegularFile(tree_.Path("PROJ\\LATER.BAS")));
}

TEST_F(HostFilesResolveTest, WindowsCodePageNamesFindUtf8Entries) {
  tree_.File("latin/\xC3\xA9t\xC3\xA9.bas");  // été.bas
  tree_.File("latin/\xC5\xA1ka.bas");         // ška.bas
  tree_.File(
      "latin/\xC3\xBF"
      "es.bas");                    // ÿes.bas
  tree_.File("latin/raw\xE9.bas");  // a name that is Windows-1252 on disk too
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"LATIN/\xC9T\xC9.BAS", "latin/\xC3\xA9t\xC3\xA9.bas"},          // ÉTÉ.BAS in Windows-1252
      {"latin/\xE9t\xE9.bas", "latin/\xC3\xA9t\xC3\xA9.bas"},          // été.bas in Windows-1252
      {"LATIN/\xC3\x89T\xC3\x89.BAS", "latin/\xC3\xA9t\xC3\xA9.bas"},  // ÉTÉ.BAS in UTF-8
      {"LATIN/\x8AKA.BAS", "latin/\xC5\xA1ka.bas"},                    // ŠKA.BAS
      {"LATIN/\x9F"
       "ES.BAS",
       "latin/\xC3\xBF"
       "es.bas"},                                      // ŸES.BAS
      {"LATIN/RAW\xE9.BAS", "latin/raw\xE9.bas"},      // the bytes first
      {"LATIN/\xD7T\xC9.BAS", "latin/\xD7T\xC9.BAS"},  // × has no lower case: not found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(files_.Resolve(tree_.Path(c.input)), tree_.Path(c.expected));
  }
}

TEST_F(HostFilesResolveTest, ARememberedSpellingIsMatchedExactlyFirst) {
  tree_.File("case/proj/m.bas");
  tree_.File("case/PROJ/M.BAS");
  const std::string table = tree_.Path("CASE/PROJ/M.BAS");
  EXPECT_EQ(files_.Resolve(table), tree_.Path("case/PROJ/M.BAS"));
  files_.RememberSpelling(table, tree_.Path("case\\proj\\m.bas"));
  EXPECT_EQ(files_.Resolve(table), tree_.Path("case/proj/m.bas"));
  EXPECT_EQ(files_.Resolve(tree_.Path("CASE\\PROJ\\M.BAS")), tree_.Path("case/proj/m.bas"));
  // A spelling that matches nothing exactly still finds the file ignoring case.
  files_.RememberSpelling(table, tree_.Path("Case/Proj/m.BAS"));
  EXPECT_EQ(files_.Resolve(table), tree_.Path("case/PROJ/M.BAS"));
  files_.ForgetSpellings();
  EXPECT_EQ(files_.Resolve(table), tree_.Path("case/PROJ/M.BAS"));
}

TEST_F(HostFilesResolveTest, WriteFileReplacingSwapsWholeFilesOrLeavesNothingBehind) {
  std::string error;
  ASSERT_TRUE(files_.WriteFileReplacing(tree_.Path("PROJ\\NEW.ANL"), "one", &error));
  ASSERT_TRUE(files_.WriteFileReplacing(tree_.Path("PROJ\\new.anl"), "two", &error));
  std::string contents;
  ASSERT_TRUE(files_.ReadFile(tree_.Path("Proj/NEW.ANL"), &contents, &error));
  EXPECT_EQ(contents, "two");
  // Renaming over a directory fails; the temporary file must not stay.
  tree_.File("Proj/Busy/inside.txt");
  EXPECT_FALSE(files_.WriteFileReplacing(tree_.Path("Proj/Busy"), "x", &error));
  EXPECT_FALSE(error.empty());
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(tree_.Path("Proj"))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 4u);  // Sub, readme.TXT, NEW.ANL, Busy and nothing else
}

TEST_F(HostFilesResolveTest, RelativePathsResolveAgainstTheCurrentDirectory) {
  EXPECT_EQ(files_.CurrentDir(), fs::current_path().string());
  HostEnvironment env;
  env.currentDir = tree_.root();
  const HostFiles files(env);
  const std::string root = tree_.root() + "/";
  EXPECT_EQ(files.CurrentDir(), tree_.root());
  EXPECT_EQ(files.Resolve("PROJ\\SUB\\FORM1.FRM"), root + "Proj/Sub/Form1.frm");
  EXPECT_EQ(files.Resolve("./PROJ/README.TXT"), root + "./Proj/readme.TXT");
  EXPECT_EQ(files.Resolve("NONE\\X"), root + "NONE/X");
  EXPECT_TRUE(files.IsRegularFile("proj/sub/form1.frm"));
  EXPECT_EQ(files.Resolve(tree_.Path("PROJ")), tree_.Path("Proj"));
}

TEST_F(HostFilesResolveTest, StatTellsFilesFromDirectories) {
  tree_.File("Proj/Data.bin", std::string(1234, 'z'));
  FileStat stat;
  ASSERT_TRUE(files_.Stat(tree_.Path("PROJ\\DATA.BIN"), &stat));
  EXPECT_TRUE(stat.isRegular);
  EXPECT_FALSE(stat.isDirectory);
  EXPECT_EQ(stat.size, 1234);
  struct stat st;
  ASSERT_EQ(::stat(tree_.Path("Proj/Data.bin").c_str(), &st), 0);
  EXPECT_EQ(stat.modified, st.st_mtim.tv_sec);

  ASSERT_TRUE(files_.Stat(tree_.Path("PROJ\\SUB"), &stat));
  EXPECT_TRUE(stat.isDirectory);
  EXPECT_FALSE(stat.isRegular);
  EXPECT_FALSE(files_.IsRegularFile(tree_.Path("PROJ\\SUB")));

  EXPECT_FALSE(files_.Stat(tree_.Path("PROJ\\MISSING.BIN"), &stat));
  EXPECT_FALSE(files_.Stat("", &stat));
}

TEST_F(HostFilesResolveTest, ReadFileReturnsEveryByteOrTheSystemError) {
  // Larger than one read and holding the bytes a text read would mangle.
  std::string data;
  for (int i = 0; i < 200000; ++i) data += static_cast<char>(i % 256);
  data += "\r\n\x1a";
  tree_.File("Proj/Big.frx", data);
  tree_.File("Proj/Empty.bas", "");

  std::string contents = "stale";
  std::string error;
  ASSERT_TRUE(files_.ReadFile(tree_.Path("PROJ\\BIG.FRX"), &contents, &error)) << error;
  EXPECT_EQ(contents, data);
  ASSERT_TRUE(files_.ReadFile(tree_.Path("PROJ\\EMPTY.BAS"), &contents, &error)) << error;
  EXPECT_EQ(contents, "");

  contents = "stale";
  EXPECT_FALSE(files_.ReadFile(tree_.Path("PROJ\\MISSING.BAS"), &contents, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(contents, "");
  EXPECT_FALSE(files_.ReadFile(tree_.Path("PROJ\\SUB"), &contents, &error));
  EXPECT_EQ(error, "Is a directory");
}

class HostFilesPrefixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree_.root().empty());
    tree_.File("prefix/drive_c/WINDOWS/System/vbrun300.dll");
    tree_.File("prefix/drive_c/VB/constant.txt");
    tree_.File("cdrom/SETUP.LST");
  }
  std::string Prefix() const { return tree_.Path("prefix"); }

  TempTree tree_;
};

TEST_F(HostFilesPrefixTest, DriveCFallsBackToDriveCWithoutDeviceLinks) {
  const HostFiles files(EnvWithPrefix(Prefix()));
  EXPECT_EQ(files.Resolve("C:\\VB\\CONSTANT.TXT"), Prefix() + "/drive_c/VB/constant.txt");
  EXPECT_EQ(files.Resolve("c:/windows/system/VBRUN300.DLL"),
            Prefix() + "/drive_c/WINDOWS/System/vbrun300.dll");
  // A drive's current directory is its root.
  EXPECT_EQ(files.Resolve("C:VB\\CONSTANT.TXT"), Prefix() + "/drive_c/VB/constant.txt");
  EXPECT_EQ(files.Resolve("C:"), Prefix() + "/drive_c");
  // Another drive without a link maps below the prefix and is not found.
  EXPECT_EQ(files.Resolve("D:\\SETUP.LST"), Prefix() + "/dosdevices/d:/SETUP.LST");
  EXPECT_FALSE(files.IsRegularFile("D:\\SETUP.LST"));
  EXPECT_EQ(files.WindowsDir(), Prefix() + "/drive_c/WINDOWS");
  EXPECT_EQ(files.SystemDir(), Prefix() + "/drive_c/WINDOWS/System");
  // Messages show where a drive path lies on this system, or the path as written when its
  // drive maps nowhere.
  EXPECT_EQ(files.ShownPath("C:\\VB\\NONE.TXT"), Prefix() + "/drive_c/VB/NONE.TXT");
  EXPECT_EQ(files.ShownPath("D:\\SETUP.LST"), "D:\\SETUP.LST");
}

TEST_F(HostFilesPrefixTest, DeviceLinksMapDriveLetters) {
  tree_.Dir("prefix/dosdevices");
  fs::create_directory_symlink("../drive_c", tree_.Path("prefix/dosdevices/c:"));
  fs::create_directory_symlink(tree_.Path("cdrom"), tree_.Path("prefix/dosdevices/d:"));
  const HostFiles files(EnvWithPrefix(Prefix()));
  EXPECT_EQ(files.Resolve("C:\\VB\\CONSTANT.TXT"), Prefix() + "/dosdevices/c:/VB/constant.txt");
  EXPECT_EQ(files.Resolve("d:\\setup.lst"), Prefix() + "/dosdevices/d:/SETUP.LST");
  EXPECT_TRUE(files.IsRegularFile("D:\\SETUP.LST"));
  EXPECT_FALSE(files.IsRegularFile("E:\\SETUP.LST"));
}

TEST_F(HostFilesPrefixTest, WithoutAPrefixDrivesAndWindowsDirectoriesAreMissing) {
  for (const std::string& prefix : {tree_.Path("no-such-prefix"), std::string()}) {
    SCOPED_TRACE(prefix);
    const HostFiles files(EnvWithPrefix(prefix));
    EXPECT_FALSE(files.IsRegularFile("C:\\VB\\CONSTANT.TXT"));
    std::string contents, error;
    EXPECT_FALSE(files.ReadFile("C:\\VB\\CONSTANT.TXT", &contents, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(files.WindowsDir(), "");
    EXPECT_EQ(files.SystemDir(), "");
    // A message shows a path that resolves nowhere as it was written.
    EXPECT_EQ(files.ShownPath("C:\\VB\\CONSTANT.TXT"), "C:\\VB\\CONSTANT.TXT");
  }
  // A prefix without a system directory has a Windows directory only.
  fs::remove_all(tree_.Path("prefix/drive_c/WINDOWS/System"));
  const HostFiles files(EnvWithPrefix(Prefix()));
  EXPECT_EQ(files.WindowsDir(), Prefix() + "/drive_c/WINDOWS");
  EXPECT_EQ(files.SystemDir(), "");
}

TEST(HostFilesSearchPathTest, SplitsAtColonsKeepingEmptyElements) {
  struct Case {
    const char* path;
    std::vector<std::string> dirs;
  };
  const Case cases[] = {
      {"", {}},
      {"/usr/bin", {"/usr/bin"}},
      {"/usr/bin:/bin", {"/usr/bin", "/bin"}},
      {"/usr/bin::/bin", {"/usr/bin", "", "/bin"}},
      {":/bin", {"", "/bin"}},
      {"/bin:", {"/bin", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HostEnvironment env;
    env.searchPath = c.path;
    EXPECT_EQ(HostFiles(env).SearchPathDirs(), c.dirs);
  }
}

}  // namespace
}  // namespace vexilo::platform

#include "platform/program_files.h"

namespace vexilo::platform {
namespace {

// The build copies the keyword list beside the programs, as an installation does.
TEST(ProgramFilesTest, KeywordListIsFoundBesideTheTests) {
  EXPECT_EQ(ProgramDirectory(), VEXILO_BIN_DIR);
  EXPECT_EQ(ProgramDataFile("freqkeyw.txt"), std::string(VEXILO_BIN_DIR) + "/freqkeyw.txt");
}

}  // namespace
}  // namespace vexilo::platform
