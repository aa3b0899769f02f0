// Phase 1 on whole projects: forms, modules, comment headers, line ends and bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/phase1/source_scanner.h"
#include "engine/text_utils.h"
#include "support/analysis_fixture.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

// The 1-based file position of the line that starts with text.
int64_t PositionOf(const std::string& content, const std::string& text) {
  // This takes the first match anywhere in the content, so callers must pass text that does not
  // occur earlier, even in the middle of a line.
  const std::size_t at = content.find(text);
  // A missing text gives -1 and not 0, because 0 is a value that CommentPos can really have.
  return at == std::string::npos ? -1 : static_cast<int64_t>(at) + 1;
}

// Runs phase 1 on a stored project before each test. The tests read the finished tables and
// compare file positions with the text of MAIN.FRM.
class FormsFixtureTest : public AnalysisTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can index the tables
  // without checking that the analysis worked.
  void SetUp() override {
    a.ProjectPath = VEXILO_FIXTURES_DIR "/reports/forms/FORMS.MAK";
    ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
    ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
    mainText = ReadAll(VEXILO_FIXTURES_DIR "/reports/forms/MAIN.FRM");
  }
  // The text of MAIN.FRM, from which expected positions are computed instead of being written as
  // numbers.
  std::string mainText;
};

TEST_F(FormsFixtureTest, FilesFollowTheProjectWithResourceFilesAfterTheirForms) {
  ASSERT_EQ(a.NumFiles, 6);
  // The file table holds these paths in capitals, so the expected directory is converted as well.
  const std::string dir = ToUpperAscii(VEXILO_FIXTURES_DIR "/reports/forms/");
  EXPECT_EQ(a.Files[1].Path, dir + "MAIN.FRM");
  EXPECT_EQ(a.Files[2].Path, dir + "MAIN.FRX");
  EXPECT_EQ(a.Files[5].Path, dir + "TOOLS.BAS");
  EXPECT_EQ(a.Files[6].Path, "C:/WINDOWS/SYSTEM/GRID.VBX");
  EXPECT_FALSE(a.Files[2].IsBasic);
  EXPECT_FALSE(a.Files[6].IsBasic);
  EXPECT_EQ(a.Project.Title, "Form Fixture");
  EXPECT_EQ(a.Project.IconForm, "frmMain");
  EXPECT_EQ(host.listed, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Only the four source files report a kind, and false means text. The resource file and the VBX
  // are listed above but never get a kind.
  EXPECT_EQ(host.kinds, (std::map<int, bool>{{1, false}, {3, false}, {4, false}, {5, false}}));
  EXPECT_EQ(a.TotalLines, 26);
}

TEST_F(FormsFixtureTest, FormDescriptionGivesControlsArraysAndResourceReferences) {
  const FileRecord& main = a.Files[1];
  EXPECT_TRUE(main.IsForm);
  EXPECT_EQ(main.Version, 2);
  EXPECT_EQ(main.FormName, "frmMain");
  EXPECT_TRUE(main.HasOptionExplicit);
  EXPECT_FALSE(main.IsMinimizable);
  ASSERT_EQ(main.FirstCtrl, 1);
  // The form is a control record too, so the range 1 to 5 is the form and four controls.
  ASSERT_EQ(main.LastCtrl, 5);
  const ControlRecord& form = a.Controls[1];
  EXPECT_EQ(form.ClassName, "Form");
  // Level is the nesting depth: 0 for the form, 1 for a control directly on it, 2 for one inside a
  // container.
  EXPECT_EQ(form.Level, 0);
  EXPECT_EQ(form.FrxProperty, "Icon");
  EXPECT_EQ(form.FrxFile, "MAIN.FRX");
  EXPECT_EQ(form.FrxOffset, 0);
  EXPECT_EQ(a.Controls[2].Level, 1);
  const ControlRecord& option1 = a.Controls[4];
  EXPECT_EQ(option1.Name, "optKind");
  EXPECT_EQ(option1.Level, 2);
  EXPECT_TRUE(option1.IsArray);
  EXPECT_EQ(option1.Index, 1);
  // The index is padded with blanks to four characters, so element 2 sorts before element 10 when
  // names are compared as text.
  EXPECT_EQ(option1.FullName, "optKind(   1)");
  EXPECT_EQ(a.Controls[5].FrxProperty, "Picture");
  // Visual Basic writes these offsets in hexadecimal; this one is 758 in decimal.
  EXPECT_EQ(a.Controls[5].FrxOffset, 0x2F6);
}

TEST_F(FormsFixtureTest, FormProceduresAndTheirCommentHeaders) {
  const FileRecord& main = a.Files[1];
  ASSERT_EQ(main.FirstProc, 1);
  const ProcRecord& decl = a.Procs[1];
  EXPECT_EQ(decl.Name, "(declarations of form frmMain)");
  EXPECT_TRUE(decl.IsDeclarations);
  // The declarations of a form start after its description, not at the start of the file.
  EXPECT_EQ(decl.CommentPos, PositionOf(mainText, "Option Explicit"));
  EXPECT_EQ(decl.CodeLines, 5);
  const ProcRecord& load = a.Procs[2];
  EXPECT_EQ(load.Name, "Form_Load");
  EXPECT_FALSE(load.IsPublic);
  EXPECT_EQ(load.DeclLine, 5);
  EXPECT_EQ(load.CommentPos, PositionOf(mainText, "Sub Form_Load"));
  // With no comment around it, the block is the header line alone, and CommentPos is the position
  // of that line.
  EXPECT_EQ(load.CommentLines, 1);
  EXPECT_EQ(load.CodeLines, 2);
  // Comment lines, a blank line, then the header: the listing runs through the header.
  const ProcRecord& click = a.Procs[3];
  EXPECT_EQ(click.Name, "optKind_Click");
  EXPECT_EQ(click.CommentPos, PositionOf(mainText, "' Reacts"));
  EXPECT_EQ(click.CommentLines, 4);
  // Parameters are stored among the locals.
  EXPECT_EQ(LocalsOf(click), std::vector<std::string>{"Index"});
  EXPECT_EQ(main.CodeLines, 14);
  EXPECT_EQ(a.Idents[main.FirstIdent].Name(), "Choice");
}

TEST_F(FormsFixtureTest, MdiFormsAndAFormWithoutCode) {
  const FileRecord& parent = a.Files[3];
  EXPECT_TRUE(parent.IsMDIForm);
  EXPECT_EQ(parent.FormName, "frmParent");
  EXPECT_EQ(a.Controls[parent.FirstCtrl].ClassName, "MDIForm");
  // The first record of a file with code is its declarations, so the first real procedure is one
  // further.
  EXPECT_EQ(a.Procs[parent.FirstProc + 1].Name, "MDIForm_Load");
  const FileRecord& child = a.Files[4];
  EXPECT_TRUE(child.IsMDIChild);
  EXPECT_TRUE(child.IsMinimizable);
  EXPECT_EQ(child.FirstProc, 0);  // the description runs to the end of the file
  EXPECT_EQ(child.CodeLines, 0);
}

TEST_F(FormsFixtureTest, ModuleWithStaticFunctionAndCommentBlock) {
  const FileRecord& tools = a.Files[5];
  const std::string text = ReadAll(VEXILO_FIXTURES_DIR "/reports/forms/TOOLS.BAS");
  const ProcRecord& decl = a.Procs[tools.FirstProc];
  EXPECT_EQ(decl.Name, "(declarations)");
  // Declarations that begin at the start of a module have position 0, although other positions
  // count from 1.
  EXPECT_EQ(decl.CommentPos, 0);
  EXPECT_EQ(decl.CommentLines, 1);
  EXPECT_EQ(decl.CodeLines, 7);
  const ProcRecord& twice = a.Procs[tools.FirstProc + 1];
  EXPECT_EQ(twice.Name, "Twice");
  EXPECT_TRUE(twice.IsFunction);
  EXPECT_TRUE(twice.IsPublic);
  // The block opens with a line holding a lone apostrophe. The search text includes the line end
  // and the next line, since an apostrophe alone could match earlier.
  EXPECT_EQ(twice.CommentPos, PositionOf(text, "'\r\n' Computes"));
  EXPECT_EQ(twice.CommentLines, 5);
  EXPECT_EQ(twice.CodeLines, 3);
  EXPECT_EQ(LocalsOf(twice), std::vector<std::string>{"n"});
  // Twice is the one public procedure: procedures of forms and the declarations records are left
  // out.
  ASSERT_EQ(a.NumPublicProcs, 1);
  EXPECT_EQ(a.PublicProcs[1].Name, "Twice");
  EXPECT_EQ(host.procsListed, 1);
}

TEST_F(AnalysisTest, ModuleWithoutProceduresHasOneDeclarationsRecord) {
  project.Write("A.BAS", "Global X\nGlobal Y\n\n' end\n");
  project.Write("B.BAS", "Sub Other ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeProject("A.BAS\nB.BAS\n"));
  // File 2 starts at record 2, so the module without procedures took exactly one record.
  ASSERT_EQ(a.Files[2].FirstProc, 2);
  EXPECT_EQ(a.Procs[1].Name, "(declarations)");
  // Every line counts, including the blank one and the comment: two Globals, a blank line and a
  // comment make 4.
  EXPECT_EQ(a.Procs[1].CodeLines, 4);
  EXPECT_EQ(a.Files[1].CodeLines, 4);
}

TEST_F(AnalysisTest, HeaderWithThreeCommentsAboveAndTwoBelow) {
  AnalyzeSource("A.BAS",
                "Dim x\n' one\n' two\n' three\nSub Work ()\n' four\n  ' five\nx = 1\nEnd Sub\n");
  const ProcRecord* work = Proc("Work");
  ASSERT_NE(work, nullptr);
  // Three comments above, the header itself and two below give 6. The indented comment counts like
  // the others.
  EXPECT_EQ(work->CommentLines, 6);
  EXPECT_EQ(work->CommentPos, 8);  // "Dim x" CR LF is 7 bytes
  EXPECT_EQ(work->DeclLine, 5);
}

TEST_F(AnalysisTest, HeaderKindsAndVisibility) {
  // The order carries the expected values: A to D are Subs and E to H Functions, and every second
  // one is Private. The loop below derives both from k.
  const std::string source =
      "Sub A ()\nEnd Sub\nPrivate Sub B ()\nEnd Sub\nStatic Sub C ()\nEnd Sub\n"
      "Static Private Sub D ()\nEnd Sub\nFunction E ()\nEnd Function\n"
      "Private Function F ()\nEnd Function\nStatic Function G ()\nEnd Function\n"
      "Static Private Function H ()\nEnd Function\n  sub  I ()\nEnd Sub\n";
  project.Write("M.BAS", source);
  project.Write("F.FRM", source);
  ASSERT_TRUE(AnalyzeProject("M.BAS\nF.FRM\n"));
  const std::string names = "ABCDEFGH";
  for (int k = 0; k < 8; ++k) {
    // Record 1 is the module's declarations, so A is record 2. The form's records are offset by
    // one in the same way from its FirstProc.
    const ProcRecord& inModule = a.Procs[2 + k];
    const ProcRecord& inForm = a.Procs[a.Files[2].FirstProc + 1 + k];
    EXPECT_EQ(inModule.Name, std::string(1, names[k]));
    EXPECT_EQ(inModule.IsFunction, k >= 4) << names[k];
    EXPECT_EQ(inModule.IsPublic, k % 2 == 0) << names[k];
    EXPECT_EQ(inForm.Name, inModule.Name);
    // In a form no header makes a procedure public, whatever its wording.
    EXPECT_FALSE(inForm.IsPublic) << names[k];
  }
  // Indented headers count too: the prefix test skips leading blanks.
  EXPECT_NE(Proc("I"), nullptr);
}

TEST_F(AnalysisTest, LineEndsOnlyMovePositions) {
  const std::string source = "' head\nDim a As Integer\n' about S\nSub S (p)\n  Dim q\nEnd Sub\n";
  // Scans the same source with the given line ends in a fresh Analysis. Returns a summary that
  // must not depend on them, and separately the comment position of S, which does.
  auto recordsFor = [&](const std::string& bytes) {
    Analysis b(host, files);
    b.ProjectPath = project.Write("L.MAK", "L.BAS\n");
    project.WriteBytes("L.BAS", bytes);
    EXPECT_TRUE(ReadMakFile(b, b.ProjectPath));
    Analyze(b, nullptr, RunDepth::PhaseOne);
    std::ostringstream s;
    for (int32_t i = 1; i <= b.NumProcs; ++i) {
      const ProcRecord& p = b.Procs[i];
      s << p.Name << "|" << p.DeclLine << "|" << p.CommentLines << "|" << p.CodeLines << "|"
        << p.FirstLocal << "-" << p.LastLocal << ";";
    }
    s << b.NumIdents << "|" << b.Files[1].CodeLines << "|" << b.TotalLines;
    return std::make_pair(s.str(), b.Procs[2].CommentPos);
  };
  std::string lf = source, cr = source;
  for (char& c : cr)
    if (c == '\n') c = '\r';
  const auto crlf = recordsFor(Crlf(source));
  const auto lfOnly = recordsFor(lf);
  const auto crOnly = recordsFor(cr);
  EXPECT_EQ(crlf.first, lfOnly.first);
  EXPECT_EQ(crlf.first, crOnly.first);
  // "' head" is 6 bytes and "Dim a As Integer" 16. With two bytes for each line end that makes 8 +
  // 18, and the comment starts at the next byte, 27.
  EXPECT_EQ(crlf.second, 8 + 18 + 1);
  // One byte for each line end gives 7 + 17, so the comment starts at 25.
  EXPECT_EQ(lfOnly.second, 7 + 17 + 1);
  EXPECT_EQ(crOnly.second, lfOnly.second);
}

TEST_F(AnalysisTest, BinarySourcesAreRecognisedAndNotAnalysed) {
  std::string binaryForm = "\xFF\xCC";
  binaryForm += std::string(13, '\x01') + "frmBinary\r\n" + std::string(40, '\0');
  project.WriteBytes("BIN.FRM", binaryForm);
  project.WriteBytes("OLD.FRM", "#\xCC rest");
  // The readable Sub line after the binary start must not be scanned; the procedure count below
  // would show it.
  project.WriteBytes("BIN.BAS", std::string("\xFC\x05\x02", 3) + "junk\r\nSub X ()\r\n");
  project.WriteBytes("OLD.BAS", std::string("\xFC\x01\x02", 3));
  // A single byte is too short to be recognised as a binary form.
  project.WriteBytes("CUT.FRM", "\xFF");
  ASSERT_TRUE(AnalyzeProject("BIN.FRM\nOLD.FRM\nBIN.BAS\nOLD.BAS\nCUT.FRM\n"));
  EXPECT_TRUE(a.Files[1].IsBinary);
  EXPECT_EQ(a.Files[1].Version, 2);
  EXPECT_EQ(a.Files[1].FormName, "frmBinary");
  EXPECT_TRUE(a.Files[2].IsBinary);
  EXPECT_EQ(a.Files[2].Version, 1);
  EXPECT_TRUE(a.Files[3].IsBinary && a.Files[4].IsBinary);
  EXPECT_EQ(a.Files[4].Version, 1);
  EXPECT_TRUE(host.kinds[1]);
  EXPECT_FALSE(host.kinds[5]);
  EXPECT_TRUE(host.binaryFound);
  EXPECT_FALSE(a.Files[5].IsBinary);  // one byte: plain text, version 0
  EXPECT_EQ(a.Files[5].Version, 0);
  EXPECT_EQ(a.NumProcs, 1);  // only the cut form's declarations
  // Files 1 to 4 are binary; the cut form counts as text.
  EXPECT_EQ(host.counters[Counter::BinaryFiles], 4);
  EXPECT_EQ(host.counters[Counter::TextFiles], 1);
}

TEST_F(AnalysisTest, BadInputIsSkippedWithoutLosingTheRest) {
  project.Write("EMPTY.BAS", "");
  // The explicit length keeps the bytes after the NUL, which would otherwise end the string. It
  // stops just after the last CR, which still ends the line.
  project.WriteBytes("NUL.BAS", std::string("Sub N\0ul ()\r\nEnd Sub\r\n", 21));
  project.WriteBytes("LONG.BAS",
                     "Dim Huge\r\n' " + std::string(2 << 20, 'x') + "\r\nSub AfterLong ()");
  // The file ends inside the text box, with no End for it or for the form.
  project.Write("OPEN.FRM", "VERSION 2.00\nBegin Form frmOpen\n  Begin TextBox t\n");
  // A directory with a module's name exists but cannot be read as a file.
  std::filesystem::create_directories(project.dir() / "ADIR.BAS");
  project.Write("LAST.BAS", "Sub Last ()\nEnd Sub\n");
  ASSERT_TRUE(
      AnalyzeProject("EMPTY.BAS\nNUL.BAS\nLONG.BAS\nOPEN.FRM\nMISSING.BAS\nADIR.BAS\nLAST.BAS\n"));
  // An empty file gets no declarations record, so 0 stands for no procedures.
  EXPECT_EQ(a.Files[1].FirstProc, 0);
  // Unlike [], at() fails when there is no entry, so this also checks that the empty file was
  // reported.
  EXPECT_FALSE(host.kinds.at(1));
  // The name stops at the NUL byte.
  EXPECT_NE(Proc("N"), nullptr);
  const ProcRecord* after = Proc("AfterLong");
  ASSERT_NE(after, nullptr);
  // The comment of two million characters is still a single line.
  EXPECT_EQ(after->DeclLine, 3);
  EXPECT_EQ(after->CodeLines, 0);  // no End Sub and no line after it
  EXPECT_EQ(a.Files[4].FormName, "frmOpen");
  // The form and its unclosed text box are both recorded, which makes the last number one more
  // than the first.
  EXPECT_EQ(a.Files[4].LastCtrl - a.Files[4].FirstCtrl, 1);
  EXPECT_EQ(host.notices.size(), 2u);  // the missing file and the directory
  EXPECT_NE(Proc("Last"), nullptr);
}

TEST_F(AnalysisTest, ManyProceduresGrowTheTableInSteps) {
  std::string source;
  for (int i = 0; i < 230; ++i) source += "Sub P" + std::to_string(i) + " ()\nEnd Sub\n";
  AnalyzeSource("MANY.BAS", source);
  // 230 procedures and the declarations record.
  EXPECT_EQ(a.NumProcs, 231);
  EXPECT_EQ(a.Procs[231].Name, "P229");
  EXPECT_EQ(a.ProcCap, 231);  // set to exactly NumProcs + NumDeclares after phase 1
  EXPECT_EQ(a.NumPublicProcs, 230);
  // The result is a record number in Procs: the declarations are 1 and P0 is 2, so P117 is 119.
  // The lower-case name shows that case does not matter.
  EXPECT_EQ(a.FindPublicProc("p117"), 119);
}

TEST_F(AnalysisTest, LongNamesAreCut) {
  const std::string longName(45, 'L');
  AnalyzeSource("A.BAS", "Global " + longName + "\nSub " + longName + " ()\nEnd Sub\n");
  EXPECT_EQ(a.Idents[1].Name(), std::string(40, 'L'));
  EXPECT_EQ(a.Procs[2].Name, std::string(40, 'L'));
  // Stored names are cut to 40 characters but the name searched for is not, so the full 45
  // characters find nothing and the result is 0.
  EXPECT_EQ(a.FindPublicProc(longName), 0);
}

}  // namespace
}  // namespace vexilo::testing

namespace vexilo::testing {
namespace {

TEST_F(AnalysisTest, StopAfterAFileEndsPhaseOneWithoutCompletion) {
  project.Write("A.BAS", "Sub A ()\nEnd Sub\n");
  project.Write("B.BAS", "Sub B ()\nEnd Sub\n");
  host.stopAfterChecks = 0;  // the first test, after file 1, answers yes
  EXPECT_FALSE(AnalyzeProject("A.BAS\nB.BAS\n"));
  // Phase 1 did not finish, so the phase number stays 0 and the procedure list is never announced.
  EXPECT_EQ(a.AnalysisPhase, 0);
  EXPECT_EQ(host.procsListed, 0);
  EXPECT_EQ(a.NumProcs, 2);  // file 1 was scanned, file 2 not
  // IsBasic is set when a file is scanned, so B.BAS is in the table but does not have it yet.
  EXPECT_FALSE(a.Files[2].IsBasic);
}

}  // namespace
}  // namespace vexilo::testing
