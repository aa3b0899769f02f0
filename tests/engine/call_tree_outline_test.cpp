// The outline windows' call trees: opened whole they are the reports' walk; a branch is made
// when it is first opened, so the thirty diamonds of the call_trees fixture open at once; "*"
// and its limit; the pictures; the refusals and captions.
#include "engine/query/call_tree_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/tree_walk.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

using query::CallTreeForm;
using query::CallTreeOutline;

// The macros are string literals supplied by the build and join with the path after them. This
// project holds DIAMOND.BAS and PAIR.BAS, whose procedures call across the two files and in
// circles; most expected trees below are written out from it, so a change to its sources changes
// them.
constexpr const char* kCallTrees = VEXILO_FIXTURES_DIR "/call_trees/CALLTREE.MAK";
constexpr const char* kBinaryForms = VEXILO_FIXTURES_DIR "/reports/binary_forms/BINARY.MAK";
constexpr const char* kDemo = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
constexpr const char* kNotEnded = "The analysis has not ended yet... Please be patient!";

// An item as a line: two blanks per indentation, then its text.
std::string Line(int indentation, const std::string& text) {
  // The cast would turn a negative indentation into an enormous length, so callers must pass zero
  // or more.
  return std::string(static_cast<std::size_t>(indentation) * 2, ' ') + text;
}

// Every item of the outline, each branch opened, in outline order.
std::vector<std::string> OpenedWhole(CallTreeOutline& outline) {
  std::vector<std::string> lines;
  // A stack of items still to visit, beginning with item 0. It ends because a recursive call has
  // no children, but it visits every path, so it must not be used on the tree of A01, which has
  // about 2^30 of them.
  std::vector<int32_t> pending{0};
  while (!pending.empty()) {
    const int32_t item = pending.back();
    pending.pop_back();
    lines.push_back(Line(outline.Indentation(item), outline.Text(item)));
    // Children are pushed last first, so the first child is popped next and its whole branch is
    // listed before its sister. Asking for the children also makes them, which is why the outline
    // is not const here.
    for (int row = outline.ChildCount(item) - 1; row >= 0; --row)
      pending.push_back(outline.Child(item, row));
  }
  return lines;
}

// The items only as far as they are made.
std::vector<std::string> MadeLines(const CallTreeOutline& outline) {
  std::vector<std::string> lines;
  // Goes by item number, not by position in the outline. Items made later get higher numbers, so
  // the two orders agree only while no earlier branch has been filled in afterwards.
  for (int32_t item = 0; item < outline.ItemCount(); ++item)
    lines.push_back(Line(outline.Indentation(item), outline.Text(item)));
  return lines;
}

class CallTreeOutlineTest : public AnalysisTest {
 protected:
  // A failed assertion here leaves only this helper, and the calling test goes on with a project
  // that was not fully loaded. The first failure reported is then the one to look at.
  void Open(const std::string& mak, RunDepth depth = RunDepth::Complete) {
    a.ProjectPath = mak;
    ASSERT_TRUE(ReadMakFile(a, mak));
    ASSERT_EQ(Analyze(a, nullptr, depth), OpenResult::Completed);
  }

