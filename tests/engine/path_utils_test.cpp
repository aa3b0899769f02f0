// DOS path algebra written with "/", and the file tests and library search against a real
// temporary tree with a fake Wine prefix.
#include "engine/path_utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/text_utils.h"

namespace vexilo {
namespace {

namespace fs = std::filesystem;
using platform::HostEnvironment;
using platform::HostFiles;

// A HostFiles whose prefix and search path do not exist: pure path algebra.
HostFiles NoHostFiles() {
  // The functions under test take a HostFiles even when they only work on text, so this gives them
  // one that has no Windows directory to find.
  HostEnvironment env;
  env.winePrefix = "/nonexistent-vexilo-prefix";
  return HostFiles(env);
}

// A spec and the parts expected from it. When valid is false the rows expect every part to be
// empty.
struct SpecCase {
  const char* spec;
  bool valid;
  const char* drive;
  const char* dir;
  const char* fileName;
  const char* baseName;
  const char* ext;
};

// The test framework prints a parameter through this operator when a case fails. It has to stay in
// the namespace of SpecCase to be found by argument lookup.
std::ostream& operator<<(std::ostream& os, const SpecCase& c) {
  return os << '"' << c.spec << '"';
}

class ParseFileSpecTest : public ::testing::TestWithParam<SpecCase> {};

TEST_P(ParseFileSpecTest, SplitsIntoParts) {
  const SpecCase& c = GetParam();
  PathParts parts;
  // The parse must overwrite what the caller left in the parts, also when it fails: ".BAS" expects
  // an empty base name here, not "stale".
  parts.BaseName = "stale";
  EXPECT_EQ(ParseFileSpec(c.spec, &parts), c.valid);
  EXPECT_EQ(parts.Drive, c.drive);
  EXPECT_EQ(parts.Dir, c.dir);
  EXPECT_EQ(parts.FileName, c.fileName);
  EXPECT_EQ(parts.BaseName, c.baseName);
  EXPECT_EQ(parts.Ext, c.ext);
  // The accessors agree with the parse: directory, name and drive only when valid.
  EXPECT_EQ(FileDir(c.spec), c.valid ? c.dir : "");
  EXPECT_EQ(FileNameExt(c.spec), c.valid ? c.fileName : "");
  EXPECT_EQ(FileDrive(c.spec), c.valid ? c.drive : "");
  EXPECT_EQ(FileBaseName(c.spec), c.baseName);
  EXPECT_EQ(FileExt(c.spec), c.ext);
}

// Parts come back in upper case with "/" as the separator. A directory loses its closing separator
// unless it is the root: "C:\VB\" gives "C:/VB" but "C:\APP.MAK" gives "C:/". The extension starts
// at the first dot of the name, so "A.B.C" splits into "A" and "B.C".
INSTANTIATE_TEST_SUITE_P(
    Specs, ParseFileSpecTest,
    ::testing::Values(
        SpecCase{"C:\\VB\\APP.MAK", true, "C:", "C:/VB", "APP.MAK", "APP", "MAK"},
        SpecCase{"c:/vb/sub\\form1.frm", true, "C:", "C:/VB/SUB", "FORM1.FRM", "FORM1", "FRM"},
        SpecCase{"C:\\APP.MAK", true, "C:", "C:/", "APP.MAK", "APP", "MAK"},
        SpecCase{"C:APP.MAK", true, "C:", "", "APP.MAK", "APP", "MAK"},
        SpecCase{"C:\\VB\\", true, "C:", "C:/VB", "", "", ""},
        SpecCase{"/HOME/X.MAK", true, "", "/HOME", "X.MAK", "X", "MAK"},
        SpecCase{"/X.MAK", true, "", "/", "X.MAK", "X", "MAK"},
        SpecCase{"APP.MAK", true, "", "", "APP.MAK", "APP", "MAK"},
        // 8.3: the base is cut only when there is an extension.
        SpecCase{"ABCDEFGHIJ.TEXT", true, "", "", "ABCDEFGH.TEX", "ABCDEFGH", "TEX"},
        SpecCase{"ABCDEFGHIJ", true, "", "", "ABCDEFGHIJ", "ABCDEFGHIJ", ""},
        SpecCase{"README.", true, "", "", "README", "README", ""},
        SpecCase{"A.B.C", true, "", "", "A.B.C", "A", "B.C"},
        // Only a dot and an extension: invalid, with drive and directory dropped.
        SpecCase{".BAS", false, "", "", "", "", ""},
        SpecCase{"C:\\VB\\.BAS", false, "", "", "", "", ""},
        // Devices have a drive and nothing else.
        SpecCase{"LPT1:", true, "LPT1:", "", "", "", ""},
        SpecCase{"prn:", true, "PRN:", "", "", "", ""},
        // A colon anywhere but after a first letter is part of a name, not a drive.
        SpecCase{"LPT1:X", true, "", "", "LPT1:X", "LPT1:X", ""},
        SpecCase{"AB:", true, "", "", "AB:", "AB:", ""},
        SpecCase{"SERIAL:", true, "", "", "SERIAL:", "SERIAL:", ""},
        SpecCase{"args/a:b/P.MAK", true, "", "ARGS/A:B", "P.MAK", "P", "MAK"},
        SpecCase{"1:X.BAS", true, "", "", "1:X.BAS", "1:X", "BAS"},
        SpecCase{"DIR/LPT1:", true, "", "DIR", "LPT1:", "LPT1:", ""},
        // ".." stays a directory component.
        SpecCase{"..", true, "", "..", "", "", ""},
        SpecCase{"C:\\..", true, "C:", "C:/..", "", "", ""},
        SpecCase{"C:\\VB\\..", true, "C:", "C:/VB/..", "", "", ""},
        SpecCase{"..\\..", true, "", "../..", "", "", ""},
        // Odd input gets a clear answer.
        SpecCase{"", true, "", "", "", "", ""}, SpecCase{":", true, "", "", ":", ":", ""},
        SpecCase{"C:", true, "C:", "", "", "", ""}, SpecCase{"\\", true, "", "/", "", "", ""},
        SpecCase{".", true, "", "", "", "", ""},
        SpecCase{"A:B:C", true, "A:", "", "B:C", "B:C", ""}));

TEST(BuildPathTest, JoinsPartsInUpperCase) {
  struct Case {
    PathParts parts;
    const char* path;
  };
  // A directory that already carries the drive does not get it twice: "C:" with "C:/VB" gives
  // "C:/VB/...", while "c:" with "vb" gives "C:VB/...", still relative to the drive's current
  // directory. A device name stands alone, whatever the other parts hold.
  const Case cases[] = {
      {{"C:", "C:/VB", "APP.MAK", "APP", "MAK"}, "C:/VB/APP.MAK"},
      {{"C:", "C:/", "APP.MAK", "APP", "MAK"}, "C:/APP.MAK"},
      {{"C:", "", "APP.MAK", "APP", "MAK"}, "C:APP.MAK"},
      {{"c:", "vb", "app.mak", "app", "mak"}, "C:VB/APP.MAK"},
      {{"c:", "C:\\VB\\", "app.mak", "app", "mak"}, "C:/VB/APP.MAK"},
      {{"", "/HOME", "X.MAK", "X", "MAK"}, "/HOME/X.MAK"},
      {{"", "", "X.MAK", "X", "MAK"}, "X.MAK"},
      {{"LPT1:", "C:/VB", "X.MAK", "X", "MAK"}, "LPT1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(BuildPath(c.parts), c.path);
  }
}

TEST(BuildPathTest, RebuildsWhatItParsed) {
  // These specs lose nothing in the parse except case and the kind of separator. A name such as
  // "ABCDEFGHIJ.TEXT" could not be in this list, because it comes back cut to 8.3.
  for (const char* spec : {"C:\\VB\\APP.MAK", "C:\\APP.MAK", "C:APP.MAK", "/HOME/U/X.MAK",
                           "SUB\\FORM1.FRM", "LPT1:"}) {
    SCOPED_TRACE(spec);
    PathParts parts;
    ASSERT_TRUE(ParseFileSpec(spec, &parts));
    std::string expected = ToUpperAscii(spec);
    for (char& ch : expected)
      if (ch == '\\') ch = '/';
    EXPECT_EQ(BuildPath(parts), expected);
  }
}

TEST(ChangeExtTest, ReplacesTheExtension) {
  EXPECT_EQ(ChangeExt("FORM1.FRM", "frx"), "FORM1.FRX");
  EXPECT_EQ(ChangeExt("c:\\vb\\form1.frm", "FRX"), "C:/VB/FORM1.FRX");
  EXPECT_EQ(ChangeExt("C:\\README", "TXT"), "C:/README.TXT");
  // A spec that does not parse gives an empty result, not a path made of the new extension alone.
  EXPECT_EQ(ChangeExt(".BAS", "FRM"), "");
  EXPECT_EQ(ChangeExt("A:.BAS", "FRM"), "");
  EXPECT_EQ(ChangeExt("args/a:b/F.FRM", "FRX"), "ARGS/A:B/F.FRX");
}

TEST(FileNameOnlyTest, KeepsTheNameAsWritten) {
  // Only the text up to the last separator of either kind is cut off. There is no upper-casing and
  // no 8.3 cut, where ParseFileSpec would make "LONGFILE.TEX" of the same name.
  EXPECT_EQ(FileNameOnly("C:\\VB\\LongFileName.Text"), "LongFileName.Text");
  EXPECT_EQ(FileNameOnly("a/b\\c.bas"), "c.bas");
  EXPECT_EQ(FileNameOnly("NOSEP.BAS"), "NOSEP.BAS");
  EXPECT_EQ(FileNameOnly("C:\\VB\\"), "");
  EXPECT_EQ(FileNameOnly(""), "");
}

TEST(CombinePathTest, ResolvesRelAgainstBase) {
  struct Case {
    const char* base;
    const char* rel;
    const char* path;
  };
  // A rel with its own root keeps only the drive of base, and one with another drive drops base
  // altogether, starting at that drive's root. ".." at a root has no effect: "C:\" with
  // "..\..\A.BAS" stays at "C:/A.BAS". Double and closing separators disappear, and a relative
  // base gives a relative result.
  const Case cases[] = {
      {"C:\\VB", "..\\LIB\\A.BAS", "C:/LIB/A.BAS"},
      {"C:\\VB", "\\A.BAS", "C:/A.BAS"},
      {"C:\\VB", "D:\\X\\A.BAS", "D:/X/A.BAS"},
      {"C:\\VB", "D:A.BAS", "D:/A.BAS"},
      {"c:\\vb", "sub\\a.bas", "C:/VB/SUB/A.BAS"},
      {"C:/VB", ".\\A.BAS", "C:/VB/A.BAS"},
      {"C:\\VB", "", "C:/VB"},
      {"C:\\", "..\\..\\A.BAS", "C:/A.BAS"},
      {"C:\\VB\\SUB", "..\\..\\..\\A.BAS", "C:/A.BAS"},
      {"C:\\VB\\", "..\\A.BAS", "C:/A.BAS"},
      {"C:\\VB", "LIB\\\\A.BAS", "C:/VB/LIB/A.BAS"},
      {"C:\\VB", "LIB\\", "C:/VB/LIB"},
      {"C:\\VB", "LPT1:", "LPT1:"},
      {"/home/u", "../x.mak", "/HOME/X.MAK"},
      {"/home/u", "/x.mak", "/X.MAK"},
      {"/", "..", "/"},
      {"SUB", "..\\A.BAS", "A.BAS"},
      // A colon later in a path is part of a name.
      {"args/a:b", "A.BAS", "ARGS/A:B/A.BAS"},
      {"/p", "x/a:b.bas", "/P/X/A:B.BAS"},
      {"/p", "1:b.bas", "/P/1:B.BAS"},
  };
  const HostFiles files = NoHostFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.rel);
    EXPECT_EQ(CombinePath(files, c.base, c.rel), c.path);
  }
}

TEST(CombinePathTest, AsWrittenKeepsTheLettersAndUpperCasesToCombinePath) {
  struct Case {
    const char* base;
    const char* rel;
    const char* path;
  };
  const Case cases[] = {
      {"/Home/u", "Sub\\a.bas", "/Home/u/Sub/a.bas"},
      {"/Home/u/Sub", "..\\B.bas", "/Home/u/B.bas"},
      {"/Home/u", "/x/y.Bas", "/x/y.Bas"},
      {"c:\\vb", "\\Lib\\a.bas", "c:/Lib/a.bas"},
      {"args/a:b", "x.bas", "args/a:b/x.bas"},
  };
  const HostFiles files = NoHostFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.rel);
    EXPECT_EQ(CombinePathAsWritten(files, c.base, c.rel), c.path);
    // Ties the two functions together: they may differ in letter case only, so a change to how one
    // resolves ".." or drives has to reach the other.
    EXPECT_EQ(CombinePath(files, c.base, c.rel), ToUpperAscii(c.path));
  }
  // The directory also keeps its letters, but its separators still become "/". A bare file name
  // has an empty directory, which CombinePath takes as the current one.
  EXPECT_EQ(FileDirAsWritten("proj\\Sub/p.mak"), "proj/Sub");
  EXPECT_EQ(FileDirAsWritten("args/a:b/P.MAK"), "args/a:b");
  EXPECT_EQ(FileDirAsWritten("p.mak"), "");
}

