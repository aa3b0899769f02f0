// Messages name files as they are on disk: the tables hold upper-case paths, and the desktop
// program hands the engine an upper-case project path, which no message may show as such.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "engine/text_utils.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

std::string ErrorsOf(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunCli(args, Console{out, err});
  return err.str();
}

TEST(MessagePathsTest, PathsAreShownAsFoundOnDisk) {
  testing::TempProject project;
  project.Write("app.mak", "MOD1.BAS\nMISSING.BAS\n");
  project.Write("mod1.bas", "Sub Main ()\nEnd Sub\n");
  const std::string dir = project.dir().string();
  const std::string upper = ToUpperAscii(dir);
  const std::string missing =
      "vexilo-cli: Cannot read file '" + dir + "/MISSING.BAS': No such file or directory\n";
  struct Case {
    std::vector<std::string> args;
    std::string errors;
  };
  // In this order: the analysis file is missing until the first save writes it.
  const Case cases[] = {
      {{"dump", upper + "/NOPE.MAK"},
       "vexilo-cli: message: Cannot open '" + dir + "/NOPE.MAK': No such file or directory\n"},
      {{"analyze", upper + "/APP.MAK"}, missing},
      {{"dump", upper + "/APP.ANL"},
       "vexilo-cli: Cannot read analysis file '" + dir + "/APP.ANL': No such file or directory\n" +
           missing},
      {{"save", upper + "/APP.MAK"},
       missing + "vexilo-cli: info: Analysis will be saved in file " + dir + "/APP.anl\n"},
      {{"save", upper + "/APP.MAK"},
       missing + "vexilo-cli: info: Saving will replace old save file " + dir + "/APP.anl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(ErrorsOf(c.args), c.errors);
  }
}

}  // namespace
}  // namespace vexilo::cli
