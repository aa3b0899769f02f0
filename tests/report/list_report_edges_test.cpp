// The file, procedure and variable reports where the text file output does not show it
// all: bold and font changes, page breaks, a running analysis, a source file that changed
// or went missing, and the commands that refuse to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/path_utils.h"
#include "engine/project_file.h"
#include "engine/query/callers.h"
#include "report/file_report.h"
#include "report/procedure_list_report.h"
#include "report/procedure_report.h"
#include "report/variables_report.h"
#include "support/recording_host.h"
#include "support/report_text.h"
#include "support/temp_project.h"

namespace vexilo::report {
namespace {

namespace fs = std::filesystem;
using testing::RecordingHost;
using testing::ReportText;
using testing::TempProject;

// What a report asks of its writer, with the markup spelled out: lines ended by CR LF,
// columns joined by a TAB, a heading as a rule, "*" before a bold line, [font n] and [page].
class MarkupWriter : public ReportWriter {
 public:
  void BeginReport() override {
    OutLine(kBanner);
    OutLine("");
  }
  // The other methods that write text end up here, so the CR LF is added in one place only.
  void OutLine(std::string_view line) override {
    text.append(line);
    text += "\r\n";
  }
  // The TAB is written even when the right part is empty, which is why a file heading without a
  // subtitle is expected as "STOCK.BAS\t".
  void OutLine2(std::string_view left, std::string_view right) override {
    OutLine(std::string(left) + "\t" + std::string(right));
  }
  void OutHeading(std::string_view title, std::string_view subtitle) override {
    OutLine(std::string(60, '-'));
    OutLine2(title, subtitle);
    OutLine("");
  }
  void OutBoldLine(std::string_view line) override { OutLine("*" + std::string(line)); }
  // Bold and italic switches leave no trace; bold is visible only where a report uses OutBoldLine.
  // Font changes and page breaks get a line of their own, so their position can be compared.
  void SetBold(bool) override {}
  void SetItalic(bool) override {}
  void SetFont(int n) override { OutLine("[font " + std::to_string(n) + "]"); }
  void OutPageBreak() override { OutLine("[page]"); }
  void EndReport() override {}
  bool IsRTFOutput() const override { return false; }

  std::string text;
};

// The shop project copied to a directory of its own, so a test may change its files.
class ShopTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture object and with it a fresh copy of the project. The copy is
  // made but not analysed, so a test can edit the files first or stop at an earlier stage.
  ShopTest() : files(platform::HostEnvironment{"/nonexistent", ""}), a(host, files) {
    fs::copy(VEXILO_FIXTURES_DIR "/reports/shop", project.dir(), fs::copy_options::recursive);
  }

  void AnalyzeShop() {
    ASSERT_EQ(OpenProject(a, project.Path("SHOP.MAK"), nullptr, RunDepth::Complete),
              OpenResult::Completed);
  }

  // Returns the first match in table order, or 0 when there is none; the table counts from 1, so 0
  // is never a real procedure.
  int32_t Proc(const std::string& name) const {
    for (int32_t p = 1; p <= a.NumProcs; ++p)
      if (a.Procs[p].Name == name) return p;
    return 0;
  }
  // Compares without the directory, since project entries may carry one: GRID.VBX is found
  // although it is listed as C:\WINDOWS\SYSTEM\GRID.VBX.
  int32_t File(const std::string& name) const {
    for (int32_t f = 1; f <= a.NumFiles; ++f)
      if (FileNameOnly(a.Files[f].Path) == name) return f;
    return 0;
  }

