// Why a procedure is alive or dead: shortest chains and their tie order, recursion, dead
// callers, Sub Main as the entry point, and the texts.
#include <gtest/gtest.h>

#include "engine/query/verdict_reasons.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class VerdictReasonsTest : public AnalysisTest {
 protected:
  std::string Why(const std::string& name) const {
    return query::ReasonText(a, query::ReasonOf(a, P(name)));
  }
  // Two paths of one length to Target (the first in table order wins), a longer one, a
  // cycle, and procedures reached only through dead ones.
  void AnalyzeTwoPaths() {
    project.Write("MAINFORM.FRM",
                  "VERSION 2.00\nBegin Form frmMain\n   Begin CommandButton cmdGo\n   End\nEnd\n"
                  "Sub Form_Load ()\n    ViaB\n    ViaA\n    Long1\nEnd Sub\n"
                  "Sub cmdGo_Click ()\n    Target\nEnd Sub\n");
    project.Write("PATHS.BAS",
                  "Sub ViaA ()\n    Target\n    Ping\nEnd Sub\n"
                  "Sub ViaB ()\n    Target\nEnd Sub\n"
                  "Sub Long1 ()\n    Long2\nEnd Sub\nSub Long2 ()\n    Deep\nEnd Sub\n"
                  "Sub Target ()\n    Deep\n    Target\nEnd Sub\n"
                  "Sub Ping ()\n    Pong\nEnd Sub\nSub Pong ()\n    Ping\nEnd Sub\n"
                  "Sub Orphan ()\n    OnlyDead\n    Ghost\nEnd Sub\n"
                  "Sub Ghost ()\n    OnlyDead\nEnd Sub\nSub OnlyDead ()\nEnd Sub\n"
                  "Sub Loner ()\n    Loner\nEnd Sub\nSub Deep ()\nEnd Sub\n");
    ASSERT_TRUE(AnalyzeFully("MAINFORM.FRM\nPATHS.BAS\n"));
  }
};

TEST_F(VerdictReasonsTest, ShortestChainsFromTheEntryPointsInTableOrder) {
  AnalyzeTwoPaths();
  // An entry point alone; its own file after the first name.
  EXPECT_EQ(Why("Form_Load"), "Form_Load (MAINFORM.FRM)");
  // Both events reach Target: the one-call chain of the later event is the shortest.
  EXPECT_EQ(Why("Target"), "cmdGo_Click (MAINFORM.FRM) \xE2\x86\x92 Target (PATHS.BAS)");
  // Through ViaA and ViaB at one length: ViaA is first in table order, though called second.
  EXPECT_EQ(Why("Ping"),
            "Form_Load (MAINFORM.FRM) \xE2\x86\x92 ViaA (PATHS.BAS) \xE2\x86\x92 Ping");
  EXPECT_EQ(Why("Pong"),
            "Form_Load (MAINFORM.FRM) \xE2\x86\x92 ViaA (PATHS.BAS) \xE2\x86\x92 "
            "Ping \xE2\x86\x92 Pong");
  // Through Target (two calls) rather than Long1 and Long2 (three).
  const query::VerdictReason& deep = query::ReasonOf(a, P("Deep"));
  EXPECT_TRUE(deep.alive);
  EXPECT_EQ(deep.chain, (std::vector<int32_t>{P("cmdGo_Click"), P("Target"), P("Deep")}));
  EXPECT_TRUE(deep.deadCallers.empty());
}

TEST_F(VerdictReasonsTest, DeadProceduresNameTheirDeadCallers) {
  AnalyzeTwoPaths();
  EXPECT_EQ(Why("Orphan"), "never called");
  EXPECT_EQ(Why("OnlyDead"), "called only by dead procedures: Orphan, Ghost");
  // A call of itself is no recorded call and keeps nothing alive.
  EXPECT_EQ(Why("Loner"), "never called");
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const query::VerdictReason& reason = query::ReasonOf(a, p);
    EXPECT_EQ(reason.alive, a.Procs[p].IsAlive) << a.Procs[p].Name;
    EXPECT_EQ(reason.alive, !reason.chain.empty()) << a.Procs[p].Name;
    if (reason.alive) {
      EXPECT_EQ(reason.chain.back(), p);
    }
  }
  // No procedure there: dead and never called, not a failure.
  for (const int32_t bad : {0, -3, a.NumProcs + 1}) {
    EXPECT_FALSE(query::ReasonOf(a, bad).alive);
    EXPECT_EQ(query::ReasonText(a, query::ReasonOf(a, bad)), "never called");
  }
}

TEST_F(VerdictReasonsTest, SubMainStartsTheChainsOfAProjectThatStartsWithIt) {
  project.Write("START.BAS",
                "Sub Main ()\n    LoadCards\nEnd Sub\n"
                "Sub LoadCards ()\n    ReadCard\nEnd Sub\n");
  project.Write("FILEIO.BAS", "Sub ReadCard ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("START.BAS\nFILEIO.BAS\n"));
  EXPECT_EQ(Why("ReadCard"),
            "Main (START.BAS) \xE2\x86\x92 LoadCards \xE2\x86\x92 ReadCard (FILEIO.BAS)");
  // Listed after a form, the same Main is called by nothing.
  project.Write("MAINFORM.FRM", "VERSION 2.00\nBegin Form frmMain\nEnd\n");
  ASSERT_TRUE(AnalyzeFully("MAINFORM.FRM\nSTART.BAS\nFILEIO.BAS\n"));
  EXPECT_EQ(Why("Main"), "never called");
  EXPECT_EQ(Why("ReadCard"), "called only by dead procedures: LoadCards");
}

TEST_F(VerdictReasonsTest, PiecesJoinToTheTextAndCarryTheNamedProcedures) {
  AnalyzeTwoPaths();
  for (const char* name : {"Pong", "OnlyDead", "Orphan"}) {
    const query::VerdictReason& reason = query::ReasonOf(a, P(name));
    std::string joined;
    std::vector<int32_t> named;
    for (const query::ReasonPiece& piece : query::ReasonPieces(a, reason)) {
      joined += piece.text;
      if (piece.kind == query::ReasonPiece::Kind::Name) named.push_back(piece.procIdx);
    }
    EXPECT_EQ(joined, query::ReasonText(a, reason));
    EXPECT_EQ(named, reason.alive ? reason.chain : reason.deadCallers) << name;
  }
}

}  // namespace
}  // namespace vexilo::testing
