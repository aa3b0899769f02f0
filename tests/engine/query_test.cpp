// The query layer: the procedures of a file, callers and their rebuilding, tree walks, the
// word resolution that phase 2 shares with viewers, file kinds and their refusal messages.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

#include "engine/companion/identifier_scanner.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/source_reader.h"
#include "engine/query/callers.h"
#include "engine/query/file_kind.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/tree_walk.h"
#include "engine/query/word_resolution.h"
#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class QueryTest : public AnalysisTest {
 protected:
  // Copies the range into a vector, so that a whole run is compared at once and a failure prints
  // its numbers.
  std::vector<int32_t> Range(const query::ProcRange& range) const {
    return std::vector<int32_t>(range.begin(), range.end());
  }
};

// One file with one procedure gives file 1 and records 1 and 2, the first being the declarations.
// Valid indexes run from 1 to the count, so 0, negative numbers and the first index past the end
// all give a null pointer.
TEST_F(QueryTest, TablesAnswerNothingForIndexesThatNameNoRecord) {
  AnalyzeSource("A.BAS", "Sub A ()\nEnd Sub\n");
  EXPECT_NE(query::FileAt(a, 1), nullptr);
  EXPECT_NE(query::ProcAt(a, 2), nullptr);
  for (const int32_t bad : {0, -1, 2, 1000}) EXPECT_EQ(query::FileAt(a, bad), nullptr) << bad;
  for (const int32_t bad : {0, 3, 1 << 30}) EXPECT_EQ(query::ProcAt(a, bad), nullptr) << bad;
  EXPECT_EQ(query::FileNameOf(a, 1), "A.BAS");
  // The name of no file is an empty string, so callers can show it without a check.
  EXPECT_EQ(query::FileNameOf(a, 7), "");
}

