// What the procedure details window shows, from the tables: the caption rules, the kind and
// file columns of the call lists, the figures and notes before and after phase 2, and the
// declaration line read again from the source as phase 1 counted it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/query/declaration_line.h"
#include "engine/query/proc_details.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

// The form description takes the first seven lines, up to the End that closes Begin Form. The
// button's caption is the text End, which must not be taken for that closing line. In the code
// below it, cmdGo_Click and Form_Load have a control or form to belong to, and Helper_Click has
// none.
const char* const kForm =
    "VERSION 2.00\n"
    "Begin Form frmGo\n"
    "   Caption = \"Go\"\n"
    "   Begin CommandButton cmdGo\n"
    "      Caption = \"End\"\n"
    "   End\n"
    "End\n"
    "Sub cmdGo_Click ()\n"
    "  Publish\n"
    "End Sub\n"
    "Sub Form_Load ()\n"
    "  Twice 2\n"
    "End Sub\n"
    "Sub Helper_Click ()\n"
    "End Sub\n"
    "Function Twice (x As Integer) As Integer\n"
    "  Twice = x * 2\n"
    "End Function\n";

// Publish and Hidden call each other across the private boundary, and nothing calls Count, which
// makes it the dead procedure of the tests. The two Declare lines bring in one DLL function and
// one DLL sub, both used here.
const char* const kModule =
    "Declare Function GetTickCount Lib \"User\" () As Long\n"
    "Declare Sub MessageBeep Lib \"User\" (ByVal N As Integer)\n"
    "Sub Publish ()\n"
    "  Hidden\n"
    "  MessageBeep 0\n"
    "End Sub\n"
    "Private Sub Hidden ()\n"
    "  If GetTickCount() > 0 Then Publish\n"
    "End Sub\n"
    "Private Function Count () As Integer\n"
    "End Function\n";

class ProcDetailsTest : public AnalysisTest {
 protected:
  // Only writes the sources. The tests run the analysis themselves, because they differ in how
  // deep it has to go.
  void SetUp() override {
    project.Write("GO.FRM", kForm);
    project.Write("MOD.BAS", kModule);
  }
  bool Analyze(RunDepth depth) { return AnalyzeProject("GO.FRM\nMOD.BAS\n", "TEST.MAK", depth); }

  // The index and the record it names are passed together and must belong to the same procedure,
  // so both come from one name. The name has to be in the tables already, so an Analyze call comes
  // first.
  query::ProcDetails Details(const std::string& name) {
    return query::DescribeProc(a, P(name), a.Procs[P(name)]);
  }
  static std::vector<std::string> Texts(const std::vector<query::ProcLine>& lines) {
    std::vector<std::string> texts;
    for (const query::ProcLine& line : lines) texts.push_back(line.text);
    return texts;
  }
  // Folds success and failure into one string, so that a test compares a single value. "(failed)"
  // cannot be mistaken for a line of the sources above. A caller that passes no error pointer
  // drops the message.
  std::string Declaration(const std::string& name, std::string* error = nullptr) {
    std::string line, ignored;
    const bool read =
        query::ReadDeclarationLine(a, a.Procs[P(name)], &line, error ? error : &ignored);
    return read ? line : "(failed)";
  }
};

// Phase 1 is enough here: captions rest on the procedure's kind, its name and the controls of its
// form, not on recorded calls. An underscore alone does not make an event, as Helper_Click shows.
TEST_F(ProcDetailsTest, CaptionsFollowTheKindOfProcedure) {
  ASSERT_TRUE(Analyze(RunDepth::PhaseOne));
  const std::pair<const char*, const char*> cases[] = {
      {"(declarations of form frmGo)", "(declarations of form frmGo)"},
      {"cmdGo_Click", "Event: cmdGo_Click"},
      {"Form_Load", "Event: Form_Load"},
      // No control of that name: an ordinary Sub despite the underscore.
      {"Helper_Click", "Sub: Helper_Click"},
      {"Twice", "Function: Twice"},
      {"Hidden", "Sub: Hidden"},
      {"GetTickCount", "DLL Function: GetTickCount"},
      {"MessageBeep", "DLL Sub: MessageBeep"},
  };
  for (const auto& [name, caption] : cases) EXPECT_EQ(Details(name).caption, caption) << name;
}