  TempProject project;
  RecordingHost host;
  platform::HostFiles files;
  Analysis a;
};

// Each listing is enclosed by [font 2] and [font -1]. Inside it the Sub line is bold while comment
// lines stay plain, even an indented one below the Sub line; a Declare is listed plain too.
TEST_F(ShopTest, ListingsAreInTheSourceFontWithCodeLinesBold) {
  AnalyzeShop();
  MarkupWriter out;
  ProcSource(out, a, Proc("PlaceOrder"), a.Procs[Proc("PlaceOrder")].CommentPos,
             a.Procs[Proc("PlaceOrder")].CommentLines);
  ProcSource(out, a, Proc("GetTickCount"), 0, 1);
  EXPECT_EQ(out.text,
            "[font 2]\r\n"
            "' Adds one order of qty items\r\n"
            "' and updates the running total.\r\n"
            "*Sub PlaceOrder (qty As Integer)\r\n"
            "    ' Remembers when it was placed.\r\n"
            "[font -1]\r\n"
            "[font 2]\r\n"
            "Declare Function GetTickCount Lib \"User\" () As Long\r\n"
            "[font -1]\r\n");
}

TEST_F(ShopTest, EveryFileButTheFirstStartsOnANewPage) {
  AnalyzeShop();
  MarkupWriter out;
  // Neither used nor unused procedures: only the headings and page breaks.
  ASSERT_TRUE(ProcedureListReport(out, a, {false, false, true, true, true}).ok);
  // The same 60 dashes that OutHeading writes, so the expected text can be put together from whole
  // headings.
  const std::string rule = std::string(60, '-') + "\r\n";
  // A blank line precedes each file heading, and [page] stands between the two for the second and
  // third file only. The first file follows the project heading on the same page.
  EXPECT_EQ(out.text, "Vexilo 2.1.05\r\n\r\n" + rule +
                          "PROJECT: SHOP.MAK\tPROCEDURE LIST\r\n\r\n\r\n" + "\r\n" + rule +
                          "STOCK.BAS\t\r\n\r\n" + "\r\n[page]\r\n" + rule + "MAIN.FRM\t\r\n\r\n" +
                          "\r\n[page]\r\n" + rule + "ORDERS.BAS\t\r\n\r\n");
}

TEST_F(ShopTest, WhileAnAnalysisRunsNoRelationsAreShown) {
  AnalyzeShop();
  // Set by hand after a complete analysis, so the tables are full and the relations can be absent
  // only because of this flag.
  a.AnalysisRunning = true;
  MarkupWriter out;
  ProcReport(out, a, Proc("UnitPrice"));
  EXPECT_EQ(out.text, "[font 2]\r\n*Function UnitPrice () As Currency\r\n[font -1]\r\n\r\n");
  // The writer collects everything it is given, so the first report has to be cleared before the
  // second is searched.
  out.text.clear();
  FileReport(out, a, File("ORDERS.BAS"));
  EXPECT_EQ(out.text.find("CALLED BY:"), std::string::npos) << out.text;
  EXPECT_EQ(out.text.find("CALLS:"), std::string::npos) << out.text;
}

TEST_F(ShopTest, AMissingSourceEndsTheListingSilently) {
  AnalyzeShop();
  fs::remove(project.Path("ORDERS.BAS"));
  MarkupWriter out;
  ProcReport(out, a, Proc("UnitPrice"));
  // The callers come from the tables and are still printed without the source. The font is set
  // back even though no line was read, and the blanks after the caller's name are part of the
  // comparison.
  EXPECT_EQ(out.text, "[font 2]\r\n[font -1]\r\n*CALLED BY:\r\n- PlaceOrder" +
                          std::string(30, ' ') + "\r\n\r\n");
}

TEST_F(ShopTest, AShortenedSourceEndsTheListingAtItsEnd) {
  AnalyzeShop();
  // The file now ends inside PlaceOrder's comment block, a blank line before it.
  const ProcRecord& place = a.Procs[Proc("PlaceOrder")];
  const std::size_t before = static_cast<std::size_t>(place.CommentPos) - 1;
  // The filler is sized from the stored CommentPos, so that this position still falls on the start
  // of the comment line in the rewritten file.
  project.Write("ORDERS.BAS", std::string(before - 2, ' ') + "\n' Adds one order of qty items");
  MarkupWriter out;
  // CommentLines still holds the count from the analysis, so the listing is asked for more than
  // the file has left. It stops at the end, and the last line is listed although no line break
  // follows it.
  ProcSource(out, a, Proc("PlaceOrder"), place.CommentPos, place.CommentLines);
  EXPECT_EQ(out.text, "[font 2]\r\n' Adds one order of qty items\r\n[font -1]\r\n");
}

TEST_F(ShopTest, FileDetailsRefusesFilesWithoutASection) {
  project.Write("HELPER.DLL", "");
  project.Write("SHOP.MAK",
                "ORDERS.BAS\nMAIN.FRM\nSEARCH.FRM\nC:\\WINDOWS\\SYSTEM\\GRID.VBX\nHELPER.DLL\n");
  a.ProjectPath = project.Path("SHOP.MAK");
  // Reads the project file only, so the files are known but not analysed. HELPER.DLL is refused
  // with the same message before and after the analysis, while ORDERS.BAS is refused only before
  // it.
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  struct Case {
    const char* file;
    const char* message;
  };
  const Case beforeAnalysis[] = {
      {"ORDERS.BAS", "This file has not been analyzed yet."},
      {"HELPER.DLL", "Sorry, no information available about this file!"},
  };
  const Case afterAnalysis[] = {
      {"SEARCH.FRM", "Please switch to Visual Basic, save this file in text format and try again."},
      {"GRID.VBX", "Sorry, no information available about VBX files!"},
      {"MAIN.FRX", ""},  // the resource inspector's
      {"HELPER.DLL", "Sorry, no information available about this file!"},
  };
  // A refused report must leave the writer untouched, without even the banner. The icon goes with
  // the message: an empty message means no icon. The file index is looked up at each call, so it
  // fits the tables of that moment.
  auto expect = [this](const Case& c) {
    ReportText out(host, files);
    const ReportResult result = FileDetailsReport(out, a, File(c.file));
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_EQ(result.message, c.message) << c.file;
    EXPECT_EQ(result.icon, *c.message ? MessageIcon::Information : MessageIcon::None);
    EXPECT_EQ(out.text(), "") << c.file;
  };
  for (const Case& c : beforeAnalysis) expect(c);
  ASSERT_EQ(vexilo::Analyze(a, nullptr, RunDepth::Complete), OpenResult::Completed);
  for (const Case& c : afterAnalysis) expect(c);
  ReportText out(host, files);
  EXPECT_FALSE(FileDetailsReport(out, a, 0).ok);
  EXPECT_EQ(out.text(), "");
  // The same writer served the refused call for index 0, so a text that starts with the banner
  // shows that nothing was written earlier.
  EXPECT_TRUE(FileDetailsReport(out, a, File("ORDERS.BAS")).ok);
  EXPECT_TRUE(out.text().starts_with(std::string(kBanner) + "\r\n")) << out.text();
}

TEST_F(ShopTest, ReportsOfPhaseOneWaitForIt) {
  a.ProjectPath = project.Path("SHOP.MAK");
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ReportText out(host, files);
  // All three reports run while the list is built, before the first check, and they share one
  // writer. The empty text checked after the loop therefore covers them all.
  for (const ReportResult& result : {ProcedureListReport(out, a, {}), VariablesReport(out, a, {}),
                                     ProcedureDetailsReport(out, a, 1)}) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Analysis phase 1 not ended yet");
    EXPECT_EQ(result.icon, MessageIcon::Information);
  }
  EXPECT_EQ(out.text(), "");
  ASSERT_EQ(vexilo::Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  // Once phase 1 is done, index 0 is still refused, but without a message, unlike the refusals
  // above.
  const ReportResult none = ProcedureDetailsReport(out, a, 0);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "");
  EXPECT_TRUE(ProcedureDetailsReport(out, a, Proc("UnitPrice")).ok);
  // After phase 1 alone the report has the declaration but no CALLED BY section, although
  // UnitPrice has a caller once the analysis is complete.
  EXPECT_EQ(out.text(), "Vexilo 2.1.05\r\n\r\nFunction UnitPrice () As Currency\r\n\r\n");
}

TEST_F(ShopTest, CallersAreFoundInTableOrder) {
  AnalyzeShop();
  // The result is compared as a sequence, so the order of the callers matters. A procedure without
  // callers and index 0 both give an empty list.
  EXPECT_EQ(query::Callers(a, Proc("UpdateTotal")),
            (std::vector<int32_t>{Proc("cmdOrder_Click"), Proc("Form_Load")}));
  EXPECT_TRUE(query::Callers(a, Proc("ResetForm")).empty());
  EXPECT_TRUE(query::Callers(a, 0).empty());
}

}  // namespace
}  // namespace vexilo::report