  // The whole tree as the windows were filled at once: the walk of the reports, each node at
  // its depth plus one (files) or two (procedures), under the project and file items.
  std::vector<std::string> Walked(CallTreeForm form, int32_t fileIdx, int32_t procIdx) {
    // Builds the expected lines from TreeWalker without touching CallTreeOutline, so the two ways
    // of producing a tree check each other. It walks everything at once and is meant for small
    // projects.
    std::vector<std::string> lines;
    // The walker counts depth from each root, so plus moves the root to its place under the
    // heading lines: with plus 2 a root procedure stands at indentation 2 and its callees at 3.
    const auto walk = [&](query::TreeWalker& walker, int32_t root, int32_t parent, int plus) {
      walker.Walk(root, parent, [&](const query::TreeNode& node) {
        // For files the recursion mark is added here; for procedures CallTreeNodeText supplies the
        // complete text.
        std::string text =
            form == CallTreeForm::Files
                ? query::FileNameOf(a, node.index) + (node.recursive ? " <recursive call>" : "")
                : query::CallTreeNodeText(a, node);
        lines.push_back(Line(node.depth + plus, text));
        return true;
      });
    };
    query::TreeWalker calls(a, query::TreeRelation::Calls);
    query::TreeWalker uses(a, query::TreeRelation::FileUses);
    switch (form) {
      case CallTreeForm::Files:
        // The name is fixed, here and for AllProcedures, so these two forms can be compared only
        // after the demo project is opened.
        lines.push_back(Line(0, "DEMO.MAK"));
        for (int32_t f = 1; f <= a.NumFiles; ++f)
          if (a.Files[f].IsBasic) walk(uses, f, f, 1);
        break;
      case CallTreeForm::AllProcedures: {
        lines.push_back(Line(0, "DEMO.MAK"));
        int32_t file = 0;
        for (int32_t p = 1; p <= a.NumProcs; ++p) {
          // A file line is written whenever the file changes from one procedure to the next. This
          // gives one line per file only while the procedures of a file stand together in the
          // table.
          if (a.Procs[p].FileIdx != file) {
            file = a.Procs[p].FileIdx;
            lines.push_back(Line(1, query::FileNameOf(a, file)));
          }
          walk(calls, p, p, 2);
        }
        break;
      }
      case CallTreeForm::FileProcedures:
        // The trees of one file and of one procedure have no project line. Their first item is the
        // file, already at indentation 1.
        lines.push_back(Line(1, query::FileNameOf(a, fileIdx)));
        for (const int32_t p : query::ProcsOfFile(a, fileIdx)) walk(calls, p, p, 2);
        break;
      case CallTreeForm::Procedure:
        lines.push_back(Line(1, query::FileNameOf(a, a.Procs[procIdx].FileIdx)));
        // The parent is 0 here, where the other forms pass the root itself. With no caller in the
        // same file the root's text names its file, as in "Serve (PAIR.BAS)".
        walk(calls, procIdx, 0, 2);
        break;
    }
    return lines;
  }

  // The first procedure of a file stands for its declarations section, which the refusal cases
  // select with "#".
  int32_t DeclarationsOf(const std::string& file) const {
    return query::ProcsOfFile(a, query::FileNamed(a, file)).first();
  }
};

// Every tree of the demo, opened whole, has the lines of the walk the reports make.
TEST_F(CallTreeOutlineTest, OpenedWholeEveryTreeIsTheReportsWalk) {
  // The demo is small enough to open every tree whole.
  Open(kDemo);
  for (const CallTreeForm form : {CallTreeForm::Files, CallTreeForm::AllProcedures}) {
    CallTreeOutline outline(a, form, 0, 0);
    EXPECT_EQ(OpenedWhole(outline), Walked(form, 0, 0)) << static_cast<int>(form);
  }
  // Counts the trees compared, since both loops skip whatever DecideCallTree refuses. Without the
  // final check the test would pass even if everything were refused.
  int trees = 0;
  for (int32_t f = 1; f <= a.NumFiles; ++f) {
    if (!query::DecideCallTree(a, CallTreeForm::FileProcedures, f, 0).open) continue;
    CallTreeOutline outline(a, CallTreeForm::FileProcedures, f, 0);
    EXPECT_EQ(OpenedWhole(outline), Walked(CallTreeForm::FileProcedures, f, 0)) << f;
    ++trees;
  }
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    if (!query::DecideCallTree(a, CallTreeForm::Procedure, 0, p).open) continue;
    CallTreeOutline outline(a, CallTreeForm::Procedure, 0, p);
    EXPECT_EQ(OpenedWhole(outline), Walked(CallTreeForm::Procedure, 0, p)) << a.Procs[p].Name;
    ++trees;
  }
  EXPECT_GT(trees, 20);
}