// Needs the complete run, since the call lists are filled by phase 2. A call line is name, kind
// and file, separated by tabs, and the last tab stays even when the file column is empty.
TEST_F(ProcDetailsTest, KindTextsAndTheFileColumnOfCallLines) {
  ASSERT_TRUE(Analyze(RunDepth::Complete));
  const std::pair<const char*, const char*> kinds[] = {
      {"Publish", "Sub"},     {"Hidden", "Private Sub"}, {"Count", "Private Function"},
      {"Twice", "Function"},  {"Helper_Click", "Sub"},   {"GetTickCount", "Function"},
      {"MessageBeep", "Sub"}, {"(declarations)", ""},
  };
  // The kind text is empty for a declarations record, which is neither Sub nor Function. DLL
  // procedures get the plain kind here, without the "DLL" that their captions carry.
  for (const auto& [name, kind] : kinds) EXPECT_EQ(query::CallKindText(a, P(name)), kind) << name;

  // Callers in the same file leave the file column empty; those elsewhere name their file.
  EXPECT_EQ(Texts(Details("Publish").calledBy),
            (std::vector<std::string>{"cmdGo_Click\tSub\tGO.FRM", "Hidden\tPrivate Sub\t"}));
  // The order is that of the calls in the body: Hidden first, then MessageBeep. A DLL procedure
  // belongs to the entry of its library, so its file column reads USER, from Lib "User", and not
  // MOD.BAS where the Declare stands.
  EXPECT_EQ(Texts(Details("Publish").calls),
            (std::vector<std::string>{"Hidden\tPrivate Sub\t", "MessageBeep\tSub\tUSER"}));
  // A call line also carries the index of the procedure it names, so that a viewer can go there
  // without parsing the text.
  EXPECT_EQ(Details("Publish").calls[0].procIdx, P("Hidden"));
  // The history line has no kind column and names the file in full, as it has no current file to
  // be compared with.
  EXPECT_EQ(Details("Publish").historyLine.text, "Publish\tMOD.BAS");
}

TEST_F(ProcDetailsTest, FiguresAndListsAfterPhaseTwo) {
  ASSERT_TRUE(Analyze(RunDepth::Complete));
  // Hidden contains one decision, its If, and gets complexity 2. Its code lines come to 2 although
  // the procedure takes three lines of source.
  const query::ProcDetails hidden = Details("Hidden");
  EXPECT_EQ(hidden.dead, "No");
  EXPECT_EQ(hidden.complexity, "2");
  EXPECT_EQ(hidden.codeLines, "2");
  EXPECT_TRUE(hidden.callsEnabled && hidden.calledByEnabled && hidden.hypertextAllowed);
  // No statement in either file calls Count, and it is not an event.
  EXPECT_EQ(Details("Count").dead, "Yes");

  // The declarations record can be neither dead nor alive, so that figure is a note. Its
  // complexity is still a number, 0, unlike that of a DLL procedure.
  const query::ProcDetails decl = Details("(declarations)");
  EXPECT_EQ(decl.dead, "N/A (declarations)");
  EXPECT_EQ(decl.complexity, "0");

  // A DLL procedure has no Basic body, so its figures are N/A and its calls list is disabled, with
  // a note as its one line. Being called is known all the same: Publish is listed, with MOD.BAS as
  // its file because the callee belongs to USER.
  const query::ProcDetails dll = Details("MessageBeep");
  EXPECT_EQ(dll.complexity, "N/A");
  EXPECT_EQ(dll.codeLines, "N/A");
  EXPECT_EQ(dll.dead, "No");
  EXPECT_FALSE(dll.callsEnabled);
  EXPECT_FALSE(dll.hypertextAllowed);
  EXPECT_EQ(Texts(dll.calls), std::vector<std::string>{"DLL procedures cannot be analyzed"});
  EXPECT_TRUE(dll.calledByEnabled);
  EXPECT_EQ(Texts(dll.calledBy), std::vector<std::string>{"Publish\tSub\tMOD.BAS"});
}

