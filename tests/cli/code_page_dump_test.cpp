// dump --code-page: the texts of the tables decoded from the sources' code page, the bytes
// the analysis works on unchanged whatever the page.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using Json = nlohmann::json;

// Dumps projects whose names and titles are not ASCII and checks how --code-page decodes them.
// Dump runs the command and parses its JSON, and Names reduces one table to a list that can be
// compared at once. The same project is also dumped under two pages, to show that the option
// touches the texts and leaves the remaining results alone.
const std::string kJapan = VEXILO_FIXTURES_DIR "/shift_jis/JAPAN.MAK";

Json Dump(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  std::vector<std::string> all{"dump"};
  all.insert(all.end(), args.begin(), args.end());
  const int status = RunCli(all, Console{out, err});
  EXPECT_EQ(status, kExitOk) << err.str();
  // With exceptions turned off, output that is no JSON gives a discarded value. The is_object
  // check in the first test stops there before looking up keys.
  return Json::parse(out.str(), nullptr, false);
}

std::vector<std::string> Names(const Json& table) {
  std::vector<std::string> names;
  for (const Json& record : table)
    names.push_back((record.is_string() ? record : record["Name"]).get<std::string>());
  return names;
}

TEST(CodePageDumpTest, ShiftJisNamesAndTextsAreJapanese) {
  const Json dump = Dump({"--code-page", "932", kJapan});
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["Project"]["Title"], "売上計算");
  EXPECT_EQ(Names(dump["Procs"]),
            (std::vector<std::string>{"(declarations of form frmMain)", "cmd計算_Click",
                                      "(declarations)", "合計額", "初期化"}));
  EXPECT_EQ(Names(dump["Idents"]), (std::vector<std::string>{"消費税率", "会社名"}));
  EXPECT_EQ(Names(dump["Controls"]), (std::vector<std::string>{"frmMain", "cmd計算"}));
  EXPECT_EQ(Names(dump["LocalNames"]), std::vector<std::string>{"件数"});
  // The click procedure calls both procedures of the module: the analysis saw the names.
  EXPECT_EQ(dump["Procs"][1]["Calls"], Json::array({5, 4}));
}

TEST(CodePageDumpTest, ThePageChangesOnlyTheTexts) {
  Json western = Dump({kJapan});
  Json japanese = Dump({"--code-page", "932", kJapan});
  // Leaving the option out must give the same dump as naming page 1252, which makes it the
  // default.
  EXPECT_EQ(Dump({"--code-page", "1252", kJapan}), western);
  // Read as Windows-1252 the same bytes are other letters.
  EXPECT_EQ(western["Project"]["Title"], "\u201D\u201E\u008F\u00E3\u0152v\u017DZ");
  // The entries that carry decoded text are removed from both dumps. What is left, such as the
  // calls and the file records, must be equal.
  for (Json* dump : {&western, &japanese}) {
    for (Json& proc : (*dump)["Procs"]) proc.erase("Name");
    for (Json& ident : (*dump)["Idents"]) ident.erase("Name");
    for (Json& control : (*dump)["Controls"]) control.erase("Name"), control.erase("FullName");
    for (const char* table : {"LocalNames", "PublicProcs", "Project"}) dump->erase(table);
  }
  EXPECT_EQ(western, japanese);
}

TEST(CodePageDumpTest, ASingleBytePage) {
  testing::TempProject project;
  // In Windows-1251 each byte is one letter: 0xCF is П, and the six bytes of the title give the
  // six letters of Проект.
  project.Write("RU.MAK", "MODULE.BAS\nTitle=\"\xCF\xF0\xEE\xE5\xEA\xF2\"\n");
  project.Write("MODULE.BAS", "Sub \xD0\xE0\xF1\xF7\xB8\xF2 ()\nEnd Sub\n");
  const Json dump = Dump({"--code-page", "1251", project.Path("RU.MAK")});
  EXPECT_EQ(dump["Project"]["Title"], "Проект");
  EXPECT_EQ(dump["Procs"][1]["Name"], "Расчёт");
}

}  // namespace
}  // namespace vexilo::cli