// The records are: 1 the declarations of ONE.BAS, 2 its Same, 3 the declarations of TWO.BAS, 4 its
// Same, 5 Other. Without a file the first match in table order wins, and with file 2 the search
// finds 4. A file goes by its bare name or its full path, and 0 means not found.
TEST_F(QueryTest, FilesAndProceduresAreFoundByName) {
  project.Write("ONE.BAS", "Sub Same ()\nEnd Sub\n");
  project.Write("TWO.BAS", "Sub Same ()\nEnd Sub\nSub Other ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeProject("ONE.BAS\nTWO.BAS\n"));
  EXPECT_EQ(query::FileNamed(a, "two.bas"), 2);
  EXPECT_EQ(query::FileNamed(a, a.Files[1].Path), 1);
  EXPECT_EQ(query::FileNamed(a, "THREE.BAS"), 0);
  EXPECT_EQ(query::ProcNamed(a, "SAME"), 2);
  EXPECT_EQ(query::ProcNamed(a, "same", 2), 4);
  EXPECT_EQ(query::ProcNamed(a, "Other", 1), 0);
}

// The records of a file lie side by side, its declarations first. Beep is no part of the run of
// ONE.BAS, although it is declared there: it belongs to its library and comes last in the table.
TEST_F(QueryTest, ProceduresOfAFileAreItsRunOfProcs) {
  project.Write("ONE.BAS",
                "Declare Sub Beep Lib \"User\" ()\nSub A ()\nEnd Sub\nSub B ()\nEnd Sub\n");
  project.Write("TWO.BAS", "Sub C ()\nEnd Sub\n");
  project.WriteBytes("BIN.BAS", std::string("\xFC\x05\x02 binary", 10));
  ASSERT_TRUE(AnalyzeProject("ONE.BAS\nTWO.BAS\nBIN.BAS\n"));
  EXPECT_EQ(Range(query::ProcsOfFile(a, 1)), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Range(query::ProcsOfFile(a, 2)), (std::vector<int32_t>{4, 5}));
  // The body procedures are the same run without the declarations record at its head.
  EXPECT_EQ(Range(query::BodyProcsOfFile(a, 1)), (std::vector<int32_t>{2, 3}));
  const int32_t library = a.Procs[a.NumProcs].FileIdx;
  // The binary file, the library and the indexes that name no file have no run. The library is the
  // odd one, as it does own a procedure.
  for (const int32_t none : {3, library, 0, 99})
    EXPECT_TRUE(query::ProcsOfFile(a, none).empty()) << none;
  EXPECT_EQ(query::FirstProcOfFile(a, 2), 4);
  // Unlike ProcsOfFile, this also finds a procedure that lies outside the runs, so the library
  // answers with Beep.
  EXPECT_EQ(query::FirstProcOfFile(a, library), a.NumProcs);  // appended after phase 1
  EXPECT_EQ(query::FirstProcOfFile(a, 3), 0);
  EXPECT_EQ(query::FirstProcOfFile(a, 0), 0);
}

TEST_F(QueryTest, CallersAreIndexedAgainWhenTheTablesChange) {
  project.Write("A.BAS", "Sub A ()\n    C\nEnd Sub\nSub B ()\n    C\nEnd Sub\nSub C ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("A.BAS\n"));
  // Callers come in table order. Index 0 and the one past the last record have none.
  EXPECT_EQ(query::Callers(a, P("C")), (std::vector<int32_t>{P("A"), P("B")}));
  EXPECT_TRUE(query::Callers(a, P("A")).empty());
  EXPECT_TRUE(query::Callers(a, 0).empty());
  EXPECT_TRUE(query::Callers(a, a.NumProcs + 1).empty());
  // A second run over changed sources: the index asked for before must not answer.
  project.Write("A.BAS", "Sub A ()\nEnd Sub\nSub C ()\n    A\nEnd Sub\n");
  // In the first run A is record 2 and has no callers. In the second, C is record 3 and calls it.
  // An index kept from the first run would still answer nothing for record 2, which the last check
  // would catch.
  ASSERT_TRUE(AnalyzeFully("A.BAS\n"));
  EXPECT_TRUE(query::Callers(a, P("C")).empty());
  EXPECT_EQ(query::Callers(a, P("A")), std::vector<int32_t>{P("C")});
}

// Three files that use each other in a ring. A node is written as its depth, its file name and a
// star if it is already on the path, so "3A.BAS*" is the return to the start. That node is still
// reported but not followed, or the walk would not end.
TEST_F(QueryTest, FileTreesFollowTheFileUsesAndMarkCycles) {
  project.Write("A.BAS", "Sub A ()\n    B\nEnd Sub\n");
  project.Write("B.BAS", "Sub B ()\n    C\nEnd Sub\n");
  project.Write("C.BAS", "Sub C ()\n    A\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("A.BAS\nB.BAS\nC.BAS\n"));
  query::TreeWalker walker(a, query::TreeRelation::FileUses);
  std::vector<std::string> nodes;
  EXPECT_TRUE(walker.Walk(1, 0, [&](const query::TreeNode& node) {
    nodes.push_back(std::to_string(node.depth) + query::FileNameOf(a, node.index) +
                    (node.recursive ? "*" : ""));
    return true;
  }));
  EXPECT_EQ(nodes, (std::vector<std::string>{"0A.BAS", "1B.BAS", "2C.BAS", "3A.BAS*"}));
  // With no file to start from, the callback is not called, and the walk counts as finished. Its
  // false would otherwise ask the walk to stop.
  EXPECT_TRUE(walker.Walk(0, 0, [](const query::TreeNode&) { return false; }));  // no node
}

// The words cover the scopes in turn. Shadow is a local of Form_Load and hides the public Sub in
// MOD.BAS. Hidden is a Dim of another module and PrivateHelper a Sub of another form, so neither
// can be seen from MAIN.FRM. Counter is Global and can be seen from there. Case does not matter,
// as SETUP and shadow show.
TEST_F(QueryTest, OneWordResolvesAsPhaseTwoResolvedIt) {
  project.Write("MAIN.FRM",
                "VERSION 2.00\nBegin Form frmMain\nEnd\n"
                "Dim FormCount As Integer\n"
                "Sub Form_Load ()\n    Dim Shadow\n    Shadow = 1\n    Setup\n    FormCount = 2\n"
                "    Hidden = 3\n    frmOther.Show\n    PrivateHelper\n    Local\nEnd Sub\n"
                "Sub Local ()\nEnd Sub\n");
  project.Write("OTHER.FRM",
                "VERSION 2.00\nBegin Form frmOther\nEnd\nSub PrivateHelper ()\nEnd Sub\n");
  project.Write("MOD.BAS",
                "Global Counter As Integer\nDim Hidden As Integer\n"
                "Sub Setup ()\nEnd Sub\nSub Shadow ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("MAIN.FRM\nOTHER.FRM\nMOD.BAS\n"));
  using query::WordKind;
  const int32_t load = P("Form_Load");
  const std::pair<const char*, WordKind> cases[] = {
      {"shadow", WordKind::Local},          {"SETUP", WordKind::PublicProc},
      {"FormCount", WordKind::Ident},       {"Counter", WordKind::Ident},
      {"Hidden", WordKind::Nothing},        {"frmOther", WordKind::Form},
      {"PrivateHelper", WordKind::Nothing}, {"Local", WordKind::OwnProc},
      {"Then", WordKind::Keyword},          {"Dim", WordKind::Keyword},
  };
  for (const auto& [word, kind] : cases)
    EXPECT_EQ(query::ResolveWord(a, 1, load, word).kind, kind) << word;
  // The index belongs to the table that the kind implies: for a procedure it is its record in
  // Procs.
  EXPECT_EQ(query::ResolveWord(a, 1, load, "Setup").index, P("Setup"));
  EXPECT_EQ(query::ResolveWord(a, 1, load, "frmOther").index, 2);
  // Outside Form_Load, Shadow is the public procedure again.
  EXPECT_EQ(query::ResolveWord(a, 1, P("Local"), "Shadow").kind, WordKind::PublicProc);
}

// One resolver over the procedures of a file in turn, as phase 2 uses it: a procedure's
// locals are its own, the first of two locals of one name wins, and a keyword stays one.
TEST_F(QueryTest, OneResolverKeepsEachProceduresLocalsApart) {
  project.Write("A.BAS",
                "Dim Total As Integer\n"
                "Sub First ()\n    Dim Total, Count, Count\nEnd Sub\n"
                "Sub Second ()\n    Dim Next\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("A.BAS\n"));
  using query::WordKind;
  // The resolver is made for one file and then asked about several procedures. What it holds of
  // one procedure's locals must not leak into the next.
  query::WordResolver resolver(a, 1);
  const int32_t first = P("First");
  const int32_t second = P("Second");
  // Taken before any other procedure is asked about, as the answer that later rounds are held to.
  const int32_t firstCount = resolver.Resolve(first, "count").index;
  // The second round returns to First after Second has been asked, so locals left over from
  // Second, or lost from First, would show. Total is a local in First and the module's variable in
  // Second.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(resolver.Resolve(first, "total").kind, WordKind::Local);
    EXPECT_EQ(resolver.Resolve(first, "count").index, firstCount);
    EXPECT_EQ(resolver.Resolve(second, "total").kind, WordKind::Ident);
    EXPECT_EQ(resolver.Resolve(second, "count").kind, WordKind::Nothing);
    // Second does declare Next with Dim, yet the word stays a keyword.
    EXPECT_EQ(resolver.Resolve(second, "next").kind, WordKind::Keyword);
  }
  // The locals of First are Total, Count and Count again, in that order from FirstLocal. The first
  // Count is thus FirstLocal + 1, and a resolver that let the last one win would give FirstLocal +
  // 2.
  EXPECT_EQ(firstCount, a.Procs[first].FirstLocal + 1);
}

// Every word of the demo resolved one at a time, at the line where it stands, gives back
// the calls phase 2 recorded, procedure by procedure and in the same order.
TEST_F(QueryTest, WordsResolvedOneByOneGiveTheCallsOfPhaseTwo) {
  // The macro is a string literal that the compiler joins to the path behind it, so it has to be
  // defined by the build.
  a.ProjectPath = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(Analyze(a, nullptr), OpenResult::Completed);
  std::map<int32_t, std::vector<int32_t>> calls;
  int resolved = 0;
  for (int32_t f = 1; f <= a.NumFiles; ++f) {
    const FileRecord& file = a.Files[f];
    SourceReader reader;
    std::string error;
    if (!file.IsBasic || file.IsBinary || !reader.Open(files, file.Path, &error)) continue;
    // The description has to be skipped before counting starts: ProcOfLine expects lines numbered
    // from 1 below it. Only forms of version 2 that are saved as text have one to skip.
    if (file.IsForm && file.Version == 2) SkipFormText(reader);
    for (int32_t line = 1; !reader.AtEnd(); ++line) {
      std::string_view rest = TrimRight(reader.ReadLine());
      const int32_t proc = query::ProcOfLine(a, f, line);
      // Lines outside any procedure give 0 and are passed over, as are empty lines and comment
      // lines. The test for an empty line has to stand before rest[0].
      if (proc == 0 || rest.empty() || rest[0] == '\'') continue;
      for (std::string_view word = NextIdentView(&rest); !word.empty();
           word = NextIdentView(&rest)) {
        const query::WordMeaning m = query::ResolveWord(a, f, proc, word);
        ++resolved;
        // Only these two kinds are calls. Locals, variables, forms and keywords are resolved and
        // counted but add nothing.
        if (m.kind != query::WordKind::OwnProc && m.kind != query::WordKind::PublicProc) continue;
        std::vector<int32_t>& list = calls[proc];
        // Follows the rules of the recorded lists: no call of a procedure to itself, and a
        // repeated call only at its first place. Keeping the first place is what makes the order
        // comparable.
        if (m.index != proc && std::find(list.begin(), list.end(), m.index) == list.end())
          list.push_back(m.index);
      }
    }
  }
  // Guards against passing on nothing, for example if no source could be opened and the lists
  // compared were all empty.
  EXPECT_GT(resolved, 100);
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    std::vector<int32_t> recorded;
    // The recorded calls are numbered from 1. For a procedure without calls, calls[p] makes an
    // empty list, so a call that phase 2 recorded and the words did not give still fails.
    for (int k = 1; k <= a.Procs[p].Calls.Count(); ++k)
      recorded.push_back(a.Procs[p].Calls.Item(k));
    EXPECT_EQ(calls[p], recorded) << a.Procs[p].Name;
  }
}

// Resolvers read the analysis only: several threads, each with resolvers of its own, give
// the answers of one thread for every word of the demo.
TEST_F(QueryTest, ResolversOnSeveralThreadsAnswerAsOne) {
  a.ProjectPath = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(Analyze(a, nullptr), OpenResult::Completed);
  // Keeps the word as a string of its own, because the words are resolved after the readers they
  // came from are gone.
  struct Use {
    int32_t file;
    int32_t proc;
    std::string word;
  };
  std::vector<Use> uses;
  // Gathers the words file by file, so uses of one file lie together, which resolveAll relies on.
  // Comment lines are not left out here: the answers are compared with each other and not with the
  // recorded calls, so extra words do no harm.
  for (int32_t f = 1; f <= a.NumFiles; ++f) {
    const FileRecord& file = a.Files[f];
    SourceReader reader;
    std::string error;
    if (!file.IsBasic || file.IsBinary || !reader.Open(files, file.Path, &error)) continue;
    if (file.IsForm && file.Version == 2) SkipFormText(reader);
    for (int32_t line = 1; !reader.AtEnd(); ++line) {
      std::string_view rest = TrimRight(reader.ReadLine());
      const int32_t proc = query::ProcOfLine(a, f, line);
      std::string lowered;
      for (std::string_view word = NextIdentFolded(&rest, &lowered); proc != 0 && !word.empty();
           word = NextIdentFolded(&rest, &lowered))
        if (!query::IsDecisionWord(word)) uses.push_back({f, proc, std::string(word)});
    }
  }
  ASSERT_GT(uses.size(), 100u);
  // Makes its own resolver and starts a new one when the file changes, as a resolver serves one
  // file only. It reads the shared analysis and uses, and writes only to the vector it is given,
  // so several threads can run it at once.
  auto resolveAll = [&](std::vector<query::WordMeaning>* out) {
    std::unique_ptr<query::WordResolver> resolver;
    for (std::size_t k = 0; k < uses.size(); ++k) {
      if (k == 0 || uses[k].file != uses[k - 1].file)
        resolver = std::make_unique<query::WordResolver>(a, uses[k].file);
      out->push_back(resolver->Resolve(uses[k].proc, uses[k].word));
    }
  };
  std::vector<query::WordMeaning> alone;
  // The answers of a single thread come first and are the measure for the others.
  resolveAll(&alone);
  // Sized before the threads start, and not resized later, because each thread holds a pointer to
  // one of the elements.
  std::vector<std::vector<query::WordMeaning>> together(4);
  std::vector<std::thread> threads;
  for (auto& out : together) threads.emplace_back(resolveAll, &out);
  // The lambda refers to locals of the test, so the threads have to end before these go, and
  // before their results are read.
  for (std::thread& thread : threads) thread.join();
  for (const auto& out : together) {
    // Has to stop the test on a difference, since the loop below uses one index for all three
    // vectors.
    ASSERT_EQ(out.size(), alone.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
      EXPECT_EQ(out[k].kind, alone[k].kind) << uses[k].word;
      EXPECT_EQ(out[k].index, alone[k].index) << uses[k].word;
    }
  }
}

// The list names what is not source, in either case. An extension not on it, such as .GLB or .TXT,
// counts as source, and so does a name without any.
TEST(QueryFileKindTest, SourceFilesAreAllButTheListedExtensions) {
  for (const char* other :
       {"A.FRX", "a.mak", "B.VBX", "USER.DLL", "X.EXE", "D.DRV", "W.286", "W.386"})
    EXPECT_FALSE(query::IsSourceFileName(other)) << other;
  for (const char* source : {"MAIN.FRM", "mod.bas", "GLOBAL.GLB", "CONSTANT.TXT", "NOEXT"})
    EXPECT_TRUE(query::IsSourceFileName(source)) << source;
}

// Fills the file table by hand, without a project or files on disk, so that the decisions depend
// on nothing but the flags and the path of a record.
class FileDecisionTest : public ::testing::Test {
 protected:
  FileDecisionTest() : files_(platform::HostEnvironment{}), a_(host_, files_) {}

  // The count goes up before it is used as the index, which leaves entry 0 free to mean no file.
  int32_t Add(const char* path, bool basic, bool binary = false, bool library = false) {
    FileRecord& f = a_.Files[++a_.NumFiles];
    f.Path = path;
    f.IsBasic = basic;
    f.IsBinary = binary;
    f.IsLibrary = library;
    return a_.NumFiles;
  }

  // The order matters: members are built as they are declared, and a_ is given host_ and files_,
  // so it comes last and is destroyed first.
  SilentHost host_;
  platform::HostFiles files_;
  Analysis a_;
};

TEST_F(FileDecisionTest, WhatShowingAFileDoes) {
  using query::FileKind;
  // The entries of a braced list are evaluated from first to last, so the Add calls give the files
  // the numbers 1 to 7. The checks below use these numbers directly.
  const std::pair<int32_t, FileKind> kinds[] = {
      {Add("/P/MAIN.FRM", true), FileKind::Shown},
      {Add("/P/SEARCH.FRM", true, true), FileKind::BinarySource},
      {Add("USER", false, false, true), FileKind::Shown},
      {Add("/P/MAIN.FRX", false), FileKind::FormResource},
      {Add("/P/GRID.VBX", false), FileKind::ControlLibrary},
      {Add("/P/LOST.BAS", false), FileKind::NotAnalyzed},
      {Add("/P/README.DOC", false), FileKind::Other},
      {0, FileKind::NoFile},
  };
  for (const auto& [file, kind] : kinds) EXPECT_EQ(query::KindOfFile(a_, file), kind) << file;

  // A library is shown like a source file, although it is not Basic. A form's resource file has a
  // view of its own.
  EXPECT_EQ(query::DecideFileShow(a_, 1).action, query::FileShowAction::ByMode);
  EXPECT_EQ(query::DecideFileShow(a_, 3).action, query::FileShowAction::ByMode);
  EXPECT_EQ(query::DecideFileShow(a_, 4).action, query::FileShowAction::InspectFrx);
  const std::pair<int32_t, const char*> messages[] = {
      {2, "Please switch to Visual Basic, save this file in text format and try again."},
      {5, "Sorry, no information available about VBX files!"},
      {6, "This file has not been analyzed yet."},
      {7, "Sorry, no information available about this file!"}};
  for (const auto& [file, text] : messages) {
    const query::FileShowDecision decision = query::DecideFileShow(a_, file);
    EXPECT_EQ(decision.action, query::FileShowAction::Message);
    EXPECT_EQ(decision.message.text, text);
    EXPECT_EQ(decision.message.icon, MessageIcon::Information);
    // The text by kind alone must agree with the text of the full decision, since callers may use
    // either.
    EXPECT_EQ(query::FileRefusal(query::KindOfFile(a_, file)).text, text);
  }
  // Once phase 1 has run, "not analyzed yet" would no longer be true of LOST.BAS. It then gets the
  // same text as a file of an unknown sort.
  a_.AnalysisPhase = 1;
  EXPECT_EQ(query::DecideFileShow(a_, 6).message.text,
            "Sorry, no information available about this file!");
}

// Three refusals with a text each: nothing selected, a file that is not Basic, and Basic saved in
// binary form. The texts name the file without its directory.
TEST_F(FileDecisionTest, HypertextNeedsABasicFileSavedAsText) {
  const int32_t text = Add("/P/MAIN.FRM", true);
  const int32_t binary = Add("/P/SEARCH.FRM", true, true);
  const int32_t vbx = Add("/P/GRID.VBX", false);
  EXPECT_TRUE(query::DecideHypertext(a_, text).open);
  EXPECT_EQ(query::DecideHypertext(a_, 0).message.text,
            "Select a file or a procedure to see and press the Hypertext button again.");
  EXPECT_EQ(query::DecideHypertext(a_, vbx).message.text,
            "Cannot show hypertext, file GRID.VBX is not a Basic file.");
  EXPECT_EQ(query::DecideHypertext(a_, binary).message.text,
            "Cannot show hypertext, file SEARCH.FRM was not saved in text format.");
  EXPECT_EQ(query::DecideHypertext(a_, binary).message.icon, MessageIcon::Exclamation);
  // An index past the table is treated like 0, as no file, and is not read from the table.
  EXPECT_EQ(query::HypertextKindOf(a_, 99), query::HypertextKind::NoFile);
}

}  // namespace
}  // namespace vexilo::testing