// Recursion is marked and not opened; a callee in another file names it; a single
// procedure's root names its file; the file and the procedure are open.
TEST_F(CallTreeOutlineTest, ProcedureTreeMarksRecursionAndOtherFiles) {
  Open(kCallTrees);
  CallTreeOutline outline(a, CallTreeForm::Procedure, 0, query::ProcNamed(a, "Serve"));
  // Only the callees of Serve exist at this point. The made items are checked before OpenedWhole,
  // which would fill in the rest.
  EXPECT_EQ(MadeLines(outline),
            (std::vector<std::string>{"  PAIR.BAS", "    Serve (PAIR.BAS)", "      Ping",
                                      "      A29 (DIAMOND.BAS)"}));
  EXPECT_EQ(outline.OpenItems(), (std::vector<int32_t>{0, 1}));
  // Recursion is judged along the path from the root, not over the whole tree. Ping appears a
  // second time under B30 and is opened normally there, because on that path it is Pong that comes
  // back. Pong is followed by its file below B30, whose file is another, but not below Ping.
  EXPECT_EQ(
      OpenedWhole(outline),
      (std::vector<std::string>{"  PAIR.BAS", "    Serve (PAIR.BAS)", "      Ping", "        Pong",
                                "          Ping <recursive call>", "      A29 (DIAMOND.BAS)",
                                "        A30", "        B30", "          Pong (PAIR.BAS)",
                                "            Ping", "              Pong <recursive call>"}));
}

// The outline begins as one closed item. Each file is a root of its own, so the circle between the
// two files is shown twice, and each time it stops when it meets the file it began with.
TEST_F(CallTreeOutlineTest, FileTreeFollowsTheFilesEachNeeds) {
  Open(kCallTrees);
  CallTreeOutline outline(a, CallTreeForm::Files, 0, 0);
  EXPECT_EQ(outline.ItemCount(), 1);
  EXPECT_TRUE(outline.OpenItems().empty());
  EXPECT_EQ(OpenedWhole(outline),
            (std::vector<std::string>{"CALLTREE.MAK", "  DIAMOND.BAS", "    PAIR.BAS",
                                      "      DIAMOND.BAS <recursive call>", "  PAIR.BAS",
                                      "    DIAMOND.BAS", "      PAIR.BAS <recursive call>"}));
}

// 2^30 paths: each tree opens with a handful of items, and the one-file tree with its roots.
TEST_F(CallTreeOutlineTest, DiamondsOpenAtOnce) {
  Open(kCallTrees);
  CallTreeOutline one(a, CallTreeForm::Procedure, 0, query::ProcNamed(a, "A01"));
  EXPECT_EQ(MadeLines(one), (std::vector<std::string>{"  DIAMOND.BAS", "    A01 (DIAMOND.BAS)",
                                                      "      A02", "      B02"}));
  CallTreeOutline all(a, CallTreeForm::AllProcedures, 0, 0);
  // The root reports that it has children although none are made, so the window can show that it
  // opens without the cost of filling it.
  EXPECT_EQ(all.ItemCount(), 1);
  EXPECT_TRUE(all.HasChildren(0));
  CallTreeOutline file(a, CallTreeForm::FileProcedures, query::FileNamed(a, "DIAMOND.BAS"), 0);
  // One file item and 60 procedures as closed roots. The number grows with the procedures in the
  // file, not with the paths through them.
  EXPECT_EQ(file.ItemCount(), 61);
  EXPECT_EQ(file.OpenItems(), std::vector<int32_t>{0});
}

