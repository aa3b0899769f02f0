// The analysis file read in pieces on several threads is the file, byte for byte.
#include "persist/analysis_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host_files.h"
#include "support/temp_project.h"

namespace vexilo::persist {
namespace {

TEST(AnalysisTextTest, PiecesReadOnThreadsMakeTheWholeFile) {
  testing::TempProject project;
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  // A little over three pieces, so the last one is short; and an empty file.
  std::string big;
  for (int k = 0; big.size() < (3 << 20) + 12345; ++k) big += std::to_string(k) + ",";
  project.WriteBytes("BIG.anl", big);
  project.WriteBytes("EMPTY.anl", "");
  for (const int jobs : {1, 4, 0}) {
    AnalysisText text;
    std::string error;
    ASSERT_TRUE(ReadAnalysisText(files, project.Path("BIG.anl"), jobs, &text, &error)) << error;
    EXPECT_TRUE(text.view() == big) << jobs;
    ASSERT_TRUE(ReadAnalysisText(files, project.Path("EMPTY.anl"), jobs, &text, &error));
    EXPECT_EQ(text.size, 0u);
  }
  AnalysisText text;
  std::string error;
  EXPECT_FALSE(ReadAnalysisText(files, project.Path("NONE.anl"), 4, &text, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(text.size, 0u);
}

}  // namespace
}  // namespace vexilo::persist