TEST(CombinePathTest, EmptyBaseIsTheCurrentDirectory) {
  const HostFiles files = NoHostFiles();
  // The expected directory is upper-cased because CombinePath folds the whole result, including
  // the part it took from the host.
  EXPECT_EQ(CombinePath(files, "", "sub\\a.bas"), ToUpperAscii(files.CurrentDir()) + "/SUB/A.BAS");
}

TEST(WithBackslashTest, EndsInASeparator) {
  const HostFiles files = NoHostFiles();
  EXPECT_EQ(WithBackslash(files, ""), "");
  // A bare drive stays as it is, since "C:/" would mean the root and not the drive's current
  // directory.
  EXPECT_EQ(WithBackslash(files, "C:"), "C:");
  EXPECT_EQ(WithBackslash(files, "C:\\VB\\"), "C:\\VB\\");
  EXPECT_EQ(WithBackslash(files, "C:/VB/"), "C:/VB/");
  EXPECT_EQ(WithBackslash(files, "C:/VB"), "C:/VB/");
  // This ends in a colon but is no drive, as the colon does not follow a lone first letter, so it
  // gets its separator.
  EXPECT_EQ(WithBackslash(files, "args/a:"), "args/a:/");
}

// A real tree: a project, a fake Wine prefix and three search path directories.
class PathUtilsHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place and creates the directory, so it needs a writable
    // buffer that then holds the real name.
    std::string pattern = (fs::temp_directory_path() / "vexilo-paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Set only once the directory exists. TearDown runs even if the assertion above fails, and the
    // empty root_ then tells it that there is nothing to remove.
    root_ = pattern;
    // The same names are placed in several directories so that the search order shows in the
    // result: local.dll is in the project and in Windows, both.dll in Windows and in System.
    // subdir.dll is a directory beside the project but a file in Windows.
    File("proj/app.mak");
    File("proj/local.dll");
    File("proj/LongFileName.Text");
    fs::create_directories(Path("proj/subdir.dll"));
    File("prefix/drive_c/windows/local.dll");
    File("prefix/drive_c/windows/both.dll");
    File("prefix/drive_c/windows/subdir.dll");
    File("prefix/drive_c/windows/System/sys.dll");
    File("prefix/drive_c/windows/System/both.dll");
    File("prefix/drive_c/windows/System/onpath.dll");
    // Left empty, so that the search has to go on past an element without a match.
    fs::create_directories(Path("path1"));
    File("path2/onpath2.dll");
    File("path3/after.dll");
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  // Joins the text without changing it, so a rel with other letter case or backslashes reaches the
  // tested code as written.
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void File(const std::string& rel) const {
    // An output stream does not create directories, so the parents have to be there first.
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::ofstream(Path(rel)) << "x";
  }
  HostFiles Files(const std::string& searchPath) const {
    HostEnvironment env;
    env.winePrefix = Path("prefix");
    env.searchPath = searchPath;
    return HostFiles(env);
  }
  // Spelled as on disk, because these directories are expected back with their own letter case.
  std::string Windows() const { return Path("prefix/drive_c/windows"); }
  std::string System() const { return Path("prefix/drive_c/windows/System"); }

  std::string root_;
};

