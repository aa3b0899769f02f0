// vexilo-cli frx in-process: the inspector's lines with and without the project's owners,
// the items extracted by kind, the demo's bitmap, and the refusals.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "support/frx_samples.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::ReadAll;

// Runs the frx command in-process and compares its listing and the extracted files with known
// data. Frx puts the command name in front of the arguments, captures both streams and returns
// them with the status. The tests build a small project or a single resource file in a temporary
// directory, or use the demo, and compare the listing as exact text, tabs included. Extraction is
// checked by reading the files back and comparing their bytes with what went in.
struct FrxRun {
  int status;
  std::string out, err;
};

FrxRun Frx(std::vector<std::string> args) {
  // The vector is a copy, so the caller's list is untouched; an empty list becomes just frx.
  args.insert(args.begin(), "frx");
  std::ostringstream out, err;
  const int status = RunCli(args, Console{out, err});
  return {status, out.str(), err.str()};
}

TEST(FrxCommandTest, ListsTheItemsWithTheirOwnersAndExtractsThem) {
  testing::TempProject dir;
  const testing::PicturesFrx frx = testing::MakePicturesFrx();
  const std::string project = testing::WritePicturesProject(dir, frx);
  const std::string icon = std::to_string(testing::SampleIcon().size());
  const std::string wmf = std::to_string(testing::SampleMetafile().size());

  const FrxRun bare = Frx({dir.Path("PICS.FRX")});
  ASSERT_EQ(bare.status, kExitOk) << bare.err;
  // Without --project the owner's place before the tab stays empty; the kind and size are still
  // given.
  EXPECT_EQ(bare.out, "1. \t(Icon) \t" + icon +
                          " bytes\n2. \t(Bitmap) \t1254 bytes\n3. \t(Metafile) \t" + wmf +
                          " bytes\n");

  const FrxRun owned =
      Frx({"--project", project, "--extract", dir.Path("out"), dir.Path("PICS.FRX")});
  ASSERT_EQ(owned.status, kExitFailed);  // out does not exist yet
  EXPECT_NE(owned.err.find("Cannot write file '"), std::string::npos) << owned.err;

  // The same command now succeeds: the failed run above shows that the output directory has to
  // exist beforehand.
  std::filesystem::create_directory(dir.Path("out"));
  const FrxRun extracted =
      Frx({"--project", project, "--extract", dir.Path("out"), dir.Path("PICS.FRX")});
  ASSERT_EQ(extracted.status, kExitOk) << extracted.err;
  EXPECT_EQ(extracted.out, "1. frmPics.Icon\t(Icon) \t" + icon +
                               " bytes\n2. picPhoto.Picture\t(Bitmap) \t1254 bytes\n"
                               "3. imgChart.Picture\t(Metafile) \t" +
                               wmf + " bytes\n");
  EXPECT_EQ(ReadAll(dir.Path("out/1.ico")), testing::SampleIcon());
  EXPECT_EQ(ReadAll(dir.Path("out/2.bmp")), testing::SampleBitmap());
  EXPECT_EQ(ReadAll(dir.Path("out/3.wmf")), testing::SampleMetafile());
}

TEST(FrxCommandTest, AFileOfOtherItemsEndsWithWhereItStopped) {
  testing::TempProject dir;
  // The explicit length 4 keeps the zero bytes, at which a plain C string would end. The first
  // item takes 10 bytes, 6 of them the text layout, so the unreadable rest starts at offset 10,
  // which is A in hexadecimal.
  const std::string path = dir.WriteBytes(
      "GRID.FRX", testing::FrxItemBytes("layout") + std::string("\x00\x00\x00\x40", 4) + "cut");
  const FrxRun run = Frx({"--extract", dir.Path(""), path});
  // An unreadable tail is reported in the listing and does not make the command fail.
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "1. \t\t6 bytes\nFrom offset 10 (&HA) on the file cannot be read as items\n");
  EXPECT_EQ(ReadAll(dir.Path("1.bin")), "layout");
}

TEST(FrxCommandTest, TheDemosBitmapIsOwnedByItsPictureBox) {
  const FrxRun run = Frx(
      {"--project", VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK", VEXILO_EXAMPLES_DIR "/demo/ABOUT.FRX"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out,
            "1. frmAbout.Icon\t(Icon) \t766 bytes\n2. picLogo.Picture\t(Bitmap) \t1270 bytes\n");
}

TEST(FrxCommandTest, Refusals) {
  testing::TempProject dir;
  const FrxRun missing = Frx({dir.Path("MISSING.FRX")});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("No such file or directory: Cannot read file '" +
                             dir.Path("MISSING.FRX") + "'"),
            std::string::npos)
      << missing.err;

  const FrxRun noProject = Frx({"--project", dir.Path("NONE.MAK"), dir.Path("MISSING.FRX")});
  EXPECT_EQ(noProject.status, kExitFailed);

  // The first element spells out its type, from which the loop deduces the type of the list; the
  // bare braces after it could not give one.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"A.FRX", "B.FRX"}, {"--extract"}, {"--size", "A.FRX"}}) {
    const FrxRun usage = Frx(args);
    EXPECT_EQ(usage.status, kExitUsage);
    EXPECT_NE(usage.err.find("Usage: vexilo-cli"), std::string::npos);
  }
}

}  // namespace
}  // namespace vexilo::cli
