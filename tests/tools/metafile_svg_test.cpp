// Metafiles drawn for real by libwmf's converter, where the machine has it: the sample's
// rectangle comes back as SVG, and damaged input or a missing converter says why.
#include "tools/metafile_svg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/process.h"
#include "support/frx_samples.h"

namespace vexilo::tools {
namespace {

bool HaveConverter() {
  const char* path = std::getenv("PATH");
  return !platform::FindProgramOnPath(kMetafileConverter, path != nullptr ? path : "").empty();
}

TEST(MetafileSvgTest, ThePlaceableMetafileBecomesItsRectangle) {
  if (!HaveConverter()) GTEST_SKIP() << "wmf2svg is not installed";
  // Nothing of the conversion stays in the temporary directory.
  vexilo::testing::TempProject tmp;
  setenv("TMPDIR", tmp.dir().c_str(), 1);
  std::string svg;
  std::string error;
  ASSERT_TRUE(MetafileToSvg(vexilo::testing::SampleMetafile(), &svg, &error)) << error;
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("<rect"), std::string::npos);
  EXPECT_NE(svg.find("red"), std::string::npos);
  unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(tmp.dir()));
}

TEST(MetafileSvgTest, FailuresSayWhy) {
  std::string svg = "old";
  std::string error;
  EXPECT_FALSE(
      MetafileToSvg(vexilo::testing::SampleMetafile(), &svg, &error, "vexilo-no-such-converter"));
  EXPECT_EQ(error.rfind("vexilo-no-such-converter: ", 0), 0u) << error;
  EXPECT_TRUE(svg.empty());

  if (!HaveConverter()) GTEST_SKIP() << "wmf2svg is not installed";
  EXPECT_FALSE(MetafileToSvg("\xD7\xCD\xC6\x9A not a metafile", &svg, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vexilo::tools
