// The table operations: limits, duplicates, look-ups and the public procedure search.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include <string>
#include <thread>
#include <vector>

#include "engine/phase2/dead_code.h"
#include "engine/saved_analysis.h"
#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class TablesTest : public AnalysisTest {
 protected:
  int32_t AddProcNamed(const std::string& name, int32_t fileIdx) {
    ProcRecord& p = a.AddProc();
    p.Name = name;
    p.FileIdx = fileIdx;
    a.GrowProcsIfNearFull();
    return a.NumProcs;
  }
};

TEST_F(TablesTest, AddCallIgnoresSelfDuplicatesAndTheFiftyFirstCallee) {
  for (int i = 0; i < 60; ++i) AddProcNamed("P" + std::to_string(i), 0);
  a.AddCall(1, 1);
  EXPECT_EQ(a.Procs[1].Calls.Count(), 0);
  a.AddCall(1, 2);
  a.AddCall(1, 2);
  EXPECT_EQ(a.Procs[1].Calls.Count(), 1);
  for (int callee = 3; callee <= 60; ++callee) a.AddCall(1, callee);
  EXPECT_EQ(a.Procs[1].Calls.Count(), kMaxCalls);
  EXPECT_EQ(a.Procs[1].Calls.Item(kMaxCalls), 51);
}

TEST_F(TablesTest, AddFileUseFillsNeededByEvenWhenNeedsIsFull) {
  for (int i = 0; i < 60; ++i) a.AddFile("F" + std::to_string(i));
  for (int used = 2; used <= 52; ++used) a.AddFileUse(1, used);
  EXPECT_EQ(a.Files[1].Needs.count, kMaxNeeds);
  a.AddFileUse(1, 55);
  EXPECT_FALSE(a.Files[1].Needs.Contains(55));
  EXPECT_TRUE(a.Files[55].NeededBy.Contains(1));
  a.AddFileUse(3, 3);
  EXPECT_EQ(a.Files[3].Needs.count, 0);
  EXPECT_EQ(a.Files[3].NeededBy.count, 1);  // only file 1
}

TEST_F(TablesTest, AddIdentRefKeepsFiftyDistinctFiles) {
  a.AddFile("A.BAS");
  a.AddIdent(1, "global", "x", "", "");
  for (int f = 1; f <= 60; ++f) a.AddIdentRef(1, f);
  a.AddIdentRef(1, 1);
  EXPECT_EQ(a.Idents[1].RefFiles.Count(), kMaxRefFiles);
}

TEST_F(TablesTest, AddIdentSetsFlagsFromTheKeyword) {
  struct Case {
    const char* keyword;
    bool global;
    bool isConst;
  };
  const Case cases[] = {{"Global ", true, false}, {"global const ", true, true},
                        {"dim ", false, false},   {"CONST", false, true},
                        {"", false, false},       {"static", false, false}};
  a.AddFile("A.BAS");
  int n = 0;
  for (const Case& c : cases) {
    a.AddIdent(1, c.keyword, "n" + std::to_string(++n), "", "");
    EXPECT_EQ(a.Idents[a.NumIdents].IsGlobal, c.global) << c.keyword;
    EXPECT_EQ(a.Idents[a.NumIdents].IsConst, c.isConst) << c.keyword;
  }
  EXPECT_EQ(a.Files[1].FirstIdent, 1);
  EXPECT_EQ(a.Files[1].IdentCount, 6);
}

// Visual Basic refuses a second declaration of a name in one module: the first one stands.
TEST_F(TablesTest, ANameDeclaredAgainInTheSameFileIsNotAddedAgain) {
  a.AddFile("A.BAS");
  a.AddFile("B.BAS");
  a.AddIdent(1, "dim", "Total", "", "Integer");
  a.AddIdent(1, "global", "TOTAL", "", "Long");
  a.AddIdent(2, "dim", "total", "", "");
  a.AddIdent(1, "const", std::string(40, 'k') + "first", "1", "");
  a.AddIdent(1, "const", std::string(40, 'K') + "second", "2", "");
  ASSERT_EQ(a.NumIdents, 3);
  EXPECT_EQ(a.Idents[1].TypeName(), "Integer");
  EXPECT_FALSE(a.Idents[1].IsGlobal);
  EXPECT_EQ(a.Idents[2].FileIdx, 2);
  EXPECT_EQ(a.Idents[3].Extra(), "1");
  EXPECT_EQ(a.Files[1].IdentCount, 2);
  EXPECT_EQ(a.Files[2].FirstIdent, 2);
}