// The phase is looked at before the kind of record. The declarations and the DLL function also say
// "Wait...", although after phase 2 they would show N/A for some of these figures.
TEST_F(ProcDetailsTest, BeforePhaseTwoTheFiguresWaitAndTheListsAreNotAnalyzed) {
  ASSERT_TRUE(Analyze(RunDepth::PhaseOne));
  for (const char* name : {"Publish", "(declarations)", "GetTickCount"}) {
    const query::ProcDetails d = Details(name);
    EXPECT_EQ(d.dead, "Wait...") << name;
    EXPECT_EQ(d.complexity, "Wait...") << name;
    EXPECT_FALSE(d.callsEnabled || d.calledByEnabled) << name;
    EXPECT_EQ(Texts(d.calls), std::vector<std::string>{"Not analyzed yet"}) << name;
    EXPECT_EQ(Texts(d.calledBy), std::vector<std::string>{"Not analyzed yet"}) << name;
    // A note names no procedure. Index 0 is no record of the tables, which start at 1, so it tells
    // a note from a call.
    EXPECT_EQ(d.calls[0].procIdx, 0);
  }
}

// Phase 2 records no call of a procedure to itself, but an analysis file may hold one.
TEST_F(ProcDetailsTest, AProcedureCallingItselfIsInBothLists) {
  ASSERT_TRUE(Analyze(RunDepth::Complete));
  // The call is put in by hand before Details is asked, so both lists are built from a table that
  // holds it. Twice then stands behind Form_Load among its own callers, in table order.
  a.Procs[P("Twice")].Calls.AddUnique(P("Twice"));
  const query::ProcDetails d = Details("Twice");
  EXPECT_EQ(Texts(d.calls), std::vector<std::string>{"Twice\tFunction\t"});
  EXPECT_EQ(Texts(d.calledBy), (std::vector<std::string>{"Form_Load\tSub\t", "Twice\tFunction\t"}));
}

TEST_F(ProcDetailsTest, TheDeclarationLineIsCountedAfterTheFormDescription) {
  ASSERT_TRUE(Analyze(RunDepth::PhaseOne));
  EXPECT_EQ(Declaration("cmdGo_Click"), "Sub cmdGo_Click ()");
  EXPECT_EQ(Declaration("Twice"), "Function Twice (x As Integer) As Integer");
  EXPECT_EQ(Declaration("Hidden"), "Private Sub Hidden ()");
  // A DLL procedure does have a Declare statement in the source, but it counts as having no
  // declaration line, like the declarations record. Callers ask this before they read.
  EXPECT_FALSE(query::HasDeclarationLine(a.Procs[P("GetTickCount")]));
  EXPECT_FALSE(query::HasDeclarationLine(a.Procs[P("(declarations)")]));
  EXPECT_TRUE(query::HasDeclarationLine(a.Procs[P("Publish")]));
}

// A form without its VERSION line was read as plain Basic, so nothing is skipped; lines that
// end at LF alone count the same.
TEST_F(ProcDetailsTest, AFormReadAsPlainBasicSkipsNothing) {
  project.WriteBytes("OLD.FRM", "' old\nSub Go ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeProject("OLD.FRM\n", "OLD.MAK", RunDepth::PhaseOne));
  EXPECT_EQ(Declaration("Go"), "Sub Go ()");
}

TEST_F(ProcDetailsTest, AFileThatCannotBeReadGivesTheSystemsMessage) {
  ASSERT_TRUE(Analyze(RunDepth::Complete));
  std::string error;
  // Shorter than when it was analysed.
  project.Write("MOD.BAS", "Sub Publish ()\n");
  EXPECT_EQ(Declaration("Hidden", &error), "(failed)");
  EXPECT_EQ(error, "Input past end of file");
  std::filesystem::remove(project.Path("MOD.BAS"));
  EXPECT_EQ(Declaration("Hidden", &error), "(failed)");
  // With the file gone, the wording comes from the system, so the test asks only that there is
  // some.
  EXPECT_FALSE(error.empty());
  // The message box takes the error text unchanged and names the file in its title, without the
  // directory.
  const Message message = query::DeclarationReadFailure(a, a.Procs[P("Hidden")], error);
  EXPECT_EQ(message.title, "Cannot read file MOD.BAS");
  EXPECT_EQ(message.text, error);
  EXPECT_EQ(message.icon, MessageIcon::Exclamation);
}

}  // namespace
}  // namespace vexilo::testing
