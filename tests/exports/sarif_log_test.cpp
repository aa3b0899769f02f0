// The SARIF log of real projects: one result per line of the problem report, section by
// section, at the file and line an editor shows (a form's description counted), under rules
// that are the report's sections. The schema itself is checked by sarif_schema_test.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/hypertext_segments.h"
#include "engine/query/hypertext_text.h"
#include "engine/text_utils.h"
#include "exports/sarif_log.h"
#include "exports/source_lines.h"
#include "platform/source_code_page.h"
#include "platform/version.h"
#include "report/problem_report.h"
#include "support/analysis_fixture.h"
#include "support/recording_host.h"
#include "support/report_text.h"
#include "support/temp_project.h"

namespace vexilo::exports {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A project of the repository, analysed completely.
struct AnalysedProject {
  // As a plain struct this can be built anew for each project inside a loop, which a gtest
  // fixture, made once per test, cannot. A failure to read or analyse leaves `completed` false for
  // the test to assert.
  explicit AnalysedProject(const std::string& mak)
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {
    a.ProjectPath = mak;
    completed =
        ReadMakFile(a, mak) && Analyze(a, nullptr, RunDepth::Complete) == OpenResult::Completed;
  }
  // `host` and `files` must stay ahead of `a`, which is constructed from them.
  testing::RecordingHost host;
  platform::HostFiles files;
  Analysis a;
  bool completed = false;
};

// The problem report's lines per section, by the rule id the section is exported under.
std::map<std::string, int> ReportCounts(AnalysedProject& p) {
  // The keys must match the titles as the report prints them. Lines under a title that is not
  // listed here are not counted.
  static const std::map<std::string, std::string> kRuleOfSection = {
      {"Basic Files Saved As Binary", "VB3001"},
      {"Files Without Option Explicit", "VB3002"},
      {"Dead Procedures", "VB3003"},
      {"Dead Variables", "VB3004"},
      {"Dead Constants", "VB3005"},
      {"Minimizable Forms Without Specified Icon", "VB3006"},
      {"EXE file icon not specified", "VB3007"},
      {"EXE file title not specified", "VB3008"},
  };
  testing::ReportText text(p.host, p.files);
  report::ProblemReport(text, p.a);
  std::map<std::string, int> counts;
  // The report is read back as text: a line of dashes announces a title, the title selects the
  // rule, and the lines after it are counted under that rule until the next title.
  std::istringstream in(text.text());
  std::string rule;
  bool titleNext = false;
  // Trailing carriage returns and tabs are dropped first, since they would keep a title from
  // matching and make a blank line look like a finding.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\t')) line.pop_back();
    if (line.starts_with("-----")) {
      titleNext = true;
    } else if (titleNext) {
      titleNext = false;
      const auto known = kRuleOfSection.find(line);
      rule = known != kRuleOfSection.end() ? known->second : "";
      // These two sections have their finding in the title itself, so the title alone sets the
      // count to 1.
      if (rule == "VB3007" || rule == "VB3008") counts[rule] = 1;
    } else if (!rule.empty() && !line.empty() && line != "None") {
      // An entry is created only when something is counted. A section that says "None" leaves no
      // key, just as a rule without results leaves none in SarifCounts, so the two maps can be
      // compared directly.
      ++counts[rule];
    }
  }
  return counts;
}

// Counts the results of the log's first run by rule id, the same shape as ReportCounts returns.
std::map<std::string, int> SarifCounts(const Json& log) {
  std::map<std::string, int> counts;
  for (const Json& result : log["runs"][0]["results"]) ++counts[result["ruleId"]];
  return counts;
}

std::vector<std::string> ProjectsOfTheRepository() {
  std::vector<std::string> projects = {VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"};
  // Looks exactly one level down, for the extension in capitals. The reports folder must hold
  // nothing but folders, because a directory iterator opened on a plain file throws.
  for (const auto& folder : fs::directory_iterator(VEXILO_FIXTURES_DIR "/reports"))
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().extension() == ".MAK") projects.push_back(entry.path().string());
  return projects;
}

