// Phase 2 and the dead-code pass on small projects: how each word resolves, decision
// counts, file uses and which procedures are alive.
#include <gtest/gtest.h>

#include "engine/phase2/dead_code.h"
#include "engine/query/event_procs.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

// The helpers turn the record numbers in the analysis tables into names or plain lists, so they
// give sensible answers only after AnalyzeFully has filled the tables.
class ReferenceTest : public AnalysisTest {
 protected:
  // Walks the procedure's call list, which counts from 1, and looks up each callee's name. The
  // names come back in list order, so a comparison checks the order and number of calls as well as
  // the names.
  std::vector<std::string> CallsOf(const std::string& name) const {
    std::vector<std::string> out;
    const ProcRecord& p = a.Procs[P(name)];
    for (int i = 1; i <= p.Calls.Count(); ++i) out.push_back(a.Procs[p.Calls.Item(i)].Name);
    return out;
  }
  bool Alive(const std::string& name) const { return a.Procs[P(name)].IsAlive; }
  // Slot 0 of items is unused and count gives the length in use, so the copy runs from slot 1
  // through slot count and ignores whatever the vector holds beyond that.
  std::vector<int32_t> Needs(int32_t file) const {
    const auto& list = a.Files[file].Needs;
    return std::vector<int32_t>(list.items.begin() + 1, list.items.begin() + 1 + list.count);
  }
};

