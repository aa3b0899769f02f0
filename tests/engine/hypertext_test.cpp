// The hypertext of a procedure without a window: its text read from the file, the links of
// each kind and the words left plain, the marked name of a declarations section, the hit
// test and the pieces a view draws, where a link leads, and the Back ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "engine/analysis_driver.h"
#include "engine/query/hypertext_follow.h"
#include "engine/query/hypertext_segments.h"
#include "engine/query/hypertext_text.h"
#include "engine/query/tables.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

using query::LinkKind;
using query::LinkSegment;

constexpr const char* kFixture = VEXILO_FIXTURES_DIR "/hypertext/HYPER.MAK";
constexpr const char* kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";

class HypertextTest : public AnalysisTest {
 protected:
  void Open(const char* project) {
    ASSERT_EQ(OpenProject(a, project, nullptr), OpenResult::Completed);
  }

  query::SegmentTable Build(const std::string& proc, std::string_view marked = {}) {
    return BuildOf(P(proc), marked);
  }
  query::SegmentTable BuildOf(int32_t procIdx, std::string_view marked = {}) {
    query::SegmentTable table;
    std::string error;
    EXPECT_TRUE(query::BuildSegments(a, procIdx, marked, &table, &error)) << error;
    return table;
  }

  std::vector<std::string> Lines(int32_t procIdx) {
    std::vector<std::string> lines;
    query::ShownRange range;
    if (!query::ShownRangeOf(a, procIdx, &range)) return lines;
    query::ShownTextReader reader;
    std::string error;
    EXPECT_TRUE(reader.Open(a, range, &error)) << error;
    std::string_view line;
    while (reader.Next(&line)) lines.emplace_back(line);
    return lines;
  }

  // Text, line, column, kind and the target's name of each segment.
  using Row = std::tuple<std::string, int32_t, int32_t, LinkKind, std::string>;
  std::vector<Row> Rows(const query::SegmentTable& table) const {
    std::vector<Row> rows;
    for (const LinkSegment& s : table.segments) {
      std::string target;
      if (query::IsProcKind(s.kind)) target = a.Procs[s.target].Name;
      if (s.kind == LinkKind::GlobalIdent || s.kind == LinkKind::ModuleIdent)
        target = a.Idents[s.target].Name().str();
      rows.emplace_back(s.text, s.line, s.column, s.kind, target);
      EXPECT_EQ(s.length, static_cast<int32_t>(s.text.size()));
      EXPECT_EQ(s.colour, query::LinkColour(s.kind));
      EXPECT_EQ(s.underline, s.kind != LinkKind::Marked);
    }
    return rows;
  }

  const LinkSegment& Segment(const query::SegmentTable& table, const std::string& text) {
    for (const LinkSegment& s : table.segments)
      if (s.text == text) return s;
    ADD_FAILURE() << "no segment " << text;
    return table.segments.front();
  }
};

// Every kind of name in one procedure: module-level variable and constant, procedures of
// the same file, a public procedure elsewhere, a global constant and a DLL procedure. The
// local Counter shadows the global and stays plain, so does a private procedure of another
// module that phase 2 could not resolve.
TEST_F(HypertextTest, EachKindOfNameGetsItsSegmentAndLocalsStayPlain) {
  Open(kFixture);
  const query::SegmentTable table = Build("UseAll");
  EXPECT_EQ(table.lineCount, 11);  // header to End Sub and the blank line before Helper
  EXPECT_EQ(Rows(table),
            (std::vector<Row>{{"Total", 4, 5, LinkKind::ModuleIdent, "Total"},
                              {"Total", 4, 13, LinkKind::ModuleIdent, "Total"},
                              {"LIMIT", 4, 21, LinkKind::ModuleIdent, "LIMIT"},
                              {"Helper", 5, 5, LinkKind::OwnProc, "Helper"},
                              {"ShowReport", 6, 5, LinkKind::PublicProc, "ShowReport"},
                              {"TITLE", 6, 16, LinkKind::GlobalIdent, "TITLE"},
                              {"GetTickCount", 7, 9, LinkKind::DllProc, "GetTickCount"},
                              {"Bump", 9, 5, LinkKind::OwnProc, "Bump"}}));
  EXPECT_EQ(Rows(Build("Bump")),
            (std::vector<Row>{{"Counter", 2, 5, LinkKind::GlobalIdent, "Counter"},
                              {"Counter", 2, 15, LinkKind::GlobalIdent, "Counter"}}));
  // A form's procedures are private; public ones of a module are found from the form.
  EXPECT_EQ(Rows(Build("cmdGo_Click")),
            (std::vector<Row>{{"Shown", 2, 5, LinkKind::ModuleIdent, "Shown"},
                              {"Fact", 2, 13, LinkKind::PublicProc, "Fact"},
                              {"UseAll", 3, 5, LinkKind::PublicProc, "UseAll"},
                              {"Shown", 3, 12, LinkKind::ModuleIdent, "Shown"},
                              {"Refresh", 4, 5, LinkKind::OwnProc, "Refresh"}}));
}

