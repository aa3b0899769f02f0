// The main window's decisions: the elapsed-time text and the title.
#include "desktop/main_window_rules.h"

#include <gtest/gtest.h>

#include "support/temp_project.h"

namespace vexilo::desktop {
namespace {

TEST(MainWindowRulesTest, ElapsedTimeShowsMinutesWithinTheHour) {
  const std::pair<int64_t, const char*> cases[] = {{0, "00:00"},    {9, "00:09"},    {61, "01:01"},
                                                   {3599, "59:59"}, {3660, "01:00"}, {-5, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatElapsed(seconds), text) << seconds;
}

// The tables keep upper-cased paths and an analysis file names its project with "mak";
// the title shows the name the file has on disk.
TEST(MainWindowRulesTest, TitleNamesTheProjectFileAsFoundOnDisk) {
  const platform::HostFiles files(platform::HostEnvironment{});
  testing::TempProject project;
  project.Write("Demo.Mak", "A.BAS\n");
  const std::string upper = project.dir().string() + "/DEMO.MAK";
  const std::pair<std::string, const char*> cases[] = {
      {"", "Vexilo 2.1.05"},
      {"/HOME/VB/NOPE.MAK", "Vexilo 2.1.05 - NOPE.MAK"},
      {project.dir().string() + "/DEMO.mak", "Vexilo 2.1.05 - Demo.Mak"},
      {upper, "Vexilo 2.1.05 - Demo.Mak"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(WindowTitle(path, files), title) << path;
}

}  // namespace
}  // namespace vexilo::desktop