TEST(SarifLog, OneResultPerLineOfEveryProblemReportSection) {
  for (const std::string& mak : ProjectsOfTheRepository()) {
    SCOPED_TRACE(mak);
    AnalysedProject p(mak);
    ASSERT_TRUE(p.completed);
    const Json log = Json::parse(SarifLog(p.a, platform::kDefaultCodePage));
    const std::map<std::string, int> counts = ReportCounts(p);
    // Without this, a report in which no title was recognised would agree with a log that has no
    // results.
    EXPECT_FALSE(counts.empty());
    EXPECT_EQ(SarifCounts(log), counts);
  }
}

// The line of the first line of a file holding needle, counted as an editor counts.
int LineHolding(const fs::path& file, const std::string& needle) {
  // Lines are split at LF and counted from 1; a CR left at the end does not disturb the search.
  // The first match wins, so a needle must not occur earlier in the file, for instance in a
  // comment. 0 means not found.
  std::istringstream in(testing::ReadAll(file));
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.find(needle) != std::string::npos) return n;
  }
  return 0;
}

// The result whose message names `name` under `rule`.
const Json* ResultNaming(const Json& log, const std::string& rule, const std::string& name) {
  // The name must stand between blanks, one being added in front of the message for a name that
  // opens it. "DumpCards" therefore finds its own result and not the one for Pad, where it is
  // followed by a full stop. The pointer returned leads into `log`, which has to outlive it.
  for (const Json& result : log["runs"][0]["results"]) {
    const std::string text = result["message"]["text"];
    if (result["ruleId"] == rule && (" " + text).find(" " + name + " ") != std::string::npos)
      return &result;
  }
  return nullptr;
}

TEST(SarifLog, ResultsPointAtTheDeclarationAnEditorShows) {
  struct Case {
    const char* rule;
    const char* name;
    const char* file;
    const char* lineText;  // the declaration's text; empty: a finding without a line
  };
  const Case cases[] = {
      // A form: the line counts its description, which phase 1's DeclLine does not.
      {"VB3003", "ShowCardCount", "MAINFORM.FRM", "Sub ShowCardCount ()"},
      {"VB3003", "DumpCards", "ADDRBOOK.BAS", "Sub DumpCards ()"},
      // A DLL procedure is at the Declare that names it.
      {"VB3003", "GetFreeSpace", "ADDRBOOK.BAS", "Declare Function GetFreeSpace"},
      // Two variables of one line; a constant of a form; a constant after others on its line.
      {"VB3004", "PrinterPort", "GLOBAL.BAS", "Global PrinterName As String"},
      {"VB3005", "WM_USER", "CARDFORM.FRM", "Const WM_USER"},
      {"VB3005", "SWP_NOACTIVATE", "ADDRBOOK.BAS", "SWP_NOACTIVATE = &H10"},
      {"VB3001", "SEARCH.FRM", "SEARCH.FRM", ""},
      {"VB3002", "FILEIO.BAS", "FILEIO.BAS", ""},
  };
  const fs::path demo = VEXILO_EXAMPLES_DIR "/demo";
  AnalysedProject p((demo / "DEMO.MAK").string());
  ASSERT_TRUE(p.completed);
  const Json log = Json::parse(SarifLog(p.a, platform::kDefaultCodePage));
  const Json& base = log["runs"][0]["originalUriBaseIds"]["PROJECTROOT"]["uri"];
  // The closing slash is needed: without it, resolving a relative URI would replace the folder's
  // own name. The expected path is canonical, so symbolic links in the checkout are resolved.
  EXPECT_EQ(base, "file://" + fs::canonical(demo).string() + "/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json* result = ResultNaming(log, c.rule, c.name);
    ASSERT_NE(result, nullptr);
    const Json& physical = (*result)["locations"][0]["physicalLocation"];
    EXPECT_EQ(physical["artifactLocation"]["uri"], c.file);
    EXPECT_EQ(physical["artifactLocation"]["uriBaseId"], "PROJECTROOT");
    // A finding about a whole file must have no region at all, rather than one at some default
    // line.
    if (*c.lineText == '\0') {
      EXPECT_FALSE(physical.contains("region"));
    } else {
      EXPECT_EQ(physical["region"]["startLine"], LineHolding(demo / c.file, c.lineText));
    }
  }
}

