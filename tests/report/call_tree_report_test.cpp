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

// Counts what a report writes without keeping it: the uncut trees below would be gigabytes.
class CountingWriter : public report::ReportWriter {
 public:
  void BeginReport() override {}
  void OutLine(std::string_view text) override {
    ++lines;
    bytes += static_cast<int64_t>(text.size()) + 2;
    last = text;
  }
  void OutLine2(std::string_view left, std::string_view right) override {
    OutLine(std::string(left) + "\t" + std::string(right));
  }
  void OutHeading(std::string_view title, std::string_view subtitle) override {
    OutLine2(title, subtitle);
  }
  void OutBoldLine(std::string_view text) override { OutLine(text); }
  void SetBold(bool) override {}
  void SetItalic(bool) override {}
  void SetFont(int) override {}
  void OutPageBreak() override {}
  void EndReport() override {}
  bool IsRTFOutput() const override { return false; }

  int64_t lines = 0;
  int64_t bytes = 0;
  std::string last;
};

constexpr const char* kCutLineStart = "The call tree was cut here: it reached the limit of ";
constexpr const char* kSeeTheRest =
    ". To see the rest, report the call tree of a single file or a single procedure.";

// Thirty diamonds: Pi calls Ai and Bi, both call Pi+1, so P0 has 2^30 paths to P30. A small
// module whose uncut tree is tens of gigabytes.
class DiamondsTest : public CallChainTest {
 protected:
  void BuildDiamonds(int32_t n) {
    a.ProjectPath = "/P/DIAMONDS.MAK";
    a.AddFile("/P/DIAMONDS.BAS");
    a.Files[1].IsBasic = true;
    a.Files[1].FirstProc = 1;
    auto add = [&](const std::string& name) {
      ProcRecord& proc = a.AddProc();
      proc.Name = name;
      proc.FileIdx = 1;
      return a.NumProcs;
    };
    int32_t top = add("P0");
    for (int32_t i = 0; i < n; ++i) {
      const int32_t left = add("A" + std::to_string(i));
      const int32_t right = add("B" + std::to_string(i));
      const int32_t next = add("P" + std::to_string(i + 1));
      a.AddCall(top, left);
      a.AddCall(top, right);
      a.AddCall(left, next);
      a.AddCall(right, next);
      top = next;
    }
    a.AnalysisPhase = 2;
  }
};

// Runs one tree report of the whole project, the file or the first procedure.
void RunLimitedTree(CountingWriter& out, const Analysis& a, TreeKind kind,
                    const report::CallTreeLimit& limit) {
  switch (kind) {
    case TreeKind::AllProcs:
      report::AllProcsTreeReport(out, a, limit);
      break;
    case TreeKind::File:
      ASSERT_TRUE(report::FileProcsTreeReport(out, a, 1, limit).ok);
      break;
    case TreeKind::Proc:
      ASSERT_TRUE(report::ProcTreeReport(out, a, 1, limit).ok);
      break;
  }
}

TEST_F(DiamondsTest, EveryTreeReportStopsAtTheDefaultLimits) {
  BuildDiamonds(30);
  for (const TreeKind kind : {TreeKind::AllProcs, TreeKind::File, TreeKind::Proc}) {
    // The deep lines are long: 50 MB come before 100000 lines.
    CountingWriter bySize;
    RunLimitedTree(bySize, a, kind, {});
    EXPECT_LE(bySize.bytes, (50 << 20) + 1000) << static_cast<int>(kind);
    EXPECT_EQ(bySize.last, std::string(kCutLineStart) + "50 MB of text" + kSeeTheRest);

    report::CallTreeLimit linesOnly;
    linesOnly.maxBytes = 0;
    CountingWriter byLines;
    RunLimitedTree(byLines, a, kind, linesOnly);
    // The heading's line, 100000 lines of the tree (the all-procedures report counts its
    // empty line and file line among them), the cut line.
    EXPECT_EQ(byLines.lines, 1 + 100000 + 1) << static_cast<int>(kind);
    EXPECT_EQ(byLines.last, std::string(kCutLineStart) + "100000 lines" + kSeeTheRest);
  }
}

TEST_F(DiamondsTest, LimitsAreTheCallersAndZeroMeansNone) {
  BuildDiamonds(2);
  // P0 - A0 - P1 - A1 - P2, B1 - P2; B0 - P1 - A1 - P2, B1 - P2: thirteen lines in all.
  struct Case {
    report::CallTreeLimit limit;
    int64_t treeLines;    // lines written of the tree
    const char* reached;  // "" when not cut
  };
  const std::vector<Case> cases = {
      {{0, 0, "narrow it"}, 13, ""},
      {{13, 0, "narrow it"}, 13, ""},
      {{12, 0, "narrow it"}, 12, "12 lines"},
      {{1, 0, "narrow it"}, 1, "1 line"},
      // "- P0 (DIAMONDS.BAS)" and " -- A0" with their line ends take 21 + 8 bytes.
      {{0, 29, "narrow it"}, 2, "29 bytes of text"},
      {{0, 28, "narrow it"}, 1, "28 bytes of text"},
      {{2, 1 << 20, "narrow it"}, 2, "2 lines"},
  };
  for (const Case& c : cases) {
    ReportText out(host, files);
    ASSERT_TRUE(report::ProcTreeReport(out, a, 1, c.limit).ok);
    const std::string text = out.text();
    const std::size_t treeStart = text.find("- P0");
    ASSERT_NE(treeStart, std::string::npos);
    int64_t lines = 0;
    std::size_t pos = treeStart;
    std::string last;
    while (pos < text.size()) {
      const std::size_t end = text.find("\r\n", pos);
      last = text.substr(pos, end - pos);
      ++lines;
      pos = end + 2;
    }
    const bool cut = *c.reached != '\0';
    EXPECT_EQ(lines, c.treeLines + (cut ? 1 : 0)) << c.limit.maxLines << "/" << c.limit.maxBytes;
    if (cut)
      EXPECT_EQ(last, std::string(kCutLineStart) + c.reached + ". To see the rest, narrow it.");
    else
      EXPECT_EQ(last, "          ----- P2");
  }
}

TEST_F(CallChainTest, DeepChainIsCutByItsSizeBeforeALongLineIsBuilt) {
  // A thousand procedures in a chain: the root's tree alone is 166 MB, its last line 500 kB.
  BuildChain(1000, false);
  CountingWriter out;
  report::AllProcsTreeReport(out, a);
  EXPECT_LE(out.bytes, (50 << 20) + 1000);
  EXPECT_EQ(out.last, std::string(kCutLineStart) + "50 MB of text" + kSeeTheRest);
}

TEST_F(CallChainTest, LongLineIsMeasuredBeforeItIsBuilt) {
  // At depth 200000 a single line would be 20 GB.
  BuildChain(200000, false);
  CountingWriter deep;
  ASSERT_TRUE(report::ProcTreeReport(deep, a, 1, {0, 1 << 20, "narrow it"}).ok);
  EXPECT_LE(deep.bytes, (1 << 20) + 1000);
  EXPECT_TRUE(deep.last.starts_with(kCutLineStart)) << deep.last;
}

}  // namespace
}  // namespace vexilo::testing