TEST_F(PathUtilsHostTest, FileExistsForFilesOnly) {
  const HostFiles files = Files("");
  EXPECT_TRUE(FileExists(files, Path("proj/app.mak")));
  // Folds the whole path, temporary directory included, so every component must be matched without
  // regard to case on a case-sensitive file system.
  EXPECT_TRUE(FileExists(files, ToUpperAscii(Path("proj/app.mak"))));
  EXPECT_TRUE(FileExists(files, Path("PROJ\\LONGFILENAME.TEXT")));
  // Drive C: is mapped to drive_c in the prefix, and the rest of the path is matched there
  // ignoring case.
  EXPECT_TRUE(FileExists(files, "C:\\WINDOWS\\SYSTEM\\SYS.DLL"));
  EXPECT_FALSE(FileExists(files, Path("proj/subdir.dll")));
  EXPECT_FALSE(FileExists(files, Path("proj")));
  // A closing separator leaves no file name, so this is not taken for the file app.mak.
  EXPECT_FALSE(FileExists(files, Path("proj/app.mak/")));
  EXPECT_FALSE(FileExists(files, Path("proj/missing.bas")));
  EXPECT_FALSE(FileExists(files, ""));
}

TEST_F(PathUtilsHostTest, WindowsAndSystemDirectoriesComeFromThePrefix) {
  const HostFiles files = Files("");
  EXPECT_EQ(WindowsDir(files), Windows());
  EXPECT_EQ(SystemDir(files), System());
  const HostFiles none = NoHostFiles();
  // Without a prefix the answer is an empty string, which callers can test for.
  EXPECT_EQ(WindowsDir(none), "");
  EXPECT_EQ(SystemDir(none), "");
}