TEST_F(HypertextTest, ARecursiveProcedureDoesNotLinkItsOwnName) {
  Open(kFixture);
  EXPECT_TRUE(Build("Fact").segments.empty());
  EXPECT_EQ(Lines(P("Fact"))[1], "    If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)");
}

// A TAB is 8 columns wherever it stands; words in a comment are not links.
TEST_F(HypertextTest, TabsWidenToEightColumnsAndCommentsStayPlain) {
  Open(kFixture);
  EXPECT_EQ(query::ExpandTabs("a\tb\t"), "a        b        ");
  EXPECT_EQ(Lines(P("Helper"))[1], "        Total = 0        ' a TAB before and after");
  EXPECT_EQ(Rows(Build("Helper")),
            (std::vector<Row>{{"Total", 2, 9, LinkKind::ModuleIdent, "Total"}}));
}

// In a declarations section only the name asked for is marked, each time it stands there,
// whatever its letter case; nothing else is a segment. A form's section starts after its
// description.
TEST_F(HypertextTest, ADeclarationsSectionMarksOnlyTheNameAskedFor) {
  Open(kFixture);
  const int32_t globals = a.Files[1].FirstProc;
  EXPECT_TRUE(BuildOf(globals).segments.empty());
  EXPECT_EQ(Rows(BuildOf(globals, "gettickcount")),
            (std::vector<Row>{{"GetTickCount", 5, 18, LinkKind::Marked, ""}}));
  EXPECT_EQ(BuildOf(globals, "GetTickCount").segments[0].target, -1);
  EXPECT_EQ(Rows(BuildOf(a.Files[2].FirstProc, "Total")),
            (std::vector<Row>{{"Total", 3, 5, LinkKind::Marked, ""}}));
  const std::vector<std::string> form = Lines(a.Files[4].FirstProc);
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form[0], "Option Explicit");
}

TEST_F(HypertextTest, TheHitTestFindsLinksButNeverAMarkedName) {
  Open(kFixture);
  const query::SegmentTable table = Build("UseAll");
  struct Case {
    int32_t line, column;
    const char* text;  // null: no hit
  };
  for (const Case& c : std::vector<Case>{{4, 5, "Total"},
                                         {4, 9, "Total"},
                                         {4, 10, nullptr},
                                         {4, 4, nullptr},
                                         {4, 25, "LIMIT"},
                                         {4, 26, nullptr},
                                         {7, 20, "GetTickCount"},
                                         {3, 5, nullptr},
                                         {12, 1, nullptr}}) {
    const int32_t hit = query::HitTest(table.segments, c.line, c.column);
    if (c.text == nullptr) {
      EXPECT_EQ(hit, -1) << c.line << ":" << c.column;
    } else {
      ASSERT_GE(hit, 0) << c.line << ":" << c.column;
      EXPECT_EQ(table.segments[hit].text, c.text);
      EXPECT_EQ(table.segments[hit].line, c.line);
    }
  }
  const query::SegmentTable marked = BuildOf(a.Files[1].FirstProc, "Counter");
  ASSERT_EQ(marked.segments.size(), 1u);
  EXPECT_EQ(query::HitTest(marked.segments, 3, 8), -1);
}

