// The project file reader: file lines, settings, resource files, the file limit, and names
// found as the project file spells them.
#include <gtest/gtest.h>

#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class ProjectFileTest : public AnalysisTest {
 protected:
  // Writes the project file and reads it, nothing more. The files it lists need not exist, because
  // reading the project only fills the file table. A test may call this several times on the same
  // analysis: each read starts the table and the settings over.
  bool Read(const std::string& makText, const std::string& name = "APP.MAK") {
    a.ProjectPath = project.Write(name, makText);
    return ReadMakFile(a, a.ProjectPath);
  }
  // The tables hold paths in upper case with forward slashes, so an expected path is built on the
  // directory in that form.
  std::string Dir() const { return ToUpperAscii(project.dir().string()) + "/"; }
};

// Five lines with one blank give four files, numbered from 1. Backslashes become slashes, "..\\"
// climbs to the parent directory, and a path with a drive is kept as it is instead of being joined
// to the project's directory. Without a Title line the title is the project file's name less its
// extension, and HasTitle stays false.
TEST_F(ProjectFileTest, FileLinesOnlyAddEveryNonEmptyLine) {
  ASSERT_TRUE(Read("A.BAS\n\nSUB\\B.BAS\n..\\C.BAS\nC:\\VB\\D.VBX\n"));
  ASSERT_EQ(a.NumFiles, 4);
  EXPECT_EQ(a.Files[1].Path, Dir() + "A.BAS");
  EXPECT_EQ(a.Files[2].Path, Dir() + "SUB/B.BAS");
  EXPECT_EQ(a.Files[3].Path, ToUpperAscii(project.dir().parent_path().string()) + "/C.BAS");
  EXPECT_EQ(a.Files[4].Path, "C:/VB/D.VBX");
  EXPECT_EQ(a.Project.Title, "APP");
  EXPECT_FALSE(a.Project.HasTitle);
  EXPECT_EQ(host.projectTitle, "APP");
  EXPECT_EQ(host.counters[Counter::AllFiles], 4);
}

// The cut goes by position and does not look for quotes. XYZ loses X and Z and leaves Y, XY leaves
// nothing, and a single X is too short to be cut and stays whole.
TEST_F(ProjectFileTest, TitleValuesLoseTheirFirstAndLastCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"Title=\"My App\"", "My App"},
      {"Title=", ""},
      {"Title=X", "X"},
      {"Title=XY", ""},
      {"Title=XYZ", "Y"},
      {"TITLE=\"Upper\"", "Upper"},
  };
  for (const auto& [line, title] : cases) {
    ASSERT_TRUE(Read(std::string("A.BAS\n") + line + "\n"));
    EXPECT_TRUE(a.Project.HasTitle) << line;
    EXPECT_EQ(a.Project.Title, title) << line;
  }
  // An indented line is no title setting. The title falls back to the file name, which also shows
  // that the titles of the earlier reads are gone.
  ASSERT_TRUE(Read("A.BAS\n Title=\"Indented\"\n"));
  EXPECT_FALSE(a.Project.HasTitle);
  EXPECT_EQ(a.Project.Title, "APP");
}

// The first setting closes the list of files, so B.BAS below it is not added. Settings after that
// point are still read, and IconForm arrives without its quotes.
TEST_F(ProjectFileTest, SettingsEndTheFileLines) {
  ASSERT_TRUE(Read("A.FRM\nProjWinSize=1,2,3,4\nB.BAS\nIconForm=\"frmMain\"\n"));
  EXPECT_EQ(a.NumFiles, 1);
  EXPECT_EQ(a.Project.IconForm, "frmMain");
}

// The resource file gets the entry right behind its form. It is found although the line says
// with.frm and the disk has WITH.FRX. Only forms bring one: with.bas shares the base name and adds
// just itself, which makes four entries.
TEST_F(ProjectFileTest, FormsAreFollowedByTheirResourceFileWhenItExists) {
  project.WriteBytes("WITH.FRX", "x");
  ASSERT_TRUE(Read("with.frm\nWITHOUT.FRM\nwith.bas\n"));
  ASSERT_EQ(a.NumFiles, 4);
  EXPECT_EQ(a.Files[1].Path, Dir() + "WITH.FRM");
  EXPECT_EQ(a.Files[2].Path, Dir() + "WITH.FRX");
  EXPECT_EQ(a.Files[3].Path, Dir() + "WITHOUT.FRM");
}

