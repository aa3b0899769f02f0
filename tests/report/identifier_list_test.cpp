// The identifier list on the demo project: the filter test of each pair, the two orders, the
// rows, and the report's heading, italic choices, declaration lines and bold count.
#include "report/identifier_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "support/recording_host.h"

namespace vexilo::report {
namespace {

// Lines as the report asks for them: "/" before an italic line, "*" before a bold one, a
// heading as "= title | subtitle", the two parts of a line joined by " | ".
class MarkupWriter : public ReportWriter {
 public:
  void BeginReport() override { lines.push_back("[begin]"); }
  // The mark depends on the italic state at the moment the line arrives, so a report that leaves
  // italic on too long shows "/" on the lines that follow.
  void OutLine(std::string_view line) override {
    lines.push_back((italic_ ? "/" : "") + std::string(line));
  }
  // Goes through OutLine, so a two-part line gets the italic mark as well; headings and bold lines
  // are stored directly and do not carry it.
  void OutLine2(std::string_view left, std::string_view right) override {
    OutLine(std::string(left) + " | " + std::string(right));
  }
  void OutHeading(std::string_view title, std::string_view subtitle) override {
    lines.push_back("= " + std::string(title) + " | " + std::string(subtitle));
  }
  void OutBoldLine(std::string_view line) override { lines.push_back("*" + std::string(line)); }
  // Bold shows only through OutBoldLine. A bare bold switch, a font change or a page break leaves
  // no trace in lines, so the comparisons below do not depend on them.
  void SetBold(bool) override {}
  void SetItalic(bool on) override { italic_ = on; }
  void SetFont(int) override {}
  void OutPageBreak() override {}
  void EndReport() override { lines.push_back("[end]"); }
  bool IsRTFOutput() const override { return false; }

  std::vector<std::string> lines;