TEST(SarifLog, DeadProceduresSayWhyAndTheToolNamesItsRules) {
  AnalysedProject p(VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK");
  ASSERT_TRUE(p.completed);
  const Json log = Json::parse(SarifLog(p.a, platform::kDefaultCodePage));
  EXPECT_EQ(log["version"], "2.1.0");
  const Json& driver = log["runs"][0]["tool"]["driver"];
  EXPECT_EQ(driver["name"], "Vexilo");
  // kProgramVersion carries the program's name in front of the number, while the log keeps the two
  // in separate fields.
  EXPECT_EQ("Vexilo " + driver["version"].get<std::string>(), kProgramVersion);
  // Asserted, not merely expected, because the loop below indexes eight rules and the const
  // operator[] of the JSON library does not check the range.
  ASSERT_EQ(driver["rules"].size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    const Json& rule = driver["rules"][k];
    // The order is fixed as well as the ids: position 0 holds VB3001 and position 7 holds VB3008.
    EXPECT_EQ(rule["id"], "VB300" + std::to_string(k + 1));
    for (const char* text : {"shortDescription", "fullDescription", "help"})
      EXPECT_FALSE(rule[text]["text"].get<std::string>().empty()) << rule["id"] << text;
  }
  // A result names its rule twice, by id and by position in the rules array, and the two must
  // agree.
  for (const Json& result : log["runs"][0]["results"])
    EXPECT_EQ(driver["rules"][result["ruleIndex"].get<int>()]["id"], result["ruleId"]);
  EXPECT_EQ((*ResultNaming(log, "VB3003", "Pad"))["message"]["text"],
            "Procedure Pad is dead: called only by dead procedures: DumpCards.");
  EXPECT_EQ((*ResultNaming(log, "VB3003", "Main"))["message"]["text"],
            "Procedure Main is dead: never called.");
}

TEST(SarifLog, ProjectFindingsPointAtTheProjectFile) {
  AnalysedProject p(VEXILO_FIXTURES_DIR "/reports/problems/PROBLEMS.MAK");
  ASSERT_TRUE(p.completed);
  const Json log = Json::parse(SarifLog(p.a, platform::kDefaultCodePage));
  int projectResults = 0;
  for (const Json& result : log["runs"][0]["results"]) {
    // Only the two findings about the EXE belong to the project as a whole; the others have a
    // source file of their own.
    if (result["ruleId"] != "VB3007" && result["ruleId"] != "VB3008") continue;
    ++projectResults;
    const Json& physical = result["locations"][0]["physicalLocation"];
    EXPECT_EQ(physical["artifactLocation"]["uri"], "PROBLEMS.MAK");
    EXPECT_FALSE(physical.contains("region"));
  }
  // Makes sure that the loop checked something; with no such result it would pass without testing
  // anything.
  EXPECT_GT(projectResults, 0);
}

// The line the hypertext view marks when asked to show a declared name: its first marked
// word in the declarations section, as the editor counts the file's lines.
int MarkedLine(const Analysis& a, const IdentRecord& ident) {
  // The file's first procedure entry stands for its declarations section, so the section can be
  // passed to the query functions like a procedure.
  const int32_t declarations = a.Files[ident.FileIdx].FirstProc;
  query::SegmentTable table;
  std::string error;
  const std::string name(TrimTrailingSpaces(ident.Name()));
  // No marked word, like each failure below, gives 0, which the caller takes to mean that the
  // result must have no region.
  if (!query::BuildSegments(a, declarations, name, &table, &error) || table.segments.empty())
    return 0;
  query::ShownRange range;
  query::ShownTextReader reader;
  if (!query::ShownRangeOf(a, declarations, &range) || !reader.Open(a, range, &error)) return 0;
  std::string_view line;
  // Reads forward to the line of the first marked word, so that linePos() belongs to that line;
  // the text itself is not needed.
  while (reader.lineNo() < table.segments.front().line && reader.Next(&line)) {
  }
  SourceLines lines;
  // The reader counts lines within the shown section, so its line number cannot be compared with
  // the log. The position in the file can be turned into the editor's line number.
  return lines.Read(a, ident.FileIdx, &error) ? lines.LineAt(reader.linePos()) : 0;
}

TEST(SarifLog, DeadNamesAreAtTheLineTheHypertextViewMarks) {
  for (const std::string& mak : ProjectsOfTheRepository()) {
    SCOPED_TRACE(mak);
    AnalysedProject p(mak);
    ASSERT_TRUE(p.completed);
    const Json log = Json::parse(SarifLog(p.a, platform::kDefaultCodePage));
    // Each rule's results are its identifiers in table order.
    std::map<std::string, std::vector<const Json*>> byRule;
    for (const Json& result : log["runs"][0]["results"])
      byRule[result["ruleId"]].push_back(&result);
    // The next unused result of each rule. A rule met for the first time starts at 0, because the
    // map value-initialises a new entry.
    std::map<std::string, std::size_t> next;
    for (int32_t i = 1; i <= p.a.NumIdents; ++i) {
      const IdentRecord& ident = p.a.Idents[i];
      if (ident.IsAlive) continue;
      SCOPED_TRACE(std::string(ident.Name()));
      const std::string rule = ident.IsConst ? "VB3005" : "VB3004";
      // Fails here when the log has fewer results than there are dead names, before the index
      // below could run past the end. That there are not too many is left to the comparison with
      // the report's counts.
      ASSERT_LT(next[rule], byRule[rule].size());
      // The position advances whatever the checks below find, so one wrong line does not shift the
      // pairing of the names that follow.
      const Json& physical = (*byRule[rule][next[rule]++])["locations"][0]["physicalLocation"];
      const int marked = MarkedLine(p.a, ident);
      if (marked == 0) {
        EXPECT_FALSE(physical.contains("region"));
      } else {
        EXPECT_EQ(physical["region"]["startLine"], marked);
      }
    }
  }
}

class SarifPlacesTest : public testing::AnalysisTest {};

// Files in a folder of a name with a blank, and beside the project's folder.
TEST_F(SarifPlacesTest, FilesBelowAndBesideTheProjectFolderAreRelativeEscapedUris) {
  project.Write("APP/MY FORMS/MAIN.BAS", "Sub Dead ()\nEnd Sub\n");
  project.Write("COMMON/UTIL.BAS", "Option Explicit\nSub Unused ()\nEnd Sub\n");
  // The project file lies in APP and names its sources with backslashes, as Windows paths: one in
  // a folder below, the other reached through the parent folder.
  ASSERT_TRUE(AnalyzeFully("MY FORMS\\MAIN.BAS\n..\\COMMON\\UTIL.BAS\n", "APP/APP.MAK"));
  const Json log = Json::parse(SarifLog(a, platform::kDefaultCodePage));
  // The key is the message and not the rule, since Dead and Unused are both reported under VB3003
  // and would overwrite each other.
  std::map<std::string, std::string> uriOfRule;
  for (const Json& result : log["runs"][0]["results"])
    uriOfRule[result["message"]["text"]] =
        result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"];
  // The backslash has become a slash and the blank %20, as a URI requires.
  EXPECT_EQ(uriOfRule["MAIN.BAS has no Option Explicit."], "MY%20FORMS/MAIN.BAS");
  EXPECT_EQ(uriOfRule["Procedure Unused is dead: never called."], "../COMMON/UTIL.BAS");
  // The base is the project file's folder, not the common parent, so ../COMMON resolves to the
  // folder beside APP.
  EXPECT_EQ(log["runs"][0]["originalUriBaseIds"]["PROJECTROOT"]["uri"],
            "file://" + (project.dir() / "APP").string() + "/");
}

}  // namespace
}  // namespace vexilo::exports