// Going over the limit is not a failure: the read returns true with a shortened table. The message
// still counts the 300 files listed, so counting has to go on after the table is full.
TEST_F(ProjectFileTest, TooManyFilesKeepsTheFirst250AndSaysSo) {
  std::string mak;
  for (int i = 1; i <= 300; ++i) mak += "F" + std::to_string(i) + ".BAS\n";
  ASSERT_TRUE(Read(mak));
  EXPECT_EQ(a.NumFiles, 250);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Too many files in project. The maximum is 250, your project has 300. Ignoring the "
            "extra files.");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
}

// A project file that cannot be opened is the case where the read returns false. The reason
// reaches the user through the host, in a message without an icon.
TEST_F(ProjectFileTest, MissingProjectShowsTheSystemErrorAndLeavesFilesEmpty) {
  a.ProjectPath = project.Path("NONE.MAK");
  EXPECT_FALSE(ReadMakFile(a, a.ProjectPath));
  EXPECT_EQ(a.NumFiles, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Cannot open '" + a.ProjectPath + "': No such file or directory");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(host.messages[0].title, "Vexilo 2.1");
}

TEST_F(ProjectFileTest, ProjectNamesAreMatchedIgnoringCase) {
  project.Write("main.bas", "Sub Main ()\nEnd Sub\n");
  a.ProjectPath = project.Write("lower.mak", "MAIN.BAS\n");
  // The path asked for is in upper case, while the file on disk is lower.mak. The same leniency
  // then applies to MAIN.BAS, found as main.bas.
  ASSERT_TRUE(ReadMakFile(a, project.Path("LOWER.MAK")));
  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  // Record 1 holds the declarations of the file, so its first procedure is record 2.
  EXPECT_EQ(a.Procs[2].Name, "Main");
}

// The procedures phase 1 found, in table order, declarations records left out.
std::string ScannedProcs(const Analysis& a) {
  // A space follows each name, the last one too, so the expected strings end in a space.
  std::string names;
  for (int32_t i = 1; i <= a.NumProcs; ++i)
    if (!a.Procs[i].IsDeclarations) names += a.Procs[i].Name + " ";
  return names;
}

// Relies on a file system that tells upper from lower case, or the pairs written here would
// overwrite each other. Five entries result, as f.frm brings its resource file.
TEST_F(ProjectFileTest, NamesAreReadAsTheProjectFileWritesThemBeforeIgnoringCase) {
  // Beside each other, names that differ only in case: the spelling of the line decides.
  project.Write("a.bas", "Sub Lower ()\nEnd Sub\n");
  project.Write("A.BAS", "Sub Upper ()\nEnd Sub\n");
  project.Write("proj/m.bas", "Sub InLower ()\nEnd Sub\n");
  project.Write("PROJ/M.BAS", "Sub InUpper ()\nEnd Sub\n");
  project.Write("proj/f.frm", "VERSION 2.00\nBegin Form F\nEnd\n");
  project.WriteBytes("proj/f.frx", "x");
  project.WriteBytes("PROJ/F.FRX", "xx");
  // ONLY.BAS has no file of that exact spelling, so it falls back to only.bas. The lines above it
  // match exactly and must not go to their upper-case twins.
  project.Write("proj/P.MAK", "m.bas\nf.frm\n..\\a.bas\nONLY.BAS\n");
  project.Write("proj/only.bas", "Sub Only ()\nEnd Sub\n");
  a.ProjectPath = project.Path("proj/P.MAK");
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(a.NumFiles, 5);
  // The tables keep upper case.
  EXPECT_EQ(a.Files[1].Path, Dir() + "PROJ/M.BAS");
  EXPECT_EQ(a.Files[3].Path, Dir() + "PROJ/F.FRX");
  // PROJ/F.FRX exists exactly as the table spells it, yet the path must lead to proj/f.frx.
  // Resolve therefore has to go by the spelling recorded when the project was read, not by the
  // upper-case path alone.
  EXPECT_EQ(files.Resolve(a.Files[3].Path), project.Path("proj/f.frx"));
  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  EXPECT_EQ(ScannedProcs(a), "InLower Lower Only ");
}

// A colon counts as a drive only at the start of a path, as in C:\\VB. Here it sits in a directory
// name, and the files must still be joined to that directory.
TEST_F(ProjectFileTest, AColonInsideTheProjectPathIsNoDrive) {
  project.Write("args/a:b/A.BAS", "Sub Inside ()\nEnd Sub\n");
  a.ProjectPath = project.Write("args/a:b/P.MAK", "A.BAS\n");
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(a.NumFiles, 1);
  EXPECT_EQ(a.Files[1].Path, Dir() + "ARGS/A:B/A.BAS");
  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  EXPECT_EQ(ScannedProcs(a), "Inside ");
}

// Two steps are needed to match: the bytes are turned from Windows-1252 into UTF-8, and case is
// ignored beyond ASCII. It works in both directions, upper case in the project for \xC9 and lower
// case for \x9C.
TEST_F(ProjectFileTest, Windows1252NamesFindTheirUtf8Files) {
  project.Write("\xC3\xA9t\xC3\xA9.bas", "Sub Summer ()\nEnd Sub\n");  // été.bas
  project.Write("\xC5\x92uvre.bas", "Sub Work ()\nEnd Sub\n");         // Œuvre.bas
  // The project file's bytes: ÉTÉ.BAS and œUVRE.BAS in Windows-1252.
  a.ProjectPath = project.WriteBytes("APP.MAK", "\xC9T\xC9.BAS\r\n\x9CUVRE.BAS\r\n");
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(a.NumFiles, 2);
  EXPECT_EQ(files.Resolve(a.Files[1].Path), project.Path("\xC3\xA9t\xC3\xA9.bas"));
  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  EXPECT_EQ(ScannedProcs(a), "Summer Work ");
}

// The mark is dropped whether the first line is a file or a setting. Left in place, it would
// become part of the file name or hide the Title key. The literal is split because a hex escape
// takes in the hex digits after it, and the A of A.BAS would join \xBF.
TEST_F(ProjectFileTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
  ASSERT_TRUE(
      Read("\xEF\xBB\xBF"
           "A.BAS\nB.BAS\n"));
  ASSERT_EQ(a.NumFiles, 2);
  EXPECT_EQ(a.Files[1].Path, Dir() + "A.BAS");
  ASSERT_TRUE(
      Read("\xEF\xBB\xBF"
           "Title=\"Marked\"\n"));
  // A project with settings and no files is read without failure.
  EXPECT_EQ(a.NumFiles, 0);
  EXPECT_EQ(a.Project.Title, "Marked");
}

// The limit applies to table entries, not to lines of the project file: 201 lines make 200 + 200 +
// 1 = 401 entries. The resource files must exist on disk to be counted. With forms among the
// files, the message also breaks the total down.
TEST_F(ProjectFileTest, TooManyFilesCountsTheFormsAndTheirResourceFiles) {
  std::string mak;
  for (int i = 1; i <= 200; ++i) {
    mak += "F" + std::to_string(i) + ".FRM\n";
    project.WriteBytes("F" + std::to_string(i) + ".FRX", "x");
  }
  ASSERT_TRUE(Read(mak + "A.BAS\n"));
  EXPECT_EQ(a.NumFiles, 250);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Too many files in project. The maximum is 250, your project has 401 (200 forms with "
            "200 .FRX files, 1 other file). Ignoring the extra files.");
}

// DECL.BAS and 249 more files fill the table to exactly 250, so reading the project gives no
// message about the limit. The libraries then find no room for their entries, and a Declare
// without a library entry is dropped.
TEST_F(ProjectFileTest, DeclaresThatFindTheFileTableFullAreCountedInOneNotice) {
  std::string mak = "DECL.BAS\n";
  for (int i = 1; i <= 249; ++i) mak += "F" + std::to_string(i) + ".BAS\n";
  project.Write("DECL.BAS",
                "Declare Sub A Lib \"ONE.DLL\" ()\nDeclare Sub B Lib \"TWO.DLL\" ()\n"
                "Declare Sub C Lib \"THREE.DLL\" ()\n");
  ASSERT_TRUE(AnalyzeProject(mak));
  EXPECT_EQ(a.NumFiles, 250);
  EXPECT_EQ(a.NumDeclares, 0);
  EXPECT_EQ(a.DroppedDeclares, 3);
  int mentions = 0;
  // Other notices are allowed, as the F files are not on disk. Those that speak of Declare must
  // come down to one, with the count of 3 in it.
  for (const std::string& notice : host.notices)
    if (notice.find("Declare") != std::string::npos) {
      ++mentions;
      EXPECT_EQ(notice,
                "3 Declare statements were ignored: the project has 250 files already, so their "
                "libraries have no entry.");
    }
  EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace vexilo::testing
