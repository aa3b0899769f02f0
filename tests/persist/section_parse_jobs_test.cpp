// File sections parsed ahead on worker threads come out as parsed in turn; a section that
// does not read whole is left to the caller.
#include "persist/section_parse_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_project.h"

namespace vexilo::persist {
namespace {

// A section's items after its path, as the analysis file writer lays them out.
std::string SectionBody(int k, const std::string& damage = "") {
  const std::string n = std::to_string(k);
  return "#2026-12-25 10:00:00#,-1,\"frm" + n +
         "\",12,0,0,0,-1,2\r\n"
         "\"(declarations of form frm" +
         n +
         ")\",0,0,0,1,0,0,3,0\r\n"
         "\"Helper" +
         n + "\",0,10,2,5,-1,0,7," + (damage == "number" ? "x" : "3") +
         "\r\n"
         "\"Beep\",-1,0,0,9,0,0,1,\"\",\"Declare Sub Beep Lib ''user''\",\"USER.EXE\"\r\n"
         "#END PROCS\r\n"
         "\"Count" +
         n +
         "\",\"\",\"Integer\",0,0\r\n"
         "#END IDENTS\r\n"
         "\"cmdOk\",\"cmdOk\",\"CommandButton\",0,0,1,\"\",0,\"\"\r\n"
         "#END CTRLS\r\n"
         "#START LOCALS\r\n"
         "\"(declarations of form frm" +
         n +
         ")\",0\r\n"
         "\"" +
         (damage == "locals" ? "Other" : "Helper" + n) +
         "\",2,\"i\",\"total\"\r\n"
         "#END LOCALS\r\n"
         "#END FILE\r\n";
}

// What a parsed section holds, as one text to compare.
std::string Described(const ParsedSection& s) {
  std::string text = std::string(s.formName) + " " + std::to_string(s.codeLines) + ":";
  for (const ProcRecord& p : s.records)
    text += " " + p.Name + (p.IsPublic ? "+" : "") + "/" + std::to_string(p.Decisions);
  for (const ParsedSection::Procedure& p : s.procs)
    if (p.isDLL) text += " " + p.name + "@" + std::string(p.libPath);
  for (const std::string& name : s.publicNames) text += " public " + name;
  ForEachIdentifier(s, [&text](const ParsedIdentifier& i) {
    text += " " + std::string(i.name) + ":" + std::string(i.typeName);
  });
  for (const ControlRecord& c : s.controls) text += " " + c.Name + ":" + c.ClassName;
  std::size_t name = 0;
  for (std::size_t k = 0; k < s.localCounts.size(); ++k)
    for (int32_t n = 0; n < s.localCounts[k]; ++n)
      text += " " + std::to_string(k) + "." + s.locals[name++].Name;
  return text;
}

// The parse marks the identifiers whose name, letter case ignored, one before them in the
// section has: the tables keep only the first of a name in a file.
TEST(SectionParseJobsTest, TheParseMarksTheIdentifiersThatRepeatANameBeforeThem) {
  std::string body = SectionBody(1);
  const std::string idents = "\"Count1\",\"\",\"Integer\",0,0\r\n";
  body.replace(body.find(idents), idents.size(),
               idents +
                   "\"Other\",\"\",\"\",0,0\r\n\"COUNT1\",\"\",\"\",0,0\r\n"
                   "\"other  \",\"\",\"\",0,0\r\n");
  ItemReader items(body, ItemReader::Borrow{});
  items.Item();  // the date-time
  ParsedSection parsed;
  ASSERT_TRUE(ParseSection(items, parsed));
  EXPECT_TRUE(parsed.identifiersChecked);
  EXPECT_EQ(parsed.repeatedIdentifiers, (std::vector<uint32_t>{2, 3}));
}

TEST(SectionParseJobsTest, SectionsParsedAheadAreTheOnesParsedInTurn) {
  testing::TempProject project;
  project.Write("MOD0.BAS", "Dim a\n");
  project.Write("MOD1.BAS", "Dim ab\n");
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  std::string text = "header\r\n";
  std::vector<SectionParseJobs::Span> spans;
  for (int k = 0; k < 24; ++k) {
    const std::size_t from = text.size();
    text += SectionBody(k, k == 5 ? "number" : k == 9 ? "locals" : "");
    spans.push_back({from, text.size(), project.Path("MOD" + std::to_string(k % 3) + ".BAS")});
  }
  std::vector<std::string> inTurn;
  for (const SectionParseJobs::Span& span : spans) {
    ItemReader items(std::string_view(text).substr(span.from, span.to - span.from),
                     ItemReader::Borrow{});
    items.Item();
    ParsedSection parsed;
    inTurn.push_back(ParseSection(items, parsed) ? Described(parsed) : "damaged");
  }
  ASSERT_EQ(inTurn[0],
            "frm0 12: (declarations of form frm0)/0 Helper0+/3 Beep@USER.EXE public Helper0 "
            "Count0:Integer cmdOk:CommandButton 1.i 1.total");
  EXPECT_EQ(inTurn[5], "damaged");
  EXPECT_EQ(inTurn[9], "damaged");

  SectionParseJobs jobs;
  jobs.Start(text, spans, 4, files);
  // Taken from the last on, so some are waited for and some left to the caller. The file
  // status is read with the section: MOD2.BAS is missing.
  for (std::size_t k = spans.size(); k-- > 0;) {
    platform::FileStat stat;
    if (jobs.TakeStat(spans[k].from, &stat)) {
      EXPECT_EQ(stat.size, k % 3 == 0 ? 7 : 8) << k;
    }
    EXPECT_FALSE(k % 3 == 2 && jobs.TakeStat(spans[k].from, &stat)) << k;
    const auto parsed = jobs.Take(spans[k].from);
    EXPECT_EQ(parsed ? Described(*parsed) : "damaged", inTurn[k]) << k;
  }
  EXPECT_EQ(jobs.Take(3), nullptr);  // no section starts there

  SectionParseJobs oneThread;
  oneThread.Start(text, spans, 1, files);
  platform::FileStat stat;
  EXPECT_FALSE(oneThread.TakeStat(spans[0].from, &stat));
  EXPECT_EQ(oneThread.Take(spans[0].from), nullptr);
}

TEST(SectionParseJobsTest, ASectionThatReadsPastItsSpanIsLeftToTheCaller) {
  // "#END FILE" missing: the section would run into the next one.
  std::string body = SectionBody(1);
  body.erase(body.find("#END FILE"));
  const std::string text = body + SectionBody(2);
  SectionParseJobs jobs;
  jobs.Start(text, {{0, body.size(), ""}, {body.size(), text.size(), ""}}, 2,
             platform::HostFiles(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}));
  EXPECT_EQ(jobs.Take(0), nullptr);
  EXPECT_NE(jobs.Take(body.size()), nullptr);
}

}  // namespace
}  // namespace vexilo::persist
