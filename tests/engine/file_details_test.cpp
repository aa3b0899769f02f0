// What the file details window shows of a file: the figures' texts, and the rows of its
// lists on a fixture with a control array, nested controls, a control whose name begins
// another's, MDI forms, a module and a library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/query/file_details.h"
#include "engine/query/tables.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

// Analyzes one fixture project and compares the exact texts that the query functions build from
// the resulting tables, tabs and padding included. Each fixture test first calls Open, then finds
// its files by name through F, so the tests do not depend on file numbers. The expected counts
// follow the contents of the fixture's sources, and an edit there must be matched here. The number
// formatting is tested apart, without a project.
constexpr const char* kFixture = VEXILO_FIXTURES_DIR "/browse_files/FILES.MAK";

// Drops the data of each row; a test that needs it reads the row itself.
std::vector<std::string> Texts(const std::vector<query::DetailRow>& rows) {
  std::vector<std::string> texts;
  for (const query::DetailRow& row : rows) texts.push_back(row.text);
  return texts;
}

class FileDetailsTest : public AnalysisTest {
 protected:
  // Returns void because the ASSERT macros require it. ReadMakFile has to fill the file list
  // before Analyze can work through it.
  void Open(RunDepth depth = RunDepth::Complete) {
    a.ProjectPath = kFixture;
    ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
    ASSERT_EQ(Analyze(a, nullptr, depth), OpenResult::Completed);
  }
  int32_t F(const char* name) const {
    const int32_t f = query::FileNamed(a, name);
    // Index 0 means that no file has this name. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_NE(f, 0) << name;
    return f;
  }
};

TEST(FileDetailsTextTest, FiguresAreWrittenAsTheWindowShowsThem) {
  EXPECT_EQ(query::VersionText(0), "N/A");
  EXPECT_EQ(query::VersionText(2), "2.0");
  EXPECT_EQ(query::VersionText(1.25f), "1.25");
  EXPECT_EQ(query::VersionText(1.5f), "1.5");
  // Two decimals are rounded first and a last zero is then dropped, but one decimal stays: 3.999
  // becomes 4.00 and is shown as 4.0.
  EXPECT_EQ(query::VersionText(3.999f), "4.0");

  // Rounds to the nearest kB with halves going up: 1536 bytes are 1.5 kB and give 2, one byte less
  // gives 1.
  EXPECT_EQ(query::SizeText(1536), "2 kB");
  EXPECT_EQ(query::SizeText(100), "0 kB");
  EXPECT_EQ(query::SizeText(0), "0 kB");
  EXPECT_EQ(query::SizeText(1535), "1 kB");
  EXPECT_EQ(query::SizeText(12 * 1024), "12 kB");

  // Right-aligned in a proportional font: two blanks stand for each missing digit.
  const std::pair<int32_t, const char*> lines[] = {
      {0, "     0"}, {5, "     5"}, {17, "   17"}, {123, " 123"}, {1234, " 1234"}};
  // One blank always leads, and two more are added for each digit short of three: 5 gets 1 + 4
  // blanks, 17 gets 1 + 2, and 123 and 1234 get one.
  for (const auto& [n, text] : lines) EXPECT_EQ(query::ProcLinesText(n), text) << n;
}

TEST_F(FileDetailsTest, KindLinesNameTheFormOrTheFile) {
  Open();
  struct Case {
    const char* file;
    const char* label;
    const char* caption;
    query::FileIconKind icon;
  };
  // The label tells the three sorts of form apart, but their captions all begin with "Form:" and
  // give the form's name. A module or library shows its file name.
  const Case cases[] = {
      {"PANEL.FRM", "Form:", "Form: frmPanel", query::FileIconKind::Form},
      {"PARENT.FRM", "MDI Form:", "Form: frmParent", query::FileIconKind::MDIParent},
      {"CHILD.FRM", "MDI Child:", "Form: frmChild", query::FileIconKind::MDIChild},
      {"HELPER.BAS", "Module:", "Module: HELPER.BAS", query::FileIconKind::Module},
      {"USER", "Library:", "Library: USER", query::FileIconKind::Module},
  };
  for (const Case& c : cases) {
    const query::FileKindLine line = query::KindLineOf(a, F(c.file));
    EXPECT_EQ(line.label, c.label) << c.file;
    EXPECT_EQ(line.caption, c.caption) << c.file;
    EXPECT_EQ(line.icon, c.icon) << c.file;
    // A library shares the Module icon, so any other icon means a form.
    EXPECT_EQ(line.isForm, c.icon != query::FileIconKind::Module) << c.file;
  }
  EXPECT_EQ(query::CodeLinesText(a, F("USER")), "(not a Basic file)");
  EXPECT_EQ(query::CodeLinesText(a, F("HELPER.BAS")),
            std::to_string(a.Files[F("HELPER.BAS")].CodeLines));
  // An index without a file gives an empty caption.
  EXPECT_EQ(query::KindLineOf(a, 99).caption, "");
}