// A drawn line is its plain text and its segments at their columns, nothing lost.
TEST_F(HypertextTest, ALineIsCutIntoPlainTextAndSegments) {
  Open(kFixture);
  const query::SegmentTable table = Build("UseAll");
  const std::string line = Lines(P("UseAll"))[3];
  std::string joined, pieces;
  for (const query::TextRun& run : query::RunsOfLine(line, table.segments, 4)) {
    EXPECT_EQ(run.column, static_cast<int32_t>(joined.size()) + 1);
    joined += run.text;
    pieces += "[" + std::string(run.text) + (run.segment >= 0 ? "*" : "") + "]";
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(pieces, "[    ][Total*][ = ][Total*][ + ][LIMIT*]");
  // A segment the line no longer holds (the file changed) is drawn plain.
  EXPECT_EQ(query::RunsOfLine("    Other = 1", table.segments, 4).size(), 1u);
}

// A procedure leads to itself; a variable, a constant or a DLL procedure to the
// declarations section that declares it, the name marked.
TEST_F(HypertextTest, FollowingALinkLeadsToTheProcedureOrTheDeclaration) {
  Open(kFixture);
  const query::SegmentTable table = Build("UseAll");
  const auto target = [&](const char* word) {
    const query::ShowTarget t = query::FollowLink(a, Segment(table, word));
    return std::make_tuple(t.fileIdx, t.procIdx, t.marked);
  };
  EXPECT_EQ(target("ShowReport"), std::make_tuple(3, P("ShowReport"), std::string()));
  EXPECT_EQ(target("Helper"), std::make_tuple(2, P("Helper"), std::string()));
  EXPECT_EQ(target("TITLE"), std::make_tuple(1, a.Files[1].FirstProc, std::string("TITLE")));
  EXPECT_EQ(target("Total"), std::make_tuple(2, a.Files[2].FirstProc, std::string("Total")));
  EXPECT_EQ(target("GetTickCount"),
            std::make_tuple(1, a.Files[1].FirstProc, std::string("GetTickCount")));
  const query::ShowTarget dll = query::TargetOfProc(a, P("GetTickCount"));
  EXPECT_EQ(dll.fileIdx, 1);
  EXPECT_EQ(query::TargetOfProc(a, 0).fileIdx, 0);
  LinkSegment marked;
  EXPECT_EQ(query::FollowLink(a, marked).fileIdx, 0);
}

// The viewer links exactly the calls and identifier uses that phase 2 recorded, procedure by
// procedure, over the whole demo project.
TEST_F(HypertextTest, TheLinksOfEveryDemoProcedureAreWhatPhaseTwoRecorded) {
  Open(kDemo);
  int checked = 0;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsDLL || proc.IsDeclarations) continue;
    std::set<int32_t> linked, recorded;
    for (const LinkSegment& s : BuildOf(p).segments) {
      if (query::IsProcKind(s.kind)) {
        linked.insert(s.target);
      } else {
        const IdentRecord& ident = a.Idents[s.target];
        bool referenced = false;
        for (int k = 1; k <= ident.RefFiles.Count(); ++k)
          referenced = referenced || ident.RefFiles.Item(k) == proc.FileIdx;
        EXPECT_TRUE(referenced) << proc.Name << " " << ident.Name().str();
      }
    }
    for (int k = 1; k <= proc.Calls.Count(); ++k) recorded.insert(proc.Calls.Item(k));
    EXPECT_EQ(linked, recorded) << proc.Name;
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

// A module-level variable named like a public procedure of another module: phase 2 counts
// a use of the variable and no call, and the link is the variable's.
TEST_F(HypertextTest, ANameOfTwoMeaningsLinksTheOnePhaseTwoRecorded) {
  project.Write("ONE.BAS", "Dim Report As Integer\nSub Use ()\n    Report = 1\nEnd Sub\n");
  project.Write("TWO.BAS", "Sub Report ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("ONE.BAS\nTWO.BAS\n"));
  EXPECT_EQ(a.Procs[P("Use")].Calls.Count(), 0);
  EXPECT_EQ(Rows(Build("Use")),
            (std::vector<Row>{{"Report", 2, 5, LinkKind::ModuleIdent, "Report"}}));
}

TEST_F(HypertextTest, AFileThatCannotBeReadGivesTheSystemsErrorText) {
  AnalyzeSource("GONE.BAS", "Sub Gone ()\n    Gone\nEnd Sub\n");
  std::filesystem::remove(project.Path("GONE.BAS"));
  query::SegmentTable table;
  std::string error;
  EXPECT_FALSE(query::BuildSegments(a, P("Gone"), "", &table, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(table.lineCount, 0);
}

TEST_F(HypertextTest, ThePositionOfALineIsFoundInItsProcedure) {
  Open(kFixture);
  query::ShownRange range;
  ASSERT_TRUE(query::ShownRangeOf(a, P("Helper"), &range));
  EXPECT_EQ(query::ShownLineAt(a, range, range.start), 1);
  EXPECT_EQ(query::ShownLineAt(a, range, range.start + 14), 1);  // the LF of "Sub Helper ()"
  EXPECT_EQ(query::ShownLineAt(a, range, range.start + 15), 2);
  EXPECT_EQ(query::ShownLineAt(a, range, range.start - 1), 0);
  EXPECT_EQ(query::ShownLineAt(a, range, range.end), 0);
  EXPECT_FALSE(query::ShownRangeOf(a, P("GetTickCount"), &range));
}

// Fifty-one Shows, then Back returns through at most 49 of them; a procedure shown again
// at once is not stored twice; a new project starts the ring over.
TEST(BackRingTest, BackReturnsThroughAtMostFortyNinePlaces) {
  query::BackRing ring;
  EXPECT_EQ(ring.Back(), 0);
  for (int32_t p = 1; p <= 51; ++p) {
    ring.Push(p);
    ring.Push(p);
  }
  std::vector<int32_t> back;
  for (int32_t p = ring.Back(); p != 0; p = ring.Back()) {
    back.push_back(p);
    ring.Push(p);  // Show after Back stores nothing
  }
  ASSERT_EQ(back.size(), 49u);
  EXPECT_EQ(back.front(), 50);
  EXPECT_EQ(back.back(), 2);

  ring.Restart();
  EXPECT_EQ(ring.Back(), 0);
  ring.Push(7);
  ring.Push(8);
  EXPECT_EQ(ring.Back(), 7);
  EXPECT_EQ(ring.Back(), 0);
}

}  // namespace
}  // namespace vexilo::testing