// Opening everything below stops at the limit and keeps what it opened; closing makes
// nothing.
TEST_F(CallTreeOutlineTest, AsteriskStopsAtTheLimit) {
  Open(kCallTrees);
  CallTreeOutline outline(a, CallTreeForm::Procedure, 0, query::ProcNamed(a, "A01"));
  // The outline starts with items 0 and 1 open, and an asterisk on an open item would close what
  // is below it. Closing item 1 first makes the next call open the branch.
  outline.SetExpanded(1, false);
  int yields = 0;
  const query::AsteriskResult opened =
      outline.Asterisk(1, query::kMaxOutlineItems, [&yields] { ++yields; });
  EXPECT_TRUE(opened.tooLarge);
  EXPECT_LE(outline.ItemCount(), query::kMaxOutlineItems);
  // The lower bound shows that the opening ran up to the limit and did not give up early.
  EXPECT_GT(outline.ItemCount(), query::kMaxOutlineItems - 50);
  // The callback is called during the work, so a long opening can let other things happen.
  EXPECT_GT(yields, 0);
  ASSERT_FALSE(opened.changed.empty());
  // The selected item comes first in the list of changes.
  EXPECT_EQ(opened.changed.front(), 1);
  for (const int32_t item : opened.changed) EXPECT_TRUE(outline.Expanded(item));

  const int64_t made = outline.ItemCount();
  // Item 1 is now open, so the same call closes the lines below it. It has to get by with the
  // items already made; making more just to close them would run into the limit again.
  const query::AsteriskResult closed = outline.Asterisk(1);
  EXPECT_FALSE(closed.tooLarge);
  EXPECT_EQ(outline.ItemCount(), made);
  EXPECT_EQ(closed.changed.size(), opened.changed.size() - 1);  // the item itself stays open
  EXPECT_TRUE(outline.Expanded(1));
  EXPECT_FALSE(outline.Expanded(2));
}

// A chain far longer than an outline can lay out opens as deep as the limit, then stops.
TEST_F(CallTreeOutlineTest, AsteriskStopsAtTheDepthLimit) {
  a.ProjectPath = "/P/CHAIN.MAK";
  a.AddFile("/P/CHAIN.BAS");
  a.Files[1].IsBasic = true;
  a.Files[1].FirstProc = 1;
  constexpr int32_t kLength = 3 * query::kMaxOutlineDepth;
  for (int32_t p = 1; p <= kLength; ++p) {
    ProcRecord& proc = a.AddProc();
    proc.Name = "P" + std::to_string(p);
    proc.FileIdx = 1;
    // A call can be added only once both its ends are in the table, so each procedure is linked to
    // the one before it, and the first has none.
    if (p > 1) a.AddCall(p - 1, p);
  }
  // No analysis runs in this test, so the phase it would have reached is set directly.
  a.AnalysisPhase = 2;
  CallTreeOutline outline(a, CallTreeForm::Procedure, 0, 1);
  outline.SetExpanded(1, false);
  EXPECT_TRUE(outline.Asterisk(1).tooLarge);
  // With one child per item, the item made last is also the deepest.
  const int32_t deepest = static_cast<int32_t>(outline.ItemCount()) - 1;
  EXPECT_EQ(outline.Indentation(deepest), query::kMaxOutlineDepth);
  // The last item is marked open like the rest, but its callees are not made. An item can
  // therefore be expanded while its children are missing, and code that reads Expanded must not
  // conclude that they exist.
  EXPECT_TRUE(outline.Expanded(deepest));
  EXPECT_FALSE(outline.ChildrenMade(deepest));
}