 private:
  bool italic_ = false;
};

class IdentifierListTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so host and files have to stay
  // above a, whose constructor takes both.
  IdentifierListTest() : files(platform::HostEnvironment{"/nonexistent", ""}), a(host, files) {}

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a project
    // that did not open.
    ASSERT_EQ(OpenProject(a, VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK", nullptr), OpenResult::Completed);
  }

  // Keeps the order of the indexes it is given, so the names can be checked for the list's own
  // sorting.
  std::vector<std::string> Names(const std::vector<int32_t>& listed) const {
    std::vector<std::string> names;
    for (const int32_t i : listed) names.push_back(a.Idents[i].Name().str());
    return names;
  }

  testing::RecordingHost host;
  platform::HostFiles files;
  Analysis a;
};

// The six filter flags form three pairs: variables and constants, global and module-level, live
// and dead. A pair with both flags on excludes nothing, and the pairs combine: {false, true,
// false, true, false, true} keeps only constants that are both module-level and dead.
TEST_F(IdentifierListTest, EachPairFiltersOnItsOwnFlag) {
  struct Case {
    const char* name;
    IdentFilter filter;
    bool (*wanted)(const IdentRecord&);
  };
  const Case cases[] = {
      {"variables only",
       {true, false, true, true, true, true},
       [](const IdentRecord& r) { return !r.IsConst; }},
      {"constants only",
       {false, true, true, true, true, true},
       [](const IdentRecord& r) { return r.IsConst; }},
      {"global only",
       {true, true, true, false, true, true},
       [](const IdentRecord& r) { return r.IsGlobal; }},
      {"module-level only",
       {true, true, false, true, true, true},
       [](const IdentRecord& r) { return !r.IsGlobal; }},
      {"live only",
       {true, true, true, true, true, false},
       [](const IdentRecord& r) { return r.IsAlive; }},
      {"dead only",
       {true, true, true, true, false, true},
       [](const IdentRecord& r) { return !r.IsAlive; }},
      {"dead module-level constants",
       {false, true, false, true, false, true},
       [](const IdentRecord& r) { return r.IsConst && !r.IsGlobal && !r.IsAlive; }},
      {"everything", {}, [](const IdentRecord&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int32_t> listed = ListedIdents(a, {c.filter, IdentOrder::ByFile});
    std::vector<int32_t> expected;
    // The table counts from 1. Expected indexes are collected in rising order and compared as a
    // sequence, so the check covers the ByFile order as well as the filter.
    for (int32_t i = 1; i <= a.NumIdents; ++i)
      if (c.wanted(a.Idents[i])) expected.push_back(i);
    // Without this, a filter that matches nothing in the demo project would pass by comparing two
    // empty lists.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(listed, expected);
  }
}

TEST_F(IdentifierListTest, ByNameGoesByCharacterCodeAndKeepsEqualNamesTogether) {
  const std::vector<int32_t> listed = ListedIdents(a, {});
  // Default options filter nothing out, so a shorter list means lost identifiers, which the
  // sorting check alone would not notice.
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(a.NumIdents));
  const std::vector<std::string> names = Names(listed);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Upper case before lower case; the two Dirty of two files side by side, in table order.
  const auto dirty = std::find(names.begin(), names.end(), "Dirty");
  ASSERT_NE(dirty, names.end());
  const std::size_t at = static_cast<std::size_t>(dirty - names.begin());
  // In a sorted list the search stops at the first of several equal names, so the second one has
  // to be its direct neighbour.
  ASSERT_EQ(names[at + 1], "Dirty");
  EXPECT_LT(a.Idents[listed[at]].FileIdx, a.Idents[listed[at + 1]].FileIdx);
  EXPECT_EQ(names.back(), "gDebugMode");
}

TEST_F(IdentifierListTest, ByFileFollowsTheProjectsFileOrder) {
  const std::vector<int32_t> listed = ListedIdents(a, {IdentFilter{}, IdentOrder::ByFile});
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(a.NumIdents));
  for (std::size_t k = 1; k < listed.size(); ++k) {
    const IdentRecord& before = a.Idents[listed[k - 1]];
    const IdentRecord& after = a.Idents[listed[k]];
    // The pair of file index and table index must rise strictly, which also rules out duplicates.
    // Together with the size check above, this means each identifier is listed exactly once.
    EXPECT_TRUE(before.FileIdx < after.FileIdx ||
                (before.FileIdx == after.FileIdx && listed[k - 1] < listed[k]))
        << k;
  }
}

TEST_F(IdentifierListTest, RowsHoldTheStoredTextsInTheirColumns) {
  // Looks up by name and file together, because one name can be declared in several files, as
  // Dirty is. A missing identifier gives "(none)", which cannot be confused with the empty row
  // expected for index 0.
  auto row = [this](const std::string& name, const std::string& file) {
    for (int32_t i = 1; i <= a.NumIdents; ++i)
      if (a.Idents[i].Name() == name && query::FileNameOf(a, a.Idents[i].FileIdx) == file)
        return IdentRow(a, i);
    return std::string("(none)");
  };
  // The TAB-separated columns are name with bounds, declaration words, type or value, and file. A
  // column without text stays empty but keeps its TAB, and the stored blanks, as in "Global Const
  // ", are not trimmed here.
  EXPECT_EQ(row("LayoutGrid", "ADDRBOOK.BAS"),
            "LayoutGrid(1 To 10, 1 To 5)\t\tInteger\tADDRBOOK.BAS");
  EXPECT_EQ(row("APP_NAME", "GLOBAL.BAS"),
            "APP_NAME\tGlobal Const \t \"Demo Address Book\"\tGLOBAL.BAS");
  EXPECT_EQ(row("WM_USER", "CARDFORM.FRM"), "WM_USER\tConst \t &H400\tCARDFORM.FRM");
  EXPECT_EQ(row("CardCount", "GLOBAL.BAS"), "CardCount\tGlobal \tInteger\tGLOBAL.BAS");
  // Index 0 lies before the first identifier and gives an empty row.
  EXPECT_EQ(IdentRow(a, 0), "");
}

TEST_F(IdentifierListTest, ReportNamesTheChoicesAndCountsItsLines) {
  MarkupWriter out;
  IdentListOptions options;
  options.filter = {false, true, false, true, false, true};
  options.order = IdentOrder::ByFile;
  ASSERT_TRUE(IdentifierListReport(out, a, options).ok);
  // CARDFORM.FRM comes before ADDRBOOK.BAS because sorting by file means the project's file order,
  // not the alphabet.
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "[begin]",
                           "= PROJECT: DEMO.MAK | Constants",
                           "/Module-level definitions only",
                           "/Dead definitions only",
                           "/Sorted by file",
                           "",
                           "Const WM_USER = &H400 | CARDFORM.FRM",
                           "Const SWP_NOACTIVATE = &H10 | ADDRBOOK.BAS",
                           "",
                           "*2 listed",
                           "[end]",
                       }));
}

TEST_F(IdentifierListTest, ReportTitlesAndDescriptionsFollowTheFilter) {
  struct Case {
    IdentListOptions options;
    std::vector<std::string> head;
  };
  const Case cases[] = {
      {{},
       {"= PROJECT: DEMO.MAK | Variables and constants", "/Global and module-level definitions",
        "/Live and dead definitions", "/Sorted by name"}},
      {{{true, false, true, false, true, false}, IdentOrder::ByName},
       {"= PROJECT: DEMO.MAK | Variables", "/Global definitions only", "/Live definitions only",
        "/Sorted by name"}},
  };
  for (const Case& c : cases) {
    MarkupWriter out;
    IdentifierListReport(out, a, c.options);
    const std::vector<int32_t> listed = ListedIdents(a, c.options);
    // Nine lines surround the list: [begin], the heading, three italic lines and a blank before
    // it, then a blank, the count and [end]. Two listed identifiers would therefore give 11 lines,
    // with the first one at position 6.
    ASSERT_EQ(out.lines.size(), listed.size() + 9);
    EXPECT_EQ(std::vector<std::string>(out.lines.begin() + 1, out.lines.begin() + 5), c.head);
    EXPECT_EQ(out.lines[out.lines.size() - 2], "*" + ListCountText(listed.size()));
    // Declaration texts are trimmed: no blank after " = ".
    for (std::size_t k = 6; k < 6 + listed.size(); ++k)
      EXPECT_EQ(out.lines[k].find("=  "), std::string::npos) << out.lines[k];
  }
}

}  // namespace
}  // namespace vexilo::report