TEST_F(FileDetailsTest, ProcedureRowsGiveKindLinesComplexityAndDead) {
  Open();
  // The columns are name, kind, lines, complexity and the Dead mark. The last tab stays when the
  // mark is empty.
  EXPECT_EQ(
      Texts(query::ProcedureRows(a, F("HELPER.BAS"))),
      (std::vector<std::string>{"(declarations)\t\t     8\t0\t", "Twice\tFunction\t     2\t 1\t",
                                "Unused\tPrivate Sub\t     2\t 1\tDead"}));
  // Form procedures are never "Private"; a decision counts one more.
  EXPECT_EQ(Texts(query::ProcedureRows(a, F("PANEL.FRM")))[3], "Command_Click\tSub\t     2\t 2\t");
  // A library's procedures follow the project's and have no lines of their own.
  EXPECT_EQ(Texts(query::ProcedureRows(a, F("USER"))),
            (std::vector<std::string>{"GetTickCount\tFunction\tN/A\tN/A\t"}));
  // This form gives no rows at all, not even one for declarations.
  EXPECT_TRUE(query::ProcedureRows(a, F("CHILD.FRM")).empty());
}

TEST_F(FileDetailsTest, BeforePhaseTwoTheFiguresWaitAndTheFileListsAreNotAnalyzed) {
  Open(RunDepth::PhaseOne);
  // Row 0 is the declarations section, so Twice is row 1. Phase one already knows its line count;
  // complexity and the Dead mark have to wait for phase two.
  EXPECT_EQ(Texts(query::ProcedureRows(a, F("HELPER.BAS")))[1],
            "Twice\tFunction\t     2\tWait\tWait");
  for (const query::FileListRows& files :
       {query::NeedsRows(a, F("HELPER.BAS")), query::NeededByRows(a, F("HELPER.BAS"))}) {
    // The message is an ordinary row, so only the enabled flag shows that it names no file.
    EXPECT_FALSE(files.enabled);
    EXPECT_EQ(Texts(files.rows), std::vector<std::string>{"Not analyzed yet"});
  }
}

TEST_F(FileDetailsTest, FileListsNameTheFilesNeededAndNeeding) {
  Open();
  const query::FileListRows needs = query::NeedsRows(a, F("HELPER.BAS"));
  EXPECT_TRUE(needs.enabled);
  ASSERT_EQ(Texts(needs.rows), std::vector<std::string>{"USER"});
  // The data of a row is the file's index.
  EXPECT_EQ(needs.rows[0].data, F("USER"));
  EXPECT_EQ(Texts(query::NeededByRows(a, F("HELPER.BAS")).rows),
            std::vector<std::string>{"PANEL.FRM"});
  const query::FileListRows library = query::NeedsRows(a, F("USER"));
  EXPECT_FALSE(library.enabled);
  EXPECT_EQ(Texts(library.rows), std::vector<std::string>{"Can't analyze DLL"});
  // What a library needs cannot be found out, but who needs it can, as that comes from the
  // callers.
  EXPECT_EQ(Texts(query::NeededByRows(a, F("USER")).rows), std::vector<std::string>{"HELPER.BAS"});
}

TEST_F(FileDetailsTest, IdentifierRowsShowScopeValueAndDimensions) {
  Open();
  // The third column holds the value of a constant or the type of a variable. Dimensions are
  // joined to the name, and a variable that is not global has an empty scope.
  EXPECT_EQ(Texts(query::IdentifierRows(a, F("HELPER.BAS"))),
            (std::vector<std::string>{"LIMIT\tGlobal Const \t 10",
                                      "Counts(1 To 10)\tGlobal \tInteger", "Hidden\t\tString"}));
}

TEST_F(FileDetailsTest, ControlRowsIndentByLevelAndCountArraysAndEvents) {
  Open();
  const int32_t panel = F("PANEL.FRM");
  // The last column counts event procedures. The indent is none at the top, four blanks inside one
  // frame and six inside two.
  EXPECT_EQ(Texts(query::ControlRows(a, panel)),
            (std::vector<std::string>{"cmdPick(3)\tCommandButton\t1", "Command\tCommandButton\t1",
                                      "Command1\tCommandButton\t2", "fraOuter\tFrame\t0",
                                      "    fraInner\tFrame\t0", "      chkDeep\tCheckBox\t0"}));
  // A control array fills one row but several table entries, so Command is the second row and yet
  // stands at first + 4.
  const int32_t first = a.Files[panel].FirstCtrl;
  // Command's events are its own, not those of Command1; the first in table order.
  EXPECT_EQ(a.Procs[query::FirstEventProcOf(a, panel, first + 4)].Name, "Command_Click");
  EXPECT_EQ(a.Procs[query::FirstEventProcOf(a, panel, first + 5)].Name, "Command1_GotFocus");
  // Zero means no event procedure, which agrees with the count of 0 in chkDeep's row.
  EXPECT_EQ(query::FirstEventProcOf(a, panel, first + 8), 0);
  EXPECT_TRUE(query::ControlRows(a, F("HELPER.BAS")).empty());
}

}  // namespace
}  // namespace vexilo::testing
