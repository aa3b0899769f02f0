// Call tree reports: the tree of phase 1 (the complete analyses are console program cases),
// the refusals with their messages, and walks through call chains far deeper than the
// machine stack would allow.
#include "report/call_tree_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/query/tree_walk.h"
#include "report/golden_report.h"

namespace vexilo::testing {
namespace {

using report::ReportResult;

enum class TreeKind { AllProcs, File, Proc };

// Runs one of the three tree reports; selected names the file or procedure ("" for none).
ReportResult RunTree(report::ReportWriter& out, const AnalysedCase& c, TreeKind kind,
                     const std::string& selected) {
  switch (kind) {
    case TreeKind::AllProcs:
      report::AllProcsTreeReport(out, c.a);
      return {};
    case TreeKind::File:
      return report::FileProcsTreeReport(out, c.a,
                                         selected.empty() ? 0 : query::FileNamed(c.a, selected));
    case TreeKind::Proc:
      return report::ProcTreeReport(out, c.a,
                                    selected.empty() ? 0 : query::ProcNamed(c.a, selected));
  }
  return {};
}

struct GoldenTree {
  ReportCase project;
  CaseDepth depth;
  TreeKind kind;
  const char* selected;
  const char* expected;
};

class CallTreeGoldenTest : public ::testing::TestWithParam<GoldenTree> {};

TEST_P(CallTreeGoldenTest, MatchesExpectedReport) {
  const GoldenTree& g = GetParam();
  AnalysedCase c(g.project, g.depth);
  ReportText out(c.host, c.files);
  const ReportResult result = RunTree(out, c, g.kind, g.selected);
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(out.text(), ExpectedReport(g.project, g.expected));
}

// trees: cmdGo_Click and Form_Load (MAIN.FRM) call into TREEMOD.BAS, where Walk and Visit
// call each other; before phase 2 there are no calls yet: every procedure is a leaf.
INSTANTIATE_TEST_SUITE_P(Trees, CallTreeGoldenTest,
                         ::testing::Values(GoldenTree{kTreesCase, CaseDepth::PhaseOne,
                                                      TreeKind::AllProcs, "",
                                                      "phase_one_all_procs_tree"}));

struct Refusal {
  ReportCase project;
  CaseDepth depth;
  TreeKind kind;
  const char* selected;
  const char* message;  // "" for the beep
  MessageIcon icon;
};

class CallTreeRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(CallTreeRefusalTest, WritesNothingAndGivesTheMessage) {
  const Refusal& r = GetParam();
  AnalysedCase c(r.project, r.depth);
  ReportText out(c.host, c.files);
  const ReportResult result = RunTree(out, c, r.kind, r.selected);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, r.message);
  EXPECT_EQ(result.icon, r.icon);
  EXPECT_EQ(out.text(), "");
}

constexpr const char* kNotEnded = "The analysis has not ended yet... Please be patient!";

INSTANTIATE_TEST_SUITE_P(
    Messages, CallTreeRefusalTest,
    ::testing::Values(
        Refusal{kTreesCase, CaseDepth::PhaseOne, TreeKind::Proc, "Visit", kNotEnded,
                MessageIcon::Information},
        Refusal{kTreesCase, CaseDepth::PhaseOne, TreeKind::File, "TREEMOD.BAS", kNotEnded,
                MessageIcon::Information},
        Refusal{kBinaryFormsCase, CaseDepth::Complete, TreeKind::File, "BINFORM.FRM",
                "File BINFORM.FRM was not saved in text format.", MessageIcon::Exclamation},
        Refusal{kBinaryFormsCase, CaseDepth::Complete, TreeKind::File, "BINMOD.BAS",
                "File BINMOD.BAS was not saved in text format.", MessageIcon::Exclamation},
        Refusal{kBinaryFormsCase, CaseDepth::Complete, TreeKind::File, "GRID.VBX",
                "File GRID.VBX is not a basic file.", MessageIcon::Exclamation},
        // Nothing selected: the command only beeps, whatever the phase.
        Refusal{kTreesCase, CaseDepth::PhaseOne, TreeKind::Proc, "", "", MessageIcon::None},
        Refusal{kTreesCase, CaseDepth::Complete, TreeKind::File, "", "", MessageIcon::None}));

// A module of n procedures where each calls the next; with closeLoop the last calls the
// first.
class CallChainTest : public ::testing::Test {
 protected:
  CallChainTest() : files(platform::HostEnvironment{"/nonexistent", ""}), a(host, files) {}

  void BuildChain(int32_t n, bool closeLoop) {
    a.ProjectPath = "/P/CHAIN.MAK";
    a.AddFile("/P/CHAIN.BAS");
    a.Files[1].IsBasic = true;
    a.Files[1].FirstProc = 1;
    for (int32_t p = 1; p <= n; ++p) {
      ProcRecord& proc = a.AddProc();
      proc.Name = "P" + std::to_string(p);
      proc.FileIdx = 1;
    }
    for (int32_t p = 1; p < n; ++p) a.AddCall(p, p + 1);
    if (closeLoop) a.AddCall(n, 1);
    a.AnalysisPhase = 2;
  }

  RecordingHost host;
  platform::HostFiles files;
  Analysis a;
};

TEST_F(CallChainTest, DeepChainIsWalkedWithoutTheMachineStack) {
  constexpr int32_t kDepth = 200000;
  BuildChain(kDepth, true);
  query::TreeWalker walker(a, query::TreeRelation::Calls);
  int32_t nodes = 0;
  int deepest = 0;
  std::string last;
  EXPECT_TRUE(walker.Walk(1, 0, [&](const query::TreeNode& node) {
    EXPECT_EQ(node.depth, nodes);
    ++nodes;
    deepest = node.depth;
    last = query::CallTreeNodeText(a, node);
    return true;
  }));
  // Every procedure once, then the first again as the recursive call that ends the chain.
  EXPECT_EQ(nodes, kDepth + 1);
  EXPECT_EQ(deepest, kDepth);
  EXPECT_EQ(last, "P1 <recursive call>");
}

TEST_F(CallChainTest, StoppedWalkLeavesNoMarksBehind) {
  BuildChain(10, true);
  query::TreeWalker walker(a, query::TreeRelation::Calls);
  int seen = 0;
  EXPECT_FALSE(walker.Walk(1, 1, [&](const query::TreeNode&) { return ++seen < 4; }));
  EXPECT_EQ(seen, 4);
  // P4 was on the path when the visitor stopped; the next walk must not see it marked.
  std::vector<std::string> texts;
  EXPECT_TRUE(walker.Walk(4, 4, [&](const query::TreeNode& node) {
    texts.push_back(query::CallTreeNodeText(a, node));
    return true;
  }));
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts.front(), "P4");
  EXPECT_EQ(texts.back(), "P4 <recursive call>");
}

TEST_F(CallChainTest, IndentationGrowsByTheDepthEachLevel) {
  BuildChain(6, false);
  ReportText out(host, files);
  ASSERT_TRUE(report::ProcTreeReport(out, a, 1).ok);
  EXPECT_EQ(out.text(), std::string(report::kBanner) + "\r\n\r\n" + std::string(60, '-') +
                            "\r\nPROCEDURE: P1\tCALL TREE\r\n\r\n"
                            "- P1 (CHAIN.BAS)\r\n"
                            " -- P2\r\n"
                            "   --- P3\r\n"
                            "      ---- P4\r\n"
                            "          ----- P5\r\n"
                            "               ------ P6\r\n");
}

}  // namespace
}  // namespace vexilo::testing
