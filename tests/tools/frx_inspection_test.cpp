// The inspector's lines for companion files the tests write: numbering past empty items,
// owners matched by file name and offset, kinds, whole items, and a walk that ends where the
// file stops being items.
#include "tools/frx_inspection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/analysis_fixture.h"
#include "support/frx_samples.h"

namespace vexilo::tools {
namespace {

using vexilo::testing::FrxItemBytes;
using vexilo::testing::MakePicturesFrx;
using vexilo::testing::PicturesFrx;

class FrxInspectionTest : public vexilo::testing::AnalysisTest {};

TEST_F(FrxInspectionTest, PicturesAreNumberedAndMatchedToTheirControls) {
  const PicturesFrx frx = MakePicturesFrx();
  WritePicturesProject(project, frx);
  ASSERT_TRUE(AnalyzeProject("PICS.FRM\n", "PICS.MAK"));

  FrxInspection inspection;
  std::string error;
  // Upper case as the tables hold it; the owners match whatever case the form wrote.
  ASSERT_TRUE(InspectFrxFile(files, &a, project.Path("pics.frx"), &inspection, &error)) << error;
  EXPECT_EQ(inspection.fileName, "pics.frx");
  EXPECT_EQ(inspection.stopOffset, -1);
  const std::vector<std::string> expected = {
      "1. frmPics.Icon\t(Icon) \t" + std::to_string(vexilo::testing::SampleIcon().size()) +
          " bytes",
      "2. picPhoto.Picture\t(Bitmap) \t1254 bytes",
      "3. imgChart.Picture\t(Metafile) \t" +
          std::to_string(vexilo::testing::SampleMetafile().size()) + " bytes",
  };
  EXPECT_EQ(inspection.lines, expected);
  ASSERT_EQ(inspection.items.size(), 3u);
  EXPECT_EQ(inspection.items[1].offset, frx.bitmapOffset);
  // Longer than a 1024-byte block and not a multiple of it: read whole.
  EXPECT_EQ(inspection.items[1].data, vexilo::testing::SampleBitmap());
  EXPECT_EQ(inspection.items[2].offset, frx.metafileOffset);

  // Without the project nothing owns the items.
  ASSERT_TRUE(InspectFrxFile(files, nullptr, project.Path("PICS.FRX"), &inspection, &error));
  EXPECT_EQ(inspection.lines[1], "2. \t(Bitmap) \t1254 bytes");
}

TEST_F(FrxInspectionTest, OwnersNeedTheFileNameAndTheOffset) {
  a.AddControl(0, "Form", "frmA");
  a.Controls[a.NumCtrls].FullName = "frmA";
  a.Controls[a.NumCtrls].FrxFile = "OTHER.FRX";
  a.Controls[a.NumCtrls].FrxOffset = 8;
  a.Controls[a.NumCtrls].FrxProperty = "Icon";
  a.AddControl(0, "PictureBox", "pic");
  a.Controls[a.NumCtrls].FullName = "frmB.pic  ";
  a.Controls[a.NumCtrls].FrxFile = "..\\forms\\Pics.Frx";
  a.Controls[a.NumCtrls].FrxOffset = 8;
  a.Controls[a.NumCtrls].FrxProperty = "Picture";
  EXPECT_EQ(FrxOwnerText(a, "PICS.FRX", 8), "frmB.pic.Picture");
  EXPECT_EQ(FrxOwnerText(a, "OTHER.FRX", 8), "frmA.Icon");
  EXPECT_EQ(FrxOwnerText(a, "PICS.FRX", 0), "");
}

TEST_F(FrxInspectionTest, TheWalkEndsWhereTheFileStopsBeingItems) {
  struct Case {
    const char* what;
    std::string tail;
  };
  // A custom control's own framing after the pictures: a count past the end (kept cheap:
  // nothing of that size is copied), a negative count, a cut count.
  const Case cases[] = {
      {"count past the end", std::string("\xF0\xFF\xFF\x7F", 4) + "grid layout"},
      {"item cut short", FrxItemBytes(std::string(300, 'x')).substr(0, 200)},
      {"negative count", std::string("\xFF\xFF\xFF\xFF", 4) + "more"},
      {"cut count", std::string("\x01\x00", 2)},
  };
  const std::string pictures = FrxItemBytes("BM12") + FrxItemBytes("") + FrxItemBytes("xyz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = project.WriteBytes("GRID.FRX", pictures + c.tail);
    FrxInspection inspection;
    std::string error;
    ASSERT_TRUE(InspectFrxFile(files, &a, path, &inspection, &error));
    EXPECT_EQ(inspection.items.size(), 2u);
    EXPECT_EQ(inspection.stopOffset, 19);
    const std::vector<std::string> expected = {"1. \t(Bitmap) \t4 bytes", "2. \t\t3 bytes",
                                               "From offset 19 (&H13) on the file cannot be "
                                               "read as items"};
    EXPECT_EQ(inspection.lines, expected);
  }
}

TEST_F(FrxInspectionTest, AFileThatCannotBeReadGivesTheSystemsText) {
  FrxInspection inspection;
  std::string error;
  EXPECT_FALSE(InspectFrxFile(files, &a, project.Path("MISSING.FRX"), &inspection, &error));
  EXPECT_EQ(error, std::strerror(ENOENT));
  EXPECT_TRUE(inspection.lines.empty());
  // An empty file is a file without items.
  ASSERT_TRUE(InspectFrxFile(files, &a, project.WriteBytes("EMPTY.FRX", ""), &inspection, &error));
  EXPECT_TRUE(inspection.lines.empty());
}

}  // namespace
}  // namespace vexilo::tools