TEST_F(PathUtilsHostTest, WithBackslashOfAFileIsItsDirectory) {
  const HostFiles files = Files("");
  // A file is replaced by its parsed directory, hence the upper case; a directory keeps its text
  // and only gains the separator.
  EXPECT_EQ(WithBackslash(files, Path("proj/app.mak")), ToUpperAscii(Path("proj")) + "/");
  EXPECT_EQ(WithBackslash(files, Path("proj")), Path("proj") + "/");
  // The disk decides what is a file, not the look of the name: this directory has an extension and
  // still counts as a directory.
  EXPECT_EQ(WithBackslash(files, Path("proj/subdir.dll")), Path("proj/subdir.dll") + "/");
}

TEST_F(PathUtilsHostTest, FindOnPathSearchesInOrder) {
  // Elements are split at ":", so the "::" makes an empty third element between path2 and path3.
  const HostFiles files = Files(Path("path1") + ":" + Path("path2") + "::" + Path("path3"));
  const std::string project = Path("proj/app.mak");
  struct Case {
    const char* name;
    std::string path;
  };
  // The order is the project's directory, Windows, System, then the search path. Outside the
  // project the result is the directory as spelled plus the name as asked for, so ONPATH2.DLL
  // comes back in upper case though the file on disk is in lower case.
  const Case cases[] = {
      // Beside the project first, as the combined upper-case path that was tested.
      {"LOCAL.DLL", ToUpperAscii(Path("proj")) + "/LOCAL.DLL"},
      // A directory beside the project does not count.
      {"SUBDIR.DLL", Windows() + "/SUBDIR.DLL"},
      {"BOTH.DLL", Windows() + "/BOTH.DLL"},
      {"SYS.DLL", System() + "/SYS.DLL"},
      {"ONPATH.DLL", System() + "/ONPATH.DLL"},
      {"ONPATH2.DLL", Path("path2") + "/ONPATH2.DLL"},
      // After the empty element the search stops.
      {"AFTER.DLL", ""},
      {"MISSING.DLL", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindOnPath(files, project, c.name), c.path);
    // The yes-or-no form must agree with the search for every case, the empty name included.
    EXPECT_EQ(FileOnPath(files, project, c.name), !c.path.empty());
  }
}

