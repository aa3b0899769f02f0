// Unused local names and parameters: declarations that are no use, ReDim, a parameter that
// shadows a global, event parameters, and a source that is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/query/unused_locals.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class UnusedLocalsTest : public AnalysisTest {
 protected:
  // "name" for a local, "name()" for a parameter.
  std::vector<std::string> Unused(const std::string& proc) const {
    std::vector<std::string> out;
    for (const query::UnusedName& n : query::UnusedLocalsOf(a, P(proc)).names)
      out.push_back(n.parameter ? n.name + "()" : n.name);
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(UnusedLocalsTest, NamesDeclaredButNeverUsedAgain) {
  project.Write("MAINFORM.FRM",
                "VERSION 2.00\nBegin Form frmMain\n   Begin TextBox txtName\n   End\nEnd\n"
                "Sub txtName_KeyPress (KeyAscii As Integer)\n    Dim Spare As Integer\nEnd Sub\n"
                "Sub Form_Unload (Cancel As Integer)\n    Cancel = True\nEnd Sub\n"
                "Sub Helper (ByVal Used%, Unused As String, Also)\n"
                "    Dim a$, b As Integer, c(Used) As Long: a = \"b, c\"\n"
                "    Static Kept\n    Kept = Kept + 1 ' b\n"
                "    Const One = 1, Two = One + 1\n    Dim Solo: Kept = 2\n"
                "End Sub\n");
  project.Write("MOD.BAS",
                "Global Counter As Integer\nGlobal Shared() As Integer\n"
                "Sub Shadow (Counter)\n    Counter = 2\nEnd Sub\n"
                "Sub NotShadowed (Total)\n    Counter = 3\nEnd Sub\n"
                "Sub Sizes (n)\n    Dim Rows() As Integer\n    ReDim Rows(n)\n"
                "    ReDim Only(5)\n    ReDim Shared(n)\nEnd Sub\n"
                "Sub NoBody ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("MAINFORM.FRM\nMOD.BAS\n"));
  // Strings, comments and the names a declaration line declares are no uses; the words
  // around them on that line are.
  // A name stored with the colon after it is still the name.
  EXPECT_EQ(Unused("Helper"), (Names{"Unused()", "Also()", "b", "c", "Two", "Solo"}));
  // An event procedure's parameters are VB's, used or not; its own locals are not.
  EXPECT_EQ(Unused("txtName_KeyPress"), Names{"Spare"});
  EXPECT_TRUE(Unused("Form_Unload").empty());
  // The parameter is what the body names, not the global it hides.
  EXPECT_TRUE(Unused("Shadow").empty());
  EXPECT_EQ(Unused("NotShadowed"), Names{"Total()"});
  // A ReDim declares the local again; a ReDim of a global array is a use of nothing local.
  EXPECT_EQ(Unused("Sizes"), (Names{"Rows", "Only"}));
  EXPECT_TRUE(Unused("NoBody").empty());
  EXPECT_EQ(query::UnusedNamesText(query::UnusedLocalsOf(a, P("Helper"))),
            "Unused, Also, b, c, Two, Solo");
  EXPECT_EQ(query::UnusedNamesText(query::UnusedLocalsOf(a, P("Shadow"))), "None");
  // No body to read: the declarations section, a bad index.
  EXPECT_TRUE(query::UnusedLocalsOf(a, a.Files[2].FirstProc).names.empty());
  EXPECT_TRUE(query::UnusedLocalsOf(a, a.NumProcs + 1).read);
}

TEST_F(UnusedLocalsTest, AGoneSourceIsSaidSoAndNothingIsGuessed) {
  project.Write("GONE.BAS", "Sub Gone (x)\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("GONE.BAS\n"));
  std::filesystem::remove(project.Path("GONE.BAS"));
  const query::UnusedLocals& unused = query::UnusedLocalsOf(a, P("Gone"));
  EXPECT_FALSE(unused.read);
  EXPECT_TRUE(unused.names.empty());
  EXPECT_NE(query::UnusedNamesText(unused).find("the source could not be read"), std::string::npos);
}

}  // namespace
}  // namespace vexilo::testing