TEST_F(TablesTest, TablesGrowInStepsOfFifty) {
  a.AddFile("A.BAS");
  for (int i = 0; i < 51; ++i) a.AddIdent(1, "dim", "v" + std::to_string(i), "", "");
  EXPECT_EQ(a.IdentCap, 100);
  EXPECT_EQ(a.Idents[51].Name(), "v50");
  for (int i = 0; i < 98; ++i) AddProcNamed("p", 1);
  EXPECT_EQ(a.ProcCap, 150);  // grown when NumProcs came within 2 of 100
  for (int i = 0; i < 51; ++i) a.AddPublicProc(a.Procs[1]);
  EXPECT_EQ(a.PublicProcCap, 100);
}

TEST_F(TablesTest, LongNamesAreCutToTheirFields) {
  const std::string name45(45, 'n');
  a.AddFile("A.BAS");
  a.AddIdent(1, "global", name45, std::string(70, 'x'), "");
  EXPECT_EQ(a.Idents[1].Name(), std::string(40, 'n'));
  EXPECT_EQ(a.Idents[1].Extra().size(), 60u);
  EXPECT_EQ(a.FindIdent(name45, 1), 0);
  EXPECT_EQ(a.FindIdent(std::string(40, 'N') + "  ", 1), 1);
}

TEST_F(TablesTest, FindIdentWantsTheSameFileOrGlobal) {
  a.AddFile("A.BAS");
  a.AddFile("B.BAS");
  a.AddIdent(1, "dim", "Count", "", "");
  a.AddIdent(2, "global", "Count", "", "");
  EXPECT_EQ(a.FindIdent("count", 1), 1);
  EXPECT_EQ(a.FindIdent("COUNT", 2), 2);
  EXPECT_EQ(a.FindIdent("count", 3), 2);
  EXPECT_EQ(a.FindIdent("other", 1), 0);
}

TEST_F(TablesTest, FindProcAndNextProcLineStayInsideTheFile) {
  a.AddFile("A.BAS");
  a.AddFile("B.BAS");
  a.Files[1].FirstProc = AddProcNamed("(declarations)", 1);
  a.Procs[AddProcNamed("Alpha", 1)].DeclLine = 5;
  a.Files[2].FirstProc = AddProcNamed("(declarations)", 2);
  a.Procs[AddProcNamed("Beta", 2)].DeclLine = 7;
  EXPECT_EQ(a.FindProc(1, "ALPHA"), 2);
  EXPECT_EQ(a.FindProc(1, "Beta"), 0);
  EXPECT_EQ(a.FindProc(2, "beta"), 4);
  EXPECT_EQ(a.NextProcLine(1), 5);
  EXPECT_EQ(a.NextProcLine(2), 0);  // last of its file, though a file follows
  EXPECT_EQ(a.NextProcLine(4), 0);
}

TEST_F(TablesTest, FindLocalSearchesOnlyTheProceduresRun) {
  AddProcNamed("One", 0);
  AddProcNamed("Two", 0);
  a.AddLocal("x", 1);
  a.AddLocal("y", 2);
  EXPECT_EQ(a.FindLocal("X", 1), 1);
  EXPECT_EQ(a.FindLocal("y", 1), 0);
  EXPECT_EQ(a.FindLocal("y", 2), 2);
}

// Every entry, and every name before, between and after the entries, for every size.
TEST_F(TablesTest, FindPublicProcFindsEveryEntryOfEverySize) {
  for (int n = 1; n <= 64; ++n) {
    a.ResetProject();
    for (int i = 1; i <= n; ++i) {
      ProcRecord& p = a.AddProc();
      char name[8];
      std::snprintf(name, sizeof name, "b%03d", i * 2);
      p.Name = name;
      a.AddPublicProc(p);
      a.GrowProcsIfNearFull();
    }
    a.SortPublicProcs(1, a.NumPublicProcs);
    for (int i = 1; i <= n; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "B%03d", i * 2);
      EXPECT_EQ(a.FindPublicProc(name), i) << "n=" << n << " " << name;
      std::snprintf(name, sizeof name, "b%03d", i * 2 + 1);
      EXPECT_EQ(a.FindPublicProc(name), 0) << "n=" << n << " " << name;
    }
    EXPECT_EQ(a.FindPublicProc("a"), 0);
    EXPECT_EQ(a.FindPublicProc("b000"), 0);
    EXPECT_EQ(a.FindPublicProc("c"), 0);
  }
}

