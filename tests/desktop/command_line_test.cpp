// The desktop program's command line.
#include "desktop/command_line.h"

#include <gtest/gtest.h>

namespace vexilo::desktop {
namespace {

// Runs word lists through ParseCommandLine by way of Parse, which fixes the current directory at
// /home/user/projects, so the expected paths do not depend on where the tests run.
const platform::HostFiles kFiles(platform::HostEnvironment{"/nonexistent", ""});

CommandLine Parse(const std::vector<std::string>& words) {
  return ParseCommandLine(words, kFiles, "/home/user/projects");
}

TEST(CommandLineTest, SwitchesIgnoreCaseAndUnknownOnesAreIgnored) {
  const CommandLine debug = Parse({"/debugwin"});
  EXPECT_TRUE(debug.showDebugWindow);
  EXPECT_FALSE(debug.selectDebugWindow);
  // The relative "app.mak" is put under the current directory and the whole path upper-cased.
  const CommandLine use = Parse({"/UseDebugWin", "app.mak"});
  EXPECT_TRUE(use.showDebugWindow && use.selectDebugWindow);
  EXPECT_EQ(use.projectPath, "/HOME/USER/PROJECTS/APP.MAK");
  const CommandLine look = Parse({"/NOCTL3D", "/ctl3d", "/whatever"});
  EXPECT_TRUE(look.noCtl3d && look.ctl3d);
  EXPECT_FALSE(look.showDebugWindow);
  EXPECT_TRUE(look.projectPath.empty());
}

TEST(CommandLineTest, TheLastProjectPathWinsAndPathsStayWhole) {
  // The second word replaces the first, and its ".." is resolved:
  // /home/user/projects/../other/SECOND.MAK gives /HOME/USER/OTHER/SECOND.MAK.
  EXPECT_EQ(Parse({"first.mak", "../other/SECOND.MAK"}).projectPath, "/HOME/USER/OTHER/SECOND.MAK");
  EXPECT_EQ(Parse({"my-proj v2.mak"}).projectPath, "/HOME/USER/PROJECTS/MY-PROJ V2.MAK");
  // An absolute path is not a switch, though it starts with "/".
  EXPECT_EQ(Parse({"/abs/App.mak"}).projectPath, "/ABS/APP.MAK");
  EXPECT_TRUE(Parse({}).projectPath.empty());
}

}  // namespace
}  // namespace vexilo::desktop
