// The declaration parsers, driven through phase 1 on one-file projects.
#include <gtest/gtest.h>

#include "engine/phase1/module_declarations.h"
#include "engine/phase1/statement_tokens.h"
#include "engine/text_utils.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

// Checks the declaration parsers at two levels. The first tests call the lexical helpers directly
// on single lines. The others write small Basic sources, let phase one read them and compare the
// resulting tables of identifiers, procedures and DLL declarations. Those tables are read only
// after the analysis has run, and their entries count from 1. Expected rows stand in declaration
// order, so moving a statement in a source moves its row.
TEST(StripCommentTest, CutsAtCommentsOutsideStrings) {
  // An apostrophe inside quotes is text, so in the third case the cut falls before 'x and not
  // inside "b'c". An unclosed string runs to the end of the line and hides its apostrophe. Blanks
  // before the comment stay. Rem counts only as a whole word, which is why Lorem, Theorem and
  // Premium come through uncut.
  const std::pair<const char*, const char*> cases[] = {
      {"Dim x As Integer ' counter", "Dim x As Integer "},
      {"Const A = \"it's\" ' note", "Const A = \"it's\" "},
      {"Const A = \"a\" & \"b'c\" 'x", "Const A = \"a\" & \"b'c\" "},
      {"Const A = \"open ' quote", "Const A = \"open ' quote"},
      {"Dim x Rem a remark", "Dim x "},
      {"Dim x:Rem a remark", "Dim x:"},
      {"Rem whole line", ""},
      {"Dim Lorem As Integer", "Dim Lorem As Integer"},
      {"Dim Theorem, Premium", "Dim Theorem, Premium"},
      {"Dim x As Integer", "Dim x As Integer"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(StripComment(line), expected) << line;
}

TEST(NextTokenTest, SplitsStatementsAndSkipsTypeSuffixes) {
  // A type suffix vanishes without a token of its own, and so does the & of &HFF, which leaves
  // HFF. A literal stays one token with its quotes and doubled quotes as written. A comment ends
  // the statement.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"a$, b$", {"a", ",", "b"}},
      {"Function Name$ (x As Integer)", {"Function", "Name", "(", "x", "As", "Integer", ")"}},
      {"x = \"a \"\"b\"\" c\", y", {"x", "=", "\"a \"\"b\"\" c\"", ",", "y"}},
      {"MASK = &HFF, B = 2", {"MASK", "=", "HFF", ",", "B", "=", "2"}},
      {"x ' comment", {"x"}},
      {"\tq\t(1)", {"q", "(", "1", ")"}},
      {"s = \"unclosed", {"s", "=", "\"unclosed"}},
  };
  for (const auto& [text, expected] : cases) {
    // NextToken moves the view forward past what it has read, so it works on a copy and text stays
    // whole for the failure message. An empty token means the end.
    std::string_view rest = text;
    std::vector<std::string> tokens;
    for (auto t = NextToken(&rest); !t.empty(); t = NextToken(&rest)) tokens.emplace_back(t);
    EXPECT_EQ(tokens, expected) << text;
  }
}

struct IdentExpect {
  // For a constant, extra holds the value with the blank after the equals sign; for an array it
  // holds the dimensions with their parentheses. Otherwise it is empty.
  std::string name, extra, type;
  bool global, isConst;
};

class ModuleDeclTest : public AnalysisTest {
 protected:
  std::vector<IdentExpect> IdentsOf(const std::string& declarations) {
    AnalyzeSource("MOD.BAS", declarations);
    std::vector<IdentExpect> out;
    // The bounds are 1 and NumIdents inclusive, so entry 0 is never copied.
    for (int32_t i = 1; i <= a.NumIdents; ++i) {
      const IdentRecord& r = a.Idents[i];
      out.push_back({r.Name().str(), r.Extra().str(), r.TypeName().str(), r.IsGlobal, r.IsConst});
    }
    return out;
  }
};

// EXPECT_EQ on the vectors needs this comparison. It stands in the namespace of IdentExpect so
// that argument-dependent lookup finds it from inside the standard library.
bool operator==(const IdentExpect& x, const IdentExpect& y) {
  return x.name == y.name && x.extra == y.extra && x.type == y.type && x.global == y.global &&
         x.isConst == y.isConst;
}
// Lets a failed comparison print readable rows. The two flags come last as adjacent digits: the
// first constant below prints as {MAX_ITEMS| 100||11}.
void PrintTo(const IdentExpect& i, std::ostream* os) {
  *os << "{" << i.name << "|" << i.extra << "|" << i.type << "|" << i.global << i.isConst << "}";
}

// Global and Const apply to each name in the list, not just to the first.
TEST_F(ModuleDeclTest, TwoGlobalConstantsWithTheirValues) {
  EXPECT_EQ(IdentsOf("Global Const MAX_ITEMS = 100, MIN_ITEMS = 1\n"),
            (std::vector<IdentExpect>{{"MAX_ITEMS", " 100", "", true, true},
                                      {"MIN_ITEMS", " 1", "", true, true}}));
}

// Neither the comma inside the literal nor the doubled quote ends the value; NEXTONE begins after
// the comma that follows the closing quote.
TEST_F(ModuleDeclTest, QuotedValueWithCommaAndDoubledQuoteSplitsAfterTheLiteral) {
  EXPECT_EQ(IdentsOf("Const SEP = \"a, \"\"b\"\"\", NEXTONE = 2\n"),
            (std::vector<IdentExpect>{{"SEP", " \"a, \"\"b\"\"\"", "", false, true},
                                      {"NEXTONE", " 2", "", false, true}}));
}

// Commas inside parentheses do not split, so Grid is one identifier. An As clause belongs to its
// own name only: A has no type although B is a String. The suffix of Name$ is dropped and gives no
// type, and Shared does not make a variable global.
TEST_F(ModuleDeclTest, VariableListsArraysAndTypes) {
  EXPECT_EQ(IdentsOf("Dim Shared Total As Long\n"
                     "Dim Grid(1 To 10, 1 To 5) As Integer, Name$\n"
                     "Global A, B As String\n"
                     "Dim Lorem As Integer\n"
                     "dim  x\n"),
            (std::vector<IdentExpect>{{"Total", "", "Long", false, false},
                                      {"Grid", "(1 To 10, 1 To 5)", "Integer", false, false},
                                      {"Name", "", "", false, false},
                                      {"A", "", "", true, false},
                                      {"B", "", "String", true, false},
                                      {"Lorem", "", "Integer", false, false},
                                      {"x", "", "", false, false}}));
}

// A constant needs only a name to be recorded: Last gets a row with an empty value, while Dim and
// Global Const alone get none.
TEST_F(ModuleDeclTest, SecondWordKeptAfterATabAndABareKeywordDeclaresNothing) {
  EXPECT_EQ(IdentsOf("Global\tCounter As Integer\nDim\nGlobal Const\nConst Last\n"),
            (std::vector<IdentExpect>{{"Counter", "", "Integer", true, false},
                                      {"Last", "", "", false, true}}));
}

// StripComment leaves the blank before a comment, yet the stored value must end at the closing
// quote.
TEST_F(ModuleDeclTest, TrailingCommentAfterAStringConstantIsDropped) {
  EXPECT_EQ(IdentsOf("Global Const TITLE = \"Don't panic\" ' the title\n"),
            (std::vector<IdentExpect>{{"TITLE", " \"Don't panic\"", "", true, true}}));
}

TEST_F(ModuleDeclTest, DeclarationsInsideProceduresAndUnknownLinesAddNoIdentifier) {
  EXPECT_EQ(IdentsOf("Type Point\n  x As Integer\nEnd Type\nSub S ()\nDim Local1\nEnd Sub\n"),
            std::vector<IdentExpect>{});
  // The table has at least one entry even when nothing was declared, in keeping with numbering
  // from 1.
  EXPECT_EQ(a.Idents.size() > 0, true);
}

TEST_F(AnalysisTest, LocalNamesOfParametersAndDeclarations) {
  AnalyzeSource("MOD.BAS",
                "Dim Shared ModArray() As Integer\n"
                "Dim Counter As Integer\n"
                "Function Format$ (ByVal Value As Long, Text$, Arr() As Integer)\n"
                "  Dim a$, b$\n"
                "  Static Calls As Integer, Last As String\n"
                "  ReDim ModArray(10)\n"
                "  ReDim Temp(5)\n"
                "  Dim Counter As Integer\n"
                "  Const LIMIT = &H10, OTHER = 2\n"
                "End Function\n");
  const ProcRecord* f = Proc("Format");
  ASSERT_NE(f, nullptr);
  // Parameters come first, then declarations in source order. ReDim ModArray adds nothing because
  // the module already declares that array, whereas ReDim Temp creates a local. Dim Counter is
  // listed although a module variable has the same name.
  EXPECT_EQ(LocalsOf(*f), (std::vector<std::string>{"Value", "Text", "Arr", "a", "b", "Calls",
                                                    "Last", "Temp", "Counter", "LIMIT", "OTHER"}));
}

TEST_F(AnalysisTest, DeclareStatementsAndTheirLibraries) {
  // Written before the analysis so that Lib "mylib" can resolve to a file in the project
  // directory.
  project.WriteBytes("MYLIB.DLL", "MZ");
  AnalyzeSource("MOD.BAS",
                "Declare Function GetTickCount Lib \"User\" () As Long\n"
                "Declare Function GetIni Lib \"Kernel\" Alias \"GetPrivateProfileString\" (ByVal "
                "s$) As Integer\n"
                "Declare Sub Beep2 Lib \"mylib\" ()\n"
                "Declare Function GetTickCount Lib \"User\" () As Long\n"
                "Declare Junk Lib \"User\"\n");
  // Five statements give three records: the repeated GetTickCount is dropped, and Declare Junk is
  // neither a Sub nor a Function.
  ASSERT_EQ(a.NumDeclares, 3);
  const DeclareRecord& tick = a.Declares[1];
  EXPECT_EQ(tick.Proc.Name, "GetTickCount");
  EXPECT_EQ(tick.AliasName, "GetTickCount");
  EXPECT_TRUE(tick.Proc.IsFunction && tick.Proc.IsPublic && tick.Proc.IsDLL);
  // Two file indices must be kept apart: this one is the source holding the statement, while
  // Proc.FileIdx is the library.
  EXPECT_EQ(tick.FileIdx, 1);
  EXPECT_EQ(tick.Proc.DeclLine, 1);
  EXPECT_EQ(tick.Proc.CommentPos, 1);
  EXPECT_EQ(tick.Proc.CommentLines, 1);
  EXPECT_EQ(a.Files[tick.Proc.FileIdx].Path, "USER");
  EXPECT_TRUE(a.Files[tick.Proc.FileIdx].IsLibrary);
  EXPECT_EQ(a.Declares[2].AliasName, "GetPrivateProfileString");
  EXPECT_EQ(a.Files[a.Declares[2].Proc.FileIdx].Path, "KERNEL");
  // Positions count from 1 and include line ends: 51 characters and a two-byte line end put the
  // second statement at 54.
  EXPECT_EQ(a.Declares[2].Proc.CommentPos, 54);
  const std::string beep = a.Files[a.Declares[3].Proc.FileIdx].Path;
  EXPECT_TRUE(beep.ends_with("/MYLIB.DLL")) << beep;
  EXPECT_FALSE(a.Declares[3].Proc.IsFunction);
  // Library procedures follow the sources, grouped by library, and are public.
  ASSERT_EQ(a.NumProcs, 4);
  // Entry 1 belongs to MOD.BAS itself, so the library procedures start at 2.
  EXPECT_EQ(a.Procs[2].Name, "GetTickCount");
  EXPECT_EQ(a.Procs[3].Name, "GetIni");
  EXPECT_EQ(a.Procs[4].Name, "Beep2");
  EXPECT_EQ(a.ProcCap, 4);
  EXPECT_EQ(a.NumPublicProcs, 3);
  EXPECT_FALSE(a.Files[2].IsBasic);  // libraries are not scanned
}

TEST_F(AnalysisTest, DeclareInWindowsSystemDirectoryGetsItsFullPath) {
  TempProject wine;
  wine.WriteBytes("drive_c/Windows/System/WINLIB.DLL", "MZ");
  const platform::HostFiles wineFiles(platform::HostEnvironment{wine.dir().string(), ""});
  // A separate Analysis takes the host files with the Windows directory; the fixture's own one is
  // not used here.
  Analysis withWine(host, wineFiles);
  withWine.ProjectPath = project.Write("W.MAK", "MOD.BAS\n");
  project.Write("MOD.BAS", "Declare Sub Ping Lib \"WinLib\" ()\n");
  ASSERT_TRUE(ReadMakFile(withWine, withWine.ProjectPath));
  Analyze(withWine, nullptr, RunDepth::PhaseOne);
  ASSERT_EQ(withWine.NumDeclares, 1);
  const std::string path = withWine.Files[withWine.Declares[1].Proc.FileIdx].Path;
  // The lookup ignores letter case and adds the extension, so WinLib finds WINLIB.DLL. The whole
  // path is stored in upper case, hence the conversion of the temporary directory too.
  EXPECT_EQ(path, ToUpperAscii(wine.dir().string()) + "/DRIVE_C/WINDOWS/SYSTEM/WINLIB.DLL");
}

TEST_F(AnalysisTest, RepeatedDeclaresInFormsArePrivateAndBothKept) {
  project.Write("A.FRM", "Declare Sub Ping Lib \"User\" ()\n");
  project.Write("B.FRM", "Declare Sub Ping Lib \"User\" ()\n");
  project.Write("C.BAS", "Declare Sub Ping Lib \"User\" ()\nDeclare Sub Ping Lib \"User\" ()\n");
  project.Write("D.FRM", "Declare Sub Ping Lib \"User\" ()\n");
  // The order of these lines matters: A and B declare Ping before the public one in C exists and
  // are kept, while D comes after it and is dropped.
  ASSERT_TRUE(AnalyzeProject("A.FRM\nB.FRM\nC.BAS\nD.FRM\n"));
  ASSERT_EQ(a.NumDeclares, 3);  // the second public one and the one after it are ignored
  EXPECT_FALSE(a.Declares[1].Proc.IsPublic);
  EXPECT_FALSE(a.Declares[2].Proc.IsPublic);
  EXPECT_TRUE(a.Declares[3].Proc.IsPublic);
  EXPECT_EQ(a.Declares[1].Proc.FileIdx, a.Declares[3].Proc.FileIdx);  // one USER entry
}

}  // namespace
}  // namespace vexilo::testing