// The index made by the sort finds every name in either case, trailing blanks ignored, and
// nothing for names the table lacks; a new public procedure drops it until the next sort.
TEST_F(TablesTest, FindPublicProcAfterTheSortFindsEveryNameAndNoOther) {
  auto add = [this](const char* name) {
    ProcRecord& p = a.AddProc();
    p.Name = name;
    a.AddPublicProc(p);
    a.GrowProcsIfNearFull();
  };
  for (const char* name : {"Echo", "alpha", "ECHO", "Bravo", "echo", "ALPHA", "delta"}) add(name);
  auto expectAnswers = [&](const char* when) {
    for (const char* name : {"echo", "ECHO  ", "Alpha", "bravo", "Delta"}) {
      const int32_t found = a.FindPublicProc(name);
      ASSERT_NE(found, 0) << when << " " << name;
      EXPECT_TRUE(EqualsIgnoreCase(a.Procs[found].Name, TrimTrailingSpaces(name)))
          << when << " " << name;
    }
    for (const std::string& name : {std::string("eco"), std::string(), std::string(70, 'e')})
      EXPECT_EQ(a.FindPublicProc(name), 0) << when << " " << name;
  };
  a.SortPublicProcs(1, a.NumPublicProcs);
  expectAnswers("sorted");
  add("Zulu");
  EXPECT_EQ(a.FindPublicProc("zulu"), a.NumProcs);  // found by the search, unsorted
  a.SortPublicProcs(1, a.NumPublicProcs);
  expectAnswers("sorted again");
}

TEST_F(TablesTest, SortPublicProcsIgnoresCaseAndKeepsRepeatedNames) {
  for (const char* name : {"delta", "Alpha", "charlie", "ALPHA", "bravo"}) {
    ProcRecord& p = a.AddProc();
    p.Name = name;
    a.AddPublicProc(p);
  }
  a.SortPublicProcs(1, a.NumPublicProcs);
  std::vector<std::string> sorted;
  for (int i = 1; i <= a.NumPublicProcs; ++i) sorted.push_back(a.PublicProcs[i].Name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "ALPHA", "bravo", "charlie", "delta"}));
  EXPECT_NE(a.FindPublicProc("alpha"), 0);
}

// A table big enough to be sorted in parts on several threads comes out as on one: repeated
// names in their order of registration whichever part they were in, and each found.
TEST_F(TablesTest, SortOfABigPublicTableIsTheSameOnOneThreadAndOnSeveral) {
  auto sortedNames = [this](int jobs) {
    a.ResetProject();
    a.Jobs = jobs;
    for (int i = 0; i < 40000; ++i) {
      // Names repeat across the table in different cases; the index tells the entries apart.
      const std::string name = (i % 3 == 0 ? "PROC" : "proc") + std::to_string((i * 7919) % 5000);
      const int32_t idx = AddProcNamed(name, 1);
      a.Procs[idx].IsPublic = true;
      a.AddPublicProc(a.Procs[idx]);
    }
    a.SortPublicProcs(1, a.NumPublicProcs);
    std::vector<std::pair<std::string, int32_t>> out;
    for (int32_t k = 1; k <= a.NumPublicProcs; ++k)
      out.emplace_back(a.PublicProcs[k].Name, a.PublicProcs[k].ProcIdx);
    return out;
  };
  const auto one = sortedNames(1);
  // Two parts, three (an odd run left over at a merge), eight.
  for (const int jobs : {2, 3, 16}) EXPECT_EQ(sortedNames(jobs), one) << jobs;
  EXPECT_TRUE(EqualsIgnoreCase(a.Procs[a.FindPublicProc("Proc4999")].Name, "proc4999"));
  EXPECT_EQ(a.FindPublicProc("proc5000"), 0);
}

