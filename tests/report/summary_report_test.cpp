// The project summary before any analysis (the complete analyses are console program
// cases), and the symbol table estimate's rounding on tables filled by hand.
#include "report/summary_report.h"

#include <gtest/gtest.h>

#include <string>

#include "report/golden_report.h"

namespace vexilo::testing {
namespace {

struct GoldenSummary {
  ReportCase project;
  CaseDepth depth;
  const char* expected;
};

class SummaryReportGoldenTest : public ::testing::TestWithParam<GoldenSummary> {};

TEST_P(SummaryReportGoldenTest, MatchesExpectedReport) {
  const GoldenSummary& g = GetParam();
  AnalysedCase c(g.project, g.depth);
  EXPECT_EQ(c.ReportTextOf([&c](report::ReportWriter& out) { report::SummaryReport(out, c.a); }),
            ExpectedReport(g.project, g.expected));
}

INSTANTIATE_TEST_SUITE_P(Projects, SummaryReportGoldenTest,
                         // Before any analysis only the files are counted.
                         ::testing::Values(GoldenSummary{kProblemsCase, CaseDepth::ProjectFileOnly,
                                                         "unanalysed_summary"}));

struct SymbolBytes {
  int pathLength;  // of the one file; a DLL procedure and a global identifier add 11 + 13
  int kilobytes;
};

class SymbolTableEstimateTest : public ::testing::TestWithParam<SymbolBytes> {};

TEST_P(SymbolTableEstimateTest, RoundsHalvesUp) {
  RecordingHost host;
  platform::HostFiles files(platform::HostEnvironment{"/nonexistent", ""});
  Analysis a(host, files);
  a.NumFiles = 1;
  a.Files[1].Path = std::string(GetParam().pathLength, 'A');
  ProcRecord& dll = a.AddProc();
  dll.Name = "DllProc";  // 7 + 4
  dll.IsDLL = true;
  a.AddProc().Name = "BasicProc";                // not a symbol
  a.AddIdent(1, "global", "GlobalVar", "", "");  // 9 + 4
  a.AddIdent(1, "dim", "ModuleVar", "", "");     // not a symbol
  ReportText out(host, files);
  report::SummaryReport(out, a);
  const std::string line =
      "\r\nGlobal symbol table size (approx): " + std::to_string(GetParam().kilobytes) +
      " kB (max 64 kB)\r\n";
  EXPECT_NE(out.text().find(line), std::string::npos) << out.text();
}

// Path length + 4 + 11 + 13 bytes: 500, 511, 512, 1000, 1535, 1536.
INSTANTIATE_TEST_SUITE_P(Rounding, SymbolTableEstimateTest,
                         ::testing::Values(SymbolBytes{472, 0}, SymbolBytes{483, 0},
                                           SymbolBytes{484, 1}, SymbolBytes{972, 1},
                                           SymbolBytes{1507, 1}, SymbolBytes{1508, 2}));

}  // namespace
}  // namespace vexilo::testing
