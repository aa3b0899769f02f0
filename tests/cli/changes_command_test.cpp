// vexilo-cli changes in-process: a fixture saved, then edited (procedures and files added,
// removed and changed), against the expected report and JSON; nothing changed; a save
// from another directory; and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "support/cli_run.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

namespace fs = std::filesystem;
using vexilo::testing::CliRun;
using vexilo::testing::ReadAll;
using vexilo::testing::RunCliIn;
using vexilo::testing::TempProject;

// Compares the changes command's report with expected files, after a fixture project has been
// saved and its sources possibly edited. The constructor copies the project into a temporary
// directory and saves its analysis; Edit then puts the edited sources over the copies, and Changes
// runs the command against the earlier save. Edit must therefore come after the save and before
// Changes. The save runs from the parent directory and the command from the project's own, so
// stored relative paths have to resolve from both.
const std::string kFixture = VEXILO_FIXTURES_DIR "/changes";

// The fixture's project in dir/sub, saved from dir (so its paths are relative to dir).
class ChangesCommandTest : public ::testing::Test {
 protected:
  ChangesCommandTest() {
    for (const char* name : {"CHANGES.MAK", "MAIN.FRM", "UTIL.BAS", "OLD.BAS"})
      fs::copy(kFixture + "/" + name, Project(name));
    // The check on this run is an EXPECT because the fatal ASSERT macros return from the function,
    // which a constructor does not allow.
    const CliRun save = RunCliIn(dir.dir().string(), {"save", "--quiet", "proj/CHANGES.MAK"});
    EXPECT_EQ(save.status, kExitOk) << save.err;
  }

  std::string Project(const std::string& name) {
    // Creating a directory that already exists is no error, so each call may repeat this, and the
    // first copy in the constructor finds its target directory in place.
    fs::create_directories(dir.dir() / "proj");
    return (dir.dir() / "proj" / name).string();
  }
  // The edited sources over the saved ones; OLD.BAS is gone from the project.
  void Edit() {
    // Three of the names are already there from the constructor and NEW.BAS is not. Without
    // overwrite_existing, fs::copy would throw at the first file that exists.
    for (const char* name : {"CHANGES.MAK", "MAIN.FRM", "UTIL.BAS", "NEW.BAS"})
      fs::copy(kFixture + "/edited/" + name, Project(name), fs::copy_options::overwrite_existing);
    fs::remove(Project("OLD.BAS"));
  }
  // From the project's own directory, unlike the save.
  CliRun Changes(std::vector<std::string> options = {}) {
    // The options end up between the command and the file: {"--format", "json"} becomes changes
    // --format json CHANGES.anl.
    options.insert(options.begin(), "changes");
    options.push_back("CHANGES.anl");
    return RunCliIn((dir.dir() / "proj").string(), options);
  }

  TempProject dir;
};

TEST_F(ChangesCommandTest, NothingChangedEverySectionSaysNone) {
  // The bytes are kept to prove that the command only reads the analysis file; a rewrite during
  // the run would show in the last comparison.
  const std::string saved = ReadAll(Project("CHANGES.anl"));
  const CliRun run = Changes();
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, ReadAll(kFixture + "/expected/unchanged.txt"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadAll(Project("CHANGES.anl")), saved);
}

TEST_F(ChangesCommandTest, EditsFillEachSectionAsTheyWereMade) {
  Edit();
  const std::string saved = ReadAll(Project("CHANGES.anl"));
  const CliRun text = Changes();
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_EQ(text.out, ReadAll(kFixture + "/expected/changes.txt"));
  const CliRun json = Changes({"--format", "json"});
  ASSERT_EQ(json.status, kExitOk) << json.err;
  EXPECT_EQ(json.out, ReadAll(kFixture + "/expected/changes.json"));
  EXPECT_EQ(ReadAll(Project("CHANGES.anl")), saved);

  // The same report into files.
  const std::string textFile = Project("changes.txt"), jsonFile = Project("changes.json");
  // The file must hold exactly what standard output got, so text.out and json.out, already checked
  // above, serve as the expected contents.
  ASSERT_EQ(Changes({"--output", textFile}).status, kExitOk);
  EXPECT_EQ(ReadAll(textFile), text.out);
  ASSERT_EQ(Changes({"--format", "json", "--output", jsonFile}).status, kExitOk);
  EXPECT_EQ(ReadAll(jsonFile), json.out);
}

TEST_F(ChangesCommandTest, RefusalsSayWhy) {
  // The constructor has just saved this file, so it has to be removed to get the case of a missing
  // one.
  fs::remove(Project("CHANGES.anl"));
  const CliRun missing = Changes();
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_EQ(missing.err, "vexilo-cli: Cannot read analysis file '" + Project("CHANGES.anl") +
                             "': No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  // A.anl and B.anl are never created. The usage status, not the failed one, shows that these
  // command lines are refused before a file is opened.
  const std::vector<std::pair<std::vector<std::string>, std::string>> usage = {
      {{"changes"}, "changes takes exactly one analysis file"},
      {{"changes", "A.anl", "B.anl"}, "changes takes exactly one analysis file"},
      {{"changes", "--format", "csv", "A.anl"}, "--format takes text, rtf, write or json"},
      {{"changes", "--format", "rtf", "A.anl"}, "--format rtf and write need --output FILE"},
      {{"changes", "--output"}, "--output needs a value"},
      {{"changes", "--bogus", "A.anl"}, "unknown option '--bogus' for changes"}};
  for (const auto& [args, problem] : usage) {
    const CliRun run = RunCliIn(dir.dir().string(), args);
    EXPECT_EQ(run.status, kExitUsage) << problem;
    // Only the beginning is compared: the problem, an empty line and the start of the usage text.
    // What follows in the usage may grow without touching this test.
    EXPECT_TRUE(run.err.starts_with("vexilo-cli: " + problem + "\n\nUsage:")) << run.err;
  }
}

}  // namespace
}  // namespace vexilo::cli
