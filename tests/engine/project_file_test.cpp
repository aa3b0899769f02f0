// The project file reader: file lines, settings, resource files and the file limit.
#include <gtest/gtest.h>

#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class ProjectFileTest : public AnalysisTest {
 protected:
  bool Read(const std::string& makText, const std::string& name = "APP.MAK") {
    a.ProjectPath = project.Write(name, makText);
    return ReadMakFile(a, a.ProjectPath);
  }
  std::string Dir() const { return ToUpperAscii(project.dir().string()) + "/"; }
};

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
  ASSERT_TRUE(Read("A.BAS\n Title=\"Indented\"\n"));
  EXPECT_FALSE(a.Project.HasTitle);
  EXPECT_EQ(a.Project.Title, "APP");
}

TEST_F(ProjectFileTest, SettingsEndTheFileLines) {
  ASSERT_TRUE(Read("A.FRM\nProjWinSize=1,2,3,4\nB.BAS\nIconForm=\"frmMain\"\n"));
  EXPECT_EQ(a.NumFiles, 1);
  EXPECT_EQ(a.Project.IconForm, "frmMain");
}

TEST_F(ProjectFileTest, FormsAreFollowedByTheirResourceFileWhenItExists) {
  project.WriteBytes("WITH.FRX", "x");
  ASSERT_TRUE(Read("with.frm\nWITHOUT.FRM\nwith.bas\n"));
  ASSERT_EQ(a.NumFiles, 4);
  EXPECT_EQ(a.Files[1].Path, Dir() + "WITH.FRM");
  EXPECT_EQ(a.Files[2].Path, Dir() + "WITH.FRX");
  EXPECT_EQ(a.Files[3].Path, Dir() + "WITHOUT.FRM");
}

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
  ASSERT_TRUE(ReadMakFile(a, project.Path("LOWER.MAK")));
  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  EXPECT_EQ(a.Procs[2].Name, "Main");
}

}  // namespace
}  // namespace vexilo::testing
