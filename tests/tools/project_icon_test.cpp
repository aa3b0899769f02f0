// The project icon from the icon form's companion file: the demo's icon through the
// driver's hook, the "0" reference, missing and damaged companion files, and the forms
// whose picture stays as it was.
#include "tools/project_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/analysis_driver.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::tools {
namespace {

using vexilo::testing::AnalysisTest;
using vexilo::testing::RecordingHost;

// Shows the icon form's icon as a window would when the driver finds the icon form.
class IconHost : public RecordingHost {
 public:
  // Called by the driver while OpenProject is still running, so the icon is loaded from tables
  // that the analysis has filled up to that point. The result is kept for the test to examine
  // afterwards.
  void ShowProjectIcon(int formFileIdx) override {
    iconFormIdx = formFileIdx;
    shown = LoadProjectIcon(*analysis, formFileIdx);
  }
  // Set after construction, because Analysis takes the host in its own constructor. It must be set
  // before a project is opened, as the hook uses it unchecked.
  Analysis* analysis = nullptr;
  // Stays 0 when the hook is not called, which the test tells apart from a real index, since those
  // start at 1.
  int iconFormIdx = 0;
  FormIcon shown;
};

TEST(ProjectIconTest, DemoIconFormGivesItsIcon) {
  IconHost host;
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  Analysis a(host, files);
  // Has to come before OpenProject, which calls the hook.
  host.analysis = &a;
  ASSERT_EQ(OpenProject(a, VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK", nullptr, RunDepth::PhaseOne),
            OpenResult::Completed);
  ASSERT_GT(host.iconFormIdx, 0);
  EXPECT_EQ(FileNameExt(a.Files[host.iconFormIdx].Path), "MAINFORM.FRM");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(a.HasDefaultIcon);
  EXPECT_EQ(host.shown.outcome, IconOutcome::Loaded);
  EXPECT_EQ(host.shown.kind, PictureKind::Icon);
  EXPECT_EQ(FileNameExt(host.shown.companionPath), "MAINFORM.FRX");
  ASSERT_EQ(host.shown.data.size(), 766u);
  // The length is given because the header contains zero bytes. The last two, 0x20 each, are the
  // width and height of 32.
  EXPECT_EQ(host.shown.data.substr(0, 8), std::string("\0\0\1\0\1\0\x20\x20", 8));

  // The About form's picture box refers to the bitmap after the form's own icon.
  const int32_t about = a.FindFile(CombinePath(files, FileDir(a.ProjectPath), "ABOUT.FRM"));
  // Stops the test here if the form is not found, before the index is used on the tables.
  ASSERT_GT(about, 0);
  // The form is its own first control, so the next record is the picture box inside it.
  const ControlRecord& logo = a.Controls[a.Files[about].FirstCtrl + 1];
  EXPECT_EQ(logo.FrxFile, "ABOUT.FRX");
  FrxItem item;
  std::string error;
  // The control record holds just the file name, so the path is built from the folder of the form
  // that refers to it.
  ASSERT_EQ(
      ReadFrxItemFromFile(files, CombinePath(files, FileDir(a.Files[about].Path), logo.FrxFile),
                          logo.FrxOffset, &item, &error),
      FrxStatus::Ok)
      << error;
  EXPECT_EQ(item.kind, PictureKind::Bitmap);
  // The same companion file also holds the bitmap just read, so the form's own reference must
  // decide which item is its icon.
  EXPECT_EQ(LoadFormIcon(a, about).kind, PictureKind::Icon);
}

// Tests write the companion file first, then let AnalyzeForm write and analyse the form that
// refers to it, and pass the index it returns to LoadProjectIcon. The file must exist before the
// analysis, which lists it in the tables.
class FormIconTest : public AnalysisTest {
 protected:
  // A count and data.
  static std::string Item(const std::string& data) {
    // The count goes first, lowest byte first, so the eight bytes of IconData become an item of
    // twelve.
    std::string out;
    const auto n = static_cast<uint32_t>(data.size());
    for (int k = 0; k < 4; ++k) out += static_cast<char>(n >> (8 * k) & 0xFF);
    return out + data;
  }
  // Only the start of an icon file, enough to be recognised as one; it holds no image to draw.
  static std::string IconData() { return std::string("\0\0\1\0\1\0\x20\x20", 8); }

  // A project of one form with the given lines inside its block; returns its index.
  int32_t AnalyzeForm(const std::string& formLines, const std::string& formPath = "FORM1.FRM",
                      const std::string& cls = "Form") {
    // The closing End follows the given lines directly, so these must finish with a line break of
    // their own.
    project.Write(formPath, "VERSION 2.00\nBegin " + cls + " Form1\n" + formLines + "End\n");
    // An expectation, since the assertions that stop a test cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(AnalyzeProject(formPath + "\n"));
    // The companion file, when it exists, is listed after the form.
    EXPECT_TRUE(a.Files[1].IsForm);
    // The form is the project's only listed file and the tables count from 1.
    return 1;
  }
  std::string UpperPath(const std::string& name) const { return ToUpperAscii(project.Path(name)); }
};

TEST_F(FormIconTest, StoredIconIsLoaded) {
  // The first item takes 4 + 4 bytes, so the icon starts at 8. Reading from offset 0 by mistake
  // would give the bitmap and fail the comparison of the data.
  project.WriteBytes("FORM1.FRX", Item("BMxx") + Item(IconData()));
  const FormIcon icon = LoadProjectIcon(a, AnalyzeForm("   Icon = FORM1.FRX:0008\n"));
  EXPECT_EQ(icon.outcome, IconOutcome::Loaded);
  EXPECT_EQ(icon.data, IconData());
  EXPECT_EQ(icon.companionPath, UpperPath("FORM1.FRX"));
  EXPECT_FALSE(a.HasDefaultIcon);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FormIconTest, CompanionFileLiesBesideTheForm) {
  // Written in lower case: the tables' upper-case path still finds it.
  project.WriteBytes("forms/form1.frx", Item(IconData()));
  project.WriteBytes("FORM1.FRX", Item("BMxx"));  // beside the project: not this form's
  const FormIcon icon =
      LoadProjectIcon(a, AnalyzeForm("   Icon = FORM1.FRX:0000\n", "forms/form1.frm", "MDIForm"));
  EXPECT_EQ(icon.outcome, IconOutcome::Loaded);
  // The kind tells the two files apart: the one beside the project starts with a bitmap.
  EXPECT_EQ(icon.kind, PictureKind::Icon);
  EXPECT_EQ(icon.companionPath, UpperPath("FORMS/FORM1.FRX"));
}

TEST_F(FormIconTest, ZeroReferenceGivesAnEmptyIcon) {
  const FormIcon icon = LoadProjectIcon(a, AnalyzeForm("   Icon = 0\n"));
  // Empty is not the same as Unchanged: a reference of 0 replaces the default icon with none, so
  // HasDefaultIcon is cleared and no message appears.
  EXPECT_EQ(icon.outcome, IconOutcome::Empty);
  EXPECT_TRUE(icon.data.empty());
  EXPECT_FALSE(a.HasDefaultIcon);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FormIconTest, MissingCompanionFileShowsTheMessageAndKeepsTheDefault) {
  // No companion file was written, so the reference points to nothing on disk.
  const FormIcon icon = LoadProjectIcon(a, AnalyzeForm("   Icon = FORM1.FRX:0000\n"));
  EXPECT_EQ(icon.outcome, IconOutcome::Failed);
  EXPECT_TRUE(a.HasDefaultIcon);
  ASSERT_EQ(host.messages.size(), 1u);
  // The message shows the folder as it is on disk, not the table's upper case.
  EXPECT_EQ(host.messages[0].text, "Cannot read file '" + project.Path("FORM1.FRX") + "'");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(host.messages[0].title, std::strerror(ENOENT));
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(FormIconTest, DamagedItemsShowTheMessageAndKeepTheDefault) {
  struct Case {
    const char* what;
    std::string frx;
    const char* offset;
    const char* title;
  };
  // Two bytes of a four-byte count. They follow an item of 4 + 2 bytes, which is why that case
  // refers to offset 6.
  const std::string cutCount("\x04\x00", 2);
  // Offsets in a form are hexadecimal: 0100 is 256, far beyond a file of twelve bytes. FFFFFFF0
  // would be -16 as a signed 32-bit number and must still be reported as past the end. The last
  // two cases put a false count in front of eight good bytes: the largest positive one, and -2.
  const Case cases[] = {
      {"offset past the end", Item(IconData()), "0100", "Item offset past end of file"},
      {"offset with the top bit", Item(IconData()), "FFFFFFF0", "Item offset past end of file"},
      {"count cut", Item("BM") + cutCount, "0006", "Item count past end of file"},
      {"huge count", std::string("\xFF\xFF\xFF\x7F", 4) + IconData(), "0000",
       "Item data past end of file"},
      {"negative count", std::string("\xFE\xFF\xFF\xFF", 4) + IconData(), "0000",
       "Negative item count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.WriteBytes("FORM1.FRX", c.frx);
    // The host collects messages across rounds, so without this the count of one below would hold
    // only for the first case.
    host.messages.clear();
    const FormIcon icon =
        LoadProjectIcon(a, AnalyzeForm(std::string("   Icon = FORM1.FRX:") + c.offset + "\n"));
    EXPECT_EQ(icon.outcome, IconOutcome::Failed);
    EXPECT_TRUE(icon.data.empty());
    EXPECT_TRUE(a.HasDefaultIcon);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Cannot read file '" + project.Path("FORM1.FRX") + "'");
    EXPECT_EQ(host.messages[0].title, c.title);
  }
}

TEST_F(FormIconTest, PictureStaysWithoutAStoredIcon) {
  // The empty item takes four bytes, so the bitmap starts at 4. The last case refers to it from a
  // picture box, showing that a control's valid picture is not taken for the form's icon.
  project.WriteBytes("FORM1.FRX", Item("") + Item("BMxx"));
  struct Case {
    const char* what;
    std::string lines;
  };
  const Case cases[] = {
      {"no picture property", "   Caption = \"x\"\n"},
      {"a property without a value", "   Icon\n"},
      {"an empty item", "   Icon = FORM1.FRX:0000\n"},
      {"only a control's picture",
       "   Begin PictureBox p\n      Picture = FORM1.FRX:0004\n   End\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FormIcon icon = LoadProjectIcon(a, AnalyzeForm(c.lines));
    EXPECT_EQ(icon.outcome, IconOutcome::Unchanged);
    EXPECT_TRUE(a.HasDefaultIcon);
  }
  // Checked once after the loop; the messages are not cleared between cases, so one from an
  // earlier round would still be seen.
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FormIconTest, OnlyFormsHaveAnIcon) {
  project.WriteBytes("FORM1.FRX", Item(IconData()));
  project.Write("MOD.BAS", "Sub Main ()\nEnd Sub\n");
  project.Write("FORM1.FRM", "VERSION 2.00\nBegin Form Form1\n   Icon = FORM1.FRX:0000\nEnd\n");
  ASSERT_TRUE(AnalyzeProject("MOD.BAS\nFORM1.FRM\n"));
  ASSERT_EQ(a.NumFiles, 3);  // the module, the form and its companion file
  // 1 is the module and 3 the companion file, neither of them a form. The others lie outside the
  // table, with 0 and 4 right at its two ends.
  for (int idx : {0, 1, 3, -1, 4, 1000000}) {
    SCOPED_TRACE(idx);
    EXPECT_EQ(LoadProjectIcon(a, idx).outcome, IconOutcome::Unchanged);
  }
  EXPECT_TRUE(a.HasDefaultIcon);
  // Comes last because a successful load clears HasDefaultIcon. It also shows that the refusals
  // above were due to the index and not to a project without a usable icon.
  EXPECT_EQ(LoadProjectIcon(a, 2).outcome, IconOutcome::Loaded);
}

}  // namespace
}  // namespace vexilo::tools