TEST_F(PathUtilsHostTest, FindOnPathStopsAtALeadingEmptyElement) {
  const std::string project = Path("proj/app.mak");
  EXPECT_EQ(FindOnPath(Files(":" + Path("path2")), project, "ONPATH2.DLL"), "");
  // Shows that path3 is searched when no empty element comes before it, so the miss for AFTER.DLL
  // in the test above is due to the empty element alone.
  EXPECT_EQ(FindOnPath(Files(Path("path3")), project, "AFTER.DLL"), Path("path3") + "/AFTER.DLL");
}

TEST_F(PathUtilsHostTest, FindOnPathWithoutAPrefixUsesTheProjectAndPathOnly) {
  HostEnvironment env;
  // This directory is never created, so neither Windows nor System takes part in the search.
  env.winePrefix = Path("no-prefix");
  env.searchPath = Path("path2");
  const HostFiles files(env);
  const std::string project = Path("proj/app.mak");
  // sys.dll exists only in the System directory of the other prefix, so it must not be found here.
  EXPECT_EQ(FindOnPath(files, project, "SYS.DLL"), "");
  EXPECT_EQ(FindOnPath(files, project, "ONPATH2.DLL"), Path("path2") + "/ONPATH2.DLL");
  // Asked for in lower case, but a hit beside the project is returned as the combined path, which
  // is upper case throughout.
  EXPECT_EQ(FindOnPath(files, project, "local.dll"), ToUpperAscii(Path("proj")) + "/LOCAL.DLL");
}

}  // namespace
}  // namespace vexilo