// The first item at indentation 0 goes by the line below it; any other by itself. The run
// ends before the next item of the selected item's indentation, which past a last child
// reaches into the branches that follow.
TEST_F(CallTreeOutlineTest, AsteriskOpensAndClosesTheLinesBelow) {
  Open(kCallTrees);
  CallTreeOutline files(a, CallTreeForm::Files, 0, 0);
  const auto openCount = [](CallTreeOutline& o) { return o.OpenItems().size(); };
  EXPECT_FALSE(files.Asterisk(0).tooLarge);
  // The seven are the project line and the six file lines below it, among them the recursive ones,
  // which have nothing to show.
  EXPECT_EQ(openCount(files), 7u);  // the root and every line below it
  files.Asterisk(0);
  EXPECT_EQ(files.OpenItems(), std::vector<int32_t>{0});
  // The root is open and the line below it closed. Going by the root's own state would close again
  // and leave one item open; going by the line below opens all seven.
  files.Asterisk(0);
  EXPECT_EQ(openCount(files), 7u);

  CallTreeOutline serve(a, CallTreeForm::Procedure, 0, query::ProcNamed(a, "Serve"));
  // Child makes items without opening them, so all of these are still closed. Item numbers stay
  // valid while further branches are made, so they can be kept and used later.
  const int32_t ping = serve.Child(1, 0);
  const int32_t a29 = serve.Child(1, 1);
  const int32_t pong = serve.Child(ping, 0);
  const int32_t pingAgain = serve.Child(pong, 0);
  // The run stops before A29, which has the same indentation as Ping. The recursive Ping is marked
  // open too although it has no children.
  EXPECT_EQ(serve.Asterisk(ping).changed, (std::vector<int32_t>{ping, pong, pingAgain}));
  EXPECT_FALSE(serve.Expanded(a29));
  // Ping is open now, so the lines below it are closed and Ping itself is left out of the changes.
  EXPECT_EQ(serve.Asterisk(ping).changed, (std::vector<int32_t>{pong, pingAgain}));
  EXPECT_TRUE(serve.Expanded(ping));

  // From the last line of Ping's branch: A29, A30 and B30, up to B30's Pong.
  const int32_t a30 = serve.Child(a29, 0);
  const int32_t b30 = serve.Child(a29, 1);
  // The recursive Ping is at indentation 5. A29 is at 3, A30 and B30 at 4, so the run passes over
  // them and ends at B30's Pong, the next line at 5. The call before has closed the recursive
  // Ping, which is why this one opens.
  EXPECT_EQ(serve.Asterisk(pingAgain).changed, (std::vector<int32_t>{pingAgain, a29, a30, b30}));
  EXPECT_FALSE(serve.Expanded(serve.Child(b30, 0)));
}

// The picture is chosen by indentation first: levels 0 and 1 are folders that follow the open
// state, while level 2 is a leaf. PAIR.BAS stays a leaf when opened, even though it has a child in
// this tree.
TEST_F(CallTreeOutlineTest, PicturesFollowIndentationAndState) {
  Open(kCallTrees);
  using query::OutlinePicture;
  CallTreeOutline outline(a, CallTreeForm::Files, 0, 0);
  EXPECT_EQ(outline.Picture(0), OutlinePicture::ClosedFolder);
  outline.SetExpanded(0, true);
  EXPECT_EQ(outline.Picture(0), OutlinePicture::OpenFolder);
  const int32_t diamond = outline.Child(0, 0);
  EXPECT_EQ(outline.Picture(diamond), OutlinePicture::ClosedFolder);
  const int32_t pair = outline.Child(diamond, 0);
  EXPECT_EQ(outline.Indentation(pair), 2);
  EXPECT_EQ(outline.Picture(pair), OutlinePicture::Leaf);
  outline.SetExpanded(pair, true);
  EXPECT_EQ(outline.Picture(pair), OutlinePicture::Leaf);
}

// Only the tree of all procedures has a smaller one to offer, so only its message ends with the
// advice to view the selected file.
TEST_F(CallTreeOutlineTest, TooLargeNamesTheSmallerTreeForAllProcedures) {
  EXPECT_EQ(query::CallTreeTooLarge(CallTreeForm::Procedure).text,
            "Call tree too large. For large projects, use call tree reports from the Report "
            "menu instead.");
  EXPECT_EQ(query::CallTreeTooLarge(CallTreeForm::AllProcedures).text,
            "Call tree too large. For large projects, use call tree reports from the Report "
            "menu instead, or view the tree for the selected file only.");
  EXPECT_EQ(query::CallTreeTooLarge(CallTreeForm::Files).icon, MessageIcon::Information);
}

// One call of DecideCallTree: the project and how far it is analysed, the form and selection, then
// the expected answer and message.
struct Refusal {
  const char* project;
  RunDepth depth;
  CallTreeForm form;
  const char* file;       // "" for none
  const char* procedure;  // "" for none, "#PAIR.BAS" for that file's declarations
  bool open;
  const char* message;
  MessageIcon icon;
};

// Deriving from the outline fixture gives the parametrised test Open, DeclarationsOf and the
// analysis.
class CallTreeRefusalTest : public CallTreeOutlineTest,
                            public ::testing::WithParamInterface<Refusal> {};