TEST_F(ReferenceTest, WordsResolveInTheirOrder) {
  // The files are numbered in project order: MAIN.FRM is 1, OTHER.FRM 2 and MOD.BAS 3. Form_Load
  // puts one word of each kind on its own line: a local, a public procedure, a variable of its own
  // form, a foreign module-level variable, a form name and a foreign private procedure.
  project.Write("MAIN.FRM",
                "VERSION 2.00\nBegin Form frmMain\n   Begin CommandButton cmdGo\n   End\nEnd\n"
                "Dim FormCount As Integer\n"
                "Sub Form_Load ()\n    Dim Shadow\n    Shadow = 1\n    Setup\n    FormCount = 2\n"
                "    Hidden = 3\n    frmOther.Show\n    PrivateHelper\nEnd Sub\n"
                "Sub cmdGo_Click ()\n    Local\nEnd Sub\n"
                "Sub Local ()\nEnd Sub\n");
  project.Write("OTHER.FRM",
                "VERSION 2.00\nBegin Form frmOther\nEnd\nSub PrivateHelper ()\nEnd Sub\n");
  project.Write("MOD.BAS",
                "Global Counter As Integer\nDim Hidden As Integer\n"
                "Sub Setup ()\n    Counter = Counter + 1\nEnd Sub\nSub Shadow ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("MAIN.FRM\nOTHER.FRM\nMOD.BAS\n"));
  // The local name wins over the public procedure; a private procedure of another form and
  // a module-level variable of another file resolve to nothing.
  EXPECT_EQ(CallsOf("Form_Load"), std::vector<std::string>{"Setup"});
  // Procedures of a form are private, but a call from within the same form still finds them.
  EXPECT_EQ(CallsOf("cmdGo_Click"), std::vector<std::string>{"Local"});
  // Naming a form uses its file; no call.
  EXPECT_EQ(Needs(1), (std::vector<int32_t>{3, 2}));
  // NeededBy is the reverse of Needs: file 1 uses file 2, so file 2 must list file 1.
  EXPECT_TRUE(a.Files[2].NeededBy.Contains(1));
  const int32_t counter = a.FindIdent("Counter", 3);
  EXPECT_TRUE(a.Idents[counter].IsAlive);
  // Setup names Counter twice, but both uses lie in MOD.BAS, and RefFiles holds each file once.
  EXPECT_EQ(a.Idents[counter].RefFiles.Count(), 1);
  EXPECT_TRUE(a.Idents[a.FindIdent("FormCount", 1)].IsAlive);
  // Form_Load assigns to Hidden, but Dim keeps the variable inside MOD.BAS, so that use does not
  // reach it.
  EXPECT_FALSE(a.Idents[a.FindIdent("Hidden", 3)].IsAlive);
  EXPECT_EQ(a.AnalysisPhase, 2);
}

TEST_F(ReferenceTest, DecisionCounts) {
  project.Write(
      "M.BAS",
      "Function Pick (n)\n    Select Case n\n    Case 1\n    Case 2\n    Case Else\n"
      "    End Select\nEnd Function\n"
      "Sub OneIf (n)\n    If n Then n = 0\nEnd Sub\n"
      "Sub Loops (n)\n    Do\n        Exit Do\n    Loop\n    While n\n    Wend\n"
      "    For n = 1 To 2: Next n\n    If n And n Or n Then n = 1 ElseIf n Then n = 2\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("M.BAS\n"));
  // Two for Case 1 and Case 2; neither Select Case nor Case Else adds a decision.
  EXPECT_EQ(a.Procs[P("Pick")].Decisions, 2);
  // A one-line If counts although no End If follows.
  EXPECT_EQ(a.Procs[P("OneIf")].Decisions, 1);
  // The five are Do, While, For, If and ElseIf. Exit Do, the closing words and the And and Or
  // inside the condition add nothing.
  EXPECT_EQ(a.Procs[P("Loops")].Decisions, 5);
}

TEST_F(ReferenceTest, DeadCodeStartsAtFormEventProcedures) {
  // tmrTick_Timer matches a control of this form and Form_Unload matches the form itself.
  // btnOther_Click looks like an event procedure too, but its control belongs to OTHER.FRM.
  project.Write(
      "MAIN.FRM",
      "VERSION 2.00\nBegin Form frmMain\n   Begin Timer tmrTick\n   End\nEnd\n"
      "Sub tmrTick_Timer ()\n    Reached\nEnd Sub\nSub Form_Unload (Cancel As Integer)\nEnd Sub\n"
      "Sub btnOther_Click ()\n    Orphan\nEnd Sub\n");
  project.Write(
      "OTHER.FRM",
      "VERSION 2.00\nBegin Form frmOther\n   Begin CommandButton btnOther\n   End\nEnd\n");
  project.Write("MOD.BAS",
                "Sub Main ()\n    FromMain\nEnd Sub\nSub FromMain ()\nEnd Sub\n"
                "Sub Reached ()\n    Deeper\nEnd Sub\nSub Deeper ()\nEnd Sub\n"
                "Sub Recurse ()\n    Recurse\nEnd Sub\nSub Orphan ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("MAIN.FRM\nOTHER.FRM\nMOD.BAS\n"));
  // Life spreads along calls: tmrTick_Timer reaches Reached, which reaches Deeper. Form_Unload is
  // an entry point in its own right.
  EXPECT_TRUE(Alive("tmrTick_Timer") && Alive("Form_Unload") && Alive("Reached") &&
              Alive("Deeper"));
  // A procedure's call to itself is not recorded, so recursion cannot make it look used.
  EXPECT_TRUE(CallsOf("Recurse").empty());
  EXPECT_FALSE(Alive("Recurse"));
  // The project lists a form first, so Main in the module is no entry point, and FromMain, which
  // only Main calls, stays dead with it.
  EXPECT_FALSE(Alive("Main"));
  EXPECT_FALSE(Alive("FromMain"));
  // Named after a control of another form: not an entry point.
  EXPECT_FALSE(query::IsEventProc(a, P("btnOther_Click")));
  // Its one caller is btnOther_Click, which is dead itself.
  EXPECT_FALSE(Alive("Orphan"));
}

TEST_F(ReferenceTest, AProjectThatListsAModuleFirstStartsAtSubMain) {
  // FromFormMain is called from the form's Main alone, so whether it is alive tells whether that
  // Main was taken as a starting point.
  project.Write("MAIN.FRM",
                "VERSION 2.00\nBegin Form frmMain\nEnd\nSub Form_Load ()\nEnd Sub\n"
                "Sub Main ()\n    FromFormMain\nEnd Sub\n");
  project.Write("MOD.BAS",
                "Sub Main ()\n    FromMain\nEnd Sub\nSub FromMain ()\n    Deeper\nEnd Sub\n"
                "Sub Deeper ()\nEnd Sub\nSub Orphan ()\nEnd Sub\nSub FromFormMain ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("MOD.BAS\nMAIN.FRM\n"));
  EXPECT_TRUE(query::IsStartUpMain(a, P("Main")));
  // Starting at Sub Main does not replace the form events: Form_Load is alive although nothing
  // calls it.
  EXPECT_TRUE(Alive("Main") && Alive("FromMain") && Alive("Deeper") && Alive("Form_Load"));
  EXPECT_FALSE(Alive("Orphan"));
  // A form's own Main is no start-up procedure.
  EXPECT_FALSE(Alive("FromFormMain"));
  // Listed after a form, the module's Main is called by nothing and stays dead.
  ASSERT_TRUE(AnalyzeFully("MAIN.FRM\nMOD.BAS\n"));
  // Two procedures are named Main, so the test asks about each record instead of looking one up by
  // name.
  for (int32_t p = 1; p <= a.NumProcs; ++p) EXPECT_FALSE(query::IsStartUpMain(a, p));
  EXPECT_FALSE(Alive("FromMain") || Alive("Deeper"));
}

TEST_F(ReferenceTest, FormWithoutVersionLineIsReadAsPlainBasic) {
  project.Write("OLD.FRM", "Sub Form_Load ()\n    Helper\nEnd Sub\nSub Helper ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("OLD.FRM\n"));
  EXPECT_EQ(CallsOf("Form_Load"), std::vector<std::string>{"Helper"});
  // Form_Load is the only caller, so this also shows that it counts as an event procedure in a
  // file without a form description.
  EXPECT_TRUE(Alive("Helper"));
}

TEST_F(ReferenceTest, OneProcedureFileAndLibraryCalls) {
  project.Write("ONE.BAS",
                "Declare Function GetTickCount Lib \"User\" () As Long\n"
                "Sub Only ()\n    x = GetTickCount()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("ONE.BAS\n"));
  EXPECT_EQ(CallsOf("Only"), std::vector<std::string>{"GetTickCount"});
  // The library gets a file record of its own, numbered after the project's files, here 2.
  EXPECT_EQ(Needs(1), std::vector<int32_t>{2});
  // Declared library procedures come after the procedures read from source, so this one is the
  // last record.
  EXPECT_EQ(a.Procs[a.NumProcs].Name, "GetTickCount");
  EXPECT_EQ(a.Procs[a.NumProcs].FileIdx, 2);
}

TEST_F(ReferenceTest, StopInPhaseTwoKeepsPhaseOne) {
  project.Write("A.BAS", "Sub A ()\n    B\nEnd Sub\nSub B ()\nEnd Sub\n");
  host.stopAfterChecks = 1;  // after file 1 of phase 1 nothing; the next test stops
  // The steps are run by hand so that the exact result of Analyze can be checked.
  a.ProjectPath = project.Write("S.MAK", "A.BAS\n");
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  EXPECT_EQ(Analyze(a, nullptr), OpenResult::Stopped);
  // The phase number names the last phase completed, so stopping during phase 2 leaves it at 1.
  EXPECT_EQ(a.AnalysisPhase, 1);
  EXPECT_FALSE(a.AnalysisCompleted);
  EXPECT_EQ(host.procsListed, 1);
  // Record 1 holds the declarations of A.BAS, so record 2 is Sub A.
  EXPECT_FALSE(a.Procs[2].IsAlive);
}

TEST_F(AnalysisTest, OpenProjectChoosesTheFiles) {
  // A path without an extension gets .mak, and a dot in a directory name does not count as one. An
  // analysis file yields both paths: the project path is the same name with .mak in place of the
  // extension.
  const std::pair<const char*, ChosenFiles> cases[] = {
      {"dir/app", {"dir/app.mak", ""}},
      {"dir/APP.MAK", {"dir/APP.MAK", ""}},
      {"dir/APP.anl", {"dir/APP.mak", "dir/APP.anl"}},
      {"my.dir/app", {"my.dir/app.mak", ""}},
  };
  for (const auto& [path, expected] : cases) {
    const ChosenFiles chosen = ChooseProjectFiles(path);
    EXPECT_EQ(chosen.projectPath, expected.projectPath) << path;
    EXPECT_EQ(chosen.analysisPath, expected.analysisPath) << path;
  }
}

TEST_F(AnalysisTest, OpeningAnAnalysisFileWithoutItsProjectFileAnalysesNothing) {
  project.WriteBytes("GONE.anl", "Analysis 2.1\r\n#END FILES\r\n");
  EXPECT_EQ(OpenProject(a, project.Path("GONE.anl"), nullptr), OpenResult::NotOpened);
  // Fatal, because the next check reads the first message.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Cannot open '" + project.Path("GONE.mak") + "': No such file or directory");
  EXPECT_FALSE(a.AnalysisRunning);
  EXPECT_EQ(OpenProject(a, "", nullptr), OpenResult::NotOpened);  // the dialog was cancelled
}

TEST_F(AnalysisTest, IconFormIsLookedUpAmongTheForms) {
  // Records the file number passed for the icon. Files count from 1, so 0 means that no form was
  // shown.
  struct IconHost : RecordingHost {
    void ShowProjectIcon(int formFileIdx) override { shown = formFileIdx; }
    int shown = 0;
  } iconHost;
  Analysis b(iconHost, files);
  project.Write("A.FRM", "VERSION 2.00\nBegin Form frmA\nEnd\n");
  project.Write("B.FRM", "VERSION 2.00\nBegin Form frmB\nEnd\n");
  // The icon form is written in capitals while the form is called frmB, so the match must ignore
  // case. B.FRM is file 2.
  project.Write("WITH.MAK", "A.FRM\nB.FRM\nIconForm=\"FRMB\"\n");
  project.Write("WITHOUT.MAK", "A.FRM\nIconForm=\"frmNone\"\n");
  EXPECT_EQ(OpenProject(b, project.Path("WITH.MAK"), nullptr), OpenResult::Completed);
  EXPECT_EQ(iconHost.shown, 2);
  // Cleared so that the 2 from the first project cannot pass for an answer about the second.
  iconHost.shown = 0;
  OpenProject(b, project.Path("WITHOUT"), nullptr);
  EXPECT_EQ(iconHost.shown, 0);
}

}  // namespace
}  // namespace vexilo::testing