// The calls of a big project are gathered on several threads; the procedures marked alive are
// those one thread marks, and those a walk over the records themselves reaches from the event
// procedures (a few procedures call none, some call several, callees anywhere in the table).
// The walk on a thread of its own marks the same when finished, and nothing when let go.
TEST_F(TablesTest, DeadCodeOnSeveralThreadsMarksWhatOneThreadMarks) {
  enum class Walk { Here, Apart, LetGo, Gathered, Overlapping, GatheredTwice, GatheredLetGo };
  auto aliveFlags = [this](int jobs, Walk walk = Walk::Here) {
    a.ResetProject();
    a.Jobs = jobs;
    a.AddFile("MAIN.FRM");
    a.Files[1].IsForm = true;
    a.AddFile("WORK.BAS");
    std::mt19937 random(5);
    for (int i = 1; i <= 40000; ++i)
      AddProcNamed(i % 500 == 0 ? "Form_Click" + std::to_string(i) : "P" + std::to_string(i),
                   i % 500 == 0 ? 1 : 2);
    for (int32_t p = 1; p <= a.NumProcs; ++p)
      for (int c = static_cast<int>(random() % 4); c > 0; --c)
        a.AddCall(p, 1 + static_cast<int32_t>(random() % 40000));
    std::vector<bool> reached(static_cast<std::size_t>(a.NumProcs) + 1, false);
    std::vector<int32_t> pending;
    for (int32_t p = 500; p <= a.NumProcs; p += 500) pending.push_back(p);
    while (!pending.empty()) {
      const int32_t p = pending.back();
      pending.pop_back();
      if (reached[p]) continue;
      reached[p] = true;
      for (int i = 1; i <= a.Procs[p].Calls.Count(); ++i)
        pending.push_back(a.Procs[p].Calls.Item(i));
    }
    if (walk == Walk::Here) {
      MarkAlive(a);
    } else if (walk >= Walk::Gathered) {
      // Two runs gathered on threads of their own, with gaps before, between and after them;
      // or, one after the other, overlapping, or one file twice, which no project's files do:
      // the walk then gathers everything afresh. Let go before the end, it marks nothing.
      auto gathering = std::make_unique<CallGathering>(a);
      if (walk == Walk::Gathered || walk == Walk::GatheredLetGo) {
        std::thread first([&] { gathering->Gather(a, 1, 100, 15000); });
        std::thread second([&] { gathering->Gather(a, 2, 20000, 30000); });
        first.join();
        second.join();
      } else if (walk == Walk::Overlapping) {
        gathering->Gather(a, 1, 100, 15000);
        gathering->Gather(a, 2, 14000, 30000);
      } else {
        gathering->Gather(a, 1, 100, 15000);
        gathering->Gather(a, 1, 20000, 30000);
      }
      if (walk != Walk::GatheredLetGo) {
        AliveMarking marking(a, std::move(gathering));
        marking.Finish(a);
      }
    } else {
      AliveMarking marking(a);
      if (walk == Walk::Apart) marking.Finish(a);
    }
    std::vector<bool> alive(1, false);
    for (int32_t p = 1; p <= a.NumProcs; ++p) alive.push_back(a.Procs[p].IsAlive);
    if (walk == Walk::LetGo || walk == Walk::GatheredLetGo)
      EXPECT_EQ(std::count(alive.begin(), alive.end(), true), 0) << jobs;
    else
      EXPECT_EQ(alive, reached) << jobs;
    return alive;
  };
  const std::vector<bool> one = aliveFlags(1);
  const auto count = std::count(one.begin(), one.end(), true);
  EXPECT_GT(count, 1000);
  EXPECT_LT(count, 40000);
  for (const int jobs : {3, 16}) EXPECT_EQ(aliveFlags(jobs), one) << jobs;
  for (const int jobs : {1, 16}) EXPECT_EQ(aliveFlags(jobs, Walk::Apart), one) << jobs;
  EXPECT_EQ(aliveFlags(16, Walk::Gathered), one);
  EXPECT_EQ(aliveFlags(16, Walk::Overlapping), one);
  EXPECT_EQ(aliveFlags(16, Walk::GatheredTwice), one);
  aliveFlags(16, Walk::LetGo);
  aliveFlags(16, Walk::GatheredLetGo);
}

