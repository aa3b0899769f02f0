// Golden reports, one case per expected file: each folder under fixtures/reports/ holds a
// project (or a file `project` naming one by its path from the repository's root) and, in
// expected/, NAME.args with the report's name and options as `vexilo-cli report` takes them
// and NAME.txt with what the report writes to standard output, compared byte for byte.
// The cases run the console program's report command in-process. Regenerate with
// VEXILO_UPDATE_EXPECTED=1 and review every difference against the report's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

namespace fs = std::filesystem;
using vexilo::testing::ReadAll;

struct GoldenCase {
  fs::path project;   // the project file
  fs::path expected;  // expected/NAME.txt
  std::vector<std::string> reportArgs;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.expected.parent_path().parent_path().filename().string() << "/"
      << c.expected.stem().string();
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The case folder's project file: the one named by `project`, else its .MAK file.
fs::path CaseProject(const fs::path& folder) {
  if (fs::exists(folder / "project")) {
    const std::vector<std::string> named = Words(ReadAll((folder / "project").string()));
    return named.empty() ? fs::path() : fs::path(VEXILO_SOURCE_DIR) / named.front();
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".mak") return entry.path();
  }
  return {};
}

std::vector<GoldenCase> CasesOnDisk() {
  std::vector<GoldenCase> cases;
  for (const auto& folder : fs::directory_iterator(VEXILO_FIXTURES_DIR "/reports")) {
    const fs::path expected = folder.path() / "expected";
    if (!folder.is_directory() || !fs::is_directory(expected)) continue;
    const fs::path project = CaseProject(folder.path());
    for (const auto& entry : fs::directory_iterator(expected)) {
      if (entry.path().extension() != ".args") continue;
      fs::path text = entry.path();
      text.replace_extension(".txt");
      cases.push_back({project, text, Words(ReadAll(entry.path().string()))});
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const GoldenCase& x, const GoldenCase& y) { return x.expected < y.expected; });
  return cases;
}

class GoldenReportTest : public ::testing::TestWithParam<GoldenCase> {};

// The project is opened by its path from the folder above it, as a user in that folder
// would name it, so that the tables' relative paths (which the summary's symbol estimate
// counts) do not depend on where the sources are checked out.
TEST_P(GoldenReportTest, MatchesExpectedReport) {
  const GoldenCase& c = GetParam();
  ASSERT_FALSE(c.project.empty()) << "no project in the case folder";
  ASSERT_FALSE(c.reportArgs.empty()) << "no report named";
  platform::HostEnvironment environment = platform::HostEnvironment::FromProcess();
  environment.currentDir = c.project.parent_path().parent_path().string();
  std::vector<std::string> args{"report"};
  args.insert(args.end(), c.reportArgs.begin(), c.reportArgs.end());
  args.push_back((c.project.parent_path().filename() / c.project.filename()).string());

  std::ostringstream out, err;
  Console console{out, err};
  console.environment = &environment;
  ASSERT_EQ(RunCli(args, console), kExitOk) << err.str();
  if (std::getenv("VEXILO_UPDATE_EXPECTED"))
    std::ofstream(c.expected, std::ios::binary) << out.str();
  EXPECT_EQ(out.str(), ReadAll(c.expected.string()));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenReportTest, ::testing::ValuesIn(CasesOnDisk()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name =
                               info.param.expected.parent_path().parent_path().filename().string() +
                               "_" + info.param.expected.stem().string();
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace vexilo::cli