TEST_P(CallTreeRefusalTest, DecidesWithTheMessage) {
  const Refusal& r = GetParam();
  Open(r.project, r.depth);
  const std::string proc = r.procedure;
  // The empty name is tested first and becomes 0, no selection. A leading "#" is cut off and the
  // rest looked up as a file.
  const int32_t procIdx = proc.empty()     ? 0
                          : proc[0] == '#' ? DeclarationsOf(proc.substr(1))
                                           : query::ProcNamed(a, proc);
  const int32_t fileIdx = *r.file ? query::FileNamed(a, r.file) : 0;
  const query::CallTreeDecision decision = query::DecideCallTree(a, r.form, fileIdx, procIdx);
  EXPECT_EQ(decision.open, r.open);
  // The message is compared in every case, so a tree that may open must also come back with an
  // empty text and no icon.
  EXPECT_EQ(decision.message.text, r.message);
  EXPECT_EQ(decision.message.icon, r.icon);
}

constexpr auto kPhaseOne = RunDepth::PhaseOne;
constexpr auto kComplete = RunDepth::Complete;
constexpr auto kNone = MessageIcon::None;
constexpr auto kInfo = MessageIcon::Information;
constexpr auto kExclamation = MessageIcon::Exclamation;

// After phase one the two trees of the whole project open, while those of a single file or
// procedure are refused until the analysis is complete. A missing selection is refused without any
// text, so a caller cannot take an empty message as permission and has to look at open. The last
// two rows refuse a file that has no readable source, each with its own reason.
INSTANTIATE_TEST_SUITE_P(
    Checks, CallTreeRefusalTest,
    ::testing::Values(
        Refusal{kCallTrees, kPhaseOne, CallTreeForm::Files, "", "", true, "", kNone},
        Refusal{kCallTrees, kPhaseOne, CallTreeForm::AllProcedures, "", "", true, "", kNone},
        Refusal{kCallTrees, kPhaseOne, CallTreeForm::Procedure, "", "Ping", false, kNotEnded,
                kInfo},
        Refusal{kCallTrees, kPhaseOne, CallTreeForm::FileProcedures, "PAIR.BAS", "", false,
                kNotEnded, kInfo},
        Refusal{kCallTrees, kComplete, CallTreeForm::Procedure, "", "Ping", true, "", kNone},
        Refusal{kCallTrees, kComplete, CallTreeForm::Procedure, "", "#PAIR.BAS", false,
                "Cannot show a call tree for a declarations section", kExclamation},
        Refusal{kCallTrees, kComplete, CallTreeForm::Procedure, "", "", false, "", kNone},
        Refusal{kCallTrees, kComplete, CallTreeForm::FileProcedures, "", "", false, "", kNone},
        Refusal{kBinaryForms, kComplete, CallTreeForm::FileProcedures, "TEXTMOD.BAS", "", true, "",
                kNone},
        Refusal{kBinaryForms, kComplete, CallTreeForm::FileProcedures, "GRID.VBX", "", false,
                "File GRID.VBX is not a basic file.", kExclamation},
        Refusal{kBinaryForms, kComplete, CallTreeForm::FileProcedures, "BINFORM.FRM", "", false,
                "File BINFORM.FRM was not saved in text format.", kExclamation}));

// Every call gets both a file and a procedure, and the form decides which is named. The two trees
// of the whole project name neither.
TEST_F(CallTreeOutlineTest, CaptionsNameTheSelection) {
  Open(kCallTrees);
  const int32_t pair = query::FileNamed(a, "PAIR.BAS");
  const int32_t ping = query::ProcNamed(a, "Ping");
  EXPECT_EQ(query::CallTreeCaption(a, CallTreeForm::Files, pair, ping), "File Call Tree");
  EXPECT_EQ(query::CallTreeCaption(a, CallTreeForm::AllProcedures, pair, ping),
            "Procedure Call Tree");
  EXPECT_EQ(query::CallTreeCaption(a, CallTreeForm::FileProcedures, pair, ping),
            "Procedure Call Tree: PAIR.BAS");
  EXPECT_EQ(query::CallTreeCaption(a, CallTreeForm::Procedure, pair, ping),
            "Procedure Call Tree: Ping");
}

}  // namespace
}  // namespace vexilo::testing