TEST_F(TablesTest, AddFileStopsAtTheLimitButKeepsCounting) {
  for (int i = 1; i <= 252; ++i) a.AddFile("F" + std::to_string(i) + ".BAS");
  EXPECT_EQ(a.NumFiles, kMaxFiles);
  EXPECT_EQ(a.Files[250].Path, "F250.BAS");
  EXPECT_EQ(host.listed.size(), 250u);
  EXPECT_EQ(host.counters[Counter::AllFiles], 250);
}

// The name index grows by rehashing and loses entries on a roll-back; every answer must stay
// the one a scan of the table in order gives.
TEST_F(TablesTest, FindIdentAgreesWithAScanThroughGrowthAndRollBack) {
  for (int f = 0; f < 3; ++f) a.AddFile("F" + std::to_string(f) + ".BAS");
  const auto scan = [this](const std::string& name, int32_t fileIdx) {
    for (int32_t k = 1; k <= a.NumIdents; ++k)
      if (EqualsIgnoreCase(a.Idents[k].Name(), name) &&
          (a.Idents[k].FileIdx == fileIdx || a.Idents[k].IsGlobal))
        return k;
    return 0;
  };
  const auto addMany = [this](int from, int to) {
    for (int i = from; i < to; ++i)
      a.AddIdent(1 + i % 3, i % 7 == 0 ? "global" : "dim",
                 (i % 2 ? "Name" : "NAME") + std::to_string(i % 700), "", "");
  };
  const auto agrees = [&] {
    for (int n = 0; n < 520; ++n)
      for (int32_t f = 1; f <= 3; ++f) {
        const std::string name = "name" + std::to_string(n);
        if (a.FindIdent(name, f) != scan(name, f)) return false;
      }
    return true;
  };
  addMany(0, 3000);
  EXPECT_TRUE(agrees());
  const Analysis::Marks marks = a.Mark();
  addMany(3000, 5000);
  a.RollBack(marks);
  EXPECT_EQ(a.NumIdents, marks.idents);
  EXPECT_TRUE(agrees());
  a.RollBack(Analysis::Marks{3, 0, 10, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(agrees());
  addMany(0, 800);
  EXPECT_TRUE(agrees());
}

TEST_F(TablesTest, ResetProjectEmptiesEverything) {
  a.AddFile("A.BAS");
  a.Files[1].FirstProc = AddProcNamed("x", 1);
  a.AddIdent(1, "dim", "v", "", "");
  a.ResetProject();
  EXPECT_EQ(a.NumFiles + a.NumProcs + a.NumIdents, 0);
  EXPECT_EQ(a.ProcCap, 100);
  EXPECT_EQ(a.Files[1].FirstProc, 0);
  EXPECT_EQ(a.FindIdent("v", 1), 0);
}

// A saved analysis a run is done with is freed on a thread of its own: handing over the next
// one waits for it, and the tables wait for the last before they go.
TEST_F(TablesTest, ASavedAnalysisHandedOverIsFreedOnAnotherThreadBeforeTheTablesGo) {
  struct Released : SavedAnalysis {
    Released(std::atomic<int>& freed, std::thread::id& freedOn) : freed(freed), freedOn(freedOn) {}
    ~Released() override {
      freedOn = std::this_thread::get_id();
      ++freed;
    }
    void MatchSection(Analysis&, int32_t) override {}
    bool LoadFileSection(Analysis&, int32_t) override { return false; }
    bool ReadReferences(Analysis&) override { return false; }
    bool HasReferences(const Analysis&, int32_t) const override { return false; }
    void ApplyReferences(Analysis&, int32_t) override {}
    void ApplyReferencesAhead(Analysis&, int, CallGathering*) override {}
    int64_t UnchangedSize(int32_t) const override { return -1; }
    std::atomic<int>& freed;
    std::thread::id& freedOn;
  };
  std::atomic<int> freed{0};
  std::thread::id freedOn;
  {
    Analysis tables(host, files);
    tables.ReleaseLater(std::make_unique<Released>(freed, freedOn));
    tables.ReleaseLater(std::make_unique<Released>(freed, freedOn));
    EXPECT_GE(freed.load(), 1);
  }
  EXPECT_EQ(freed.load(), 2);
  EXPECT_NE(freedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace vexilo::testing
