// The problem report on a fixture project analysed part of the way, compared with the
// expected reports (the complete analyses are console program cases).
#include "report/problem_report.h"

#include <gtest/gtest.h>

#include "report/golden_report.h"

namespace vexilo::testing {
namespace {

struct GoldenProblems {
  ReportCase project;
  CaseDepth depth;
  const char* expected;
};

class ProblemReportGoldenTest : public ::testing::TestWithParam<GoldenProblems> {};

TEST_P(ProblemReportGoldenTest, MatchesExpectedReport) {
  const GoldenProblems& g = GetParam();
  AnalysedCase c(g.project, g.depth);
  EXPECT_EQ(c.ReportTextOf([&c](report::ReportWriter& out) { report::ProblemReport(out, c.a); }),
            ExpectedReport(g.project, g.expected));
}

// problems: no title and no icon form; a module without Option Explicit and a listed file
// that does not exist; dead procedures, DLL procedures, dead globals, module-level variables
// and constants; minimizable forms with and without an icon.
INSTANTIATE_TEST_SUITE_P(
    Projects, ProblemReportGoldenTest,
    ::testing::Values(
        // Phase 1 only: the dead sections wait for phase 2, the others list.
        GoldenProblems{kProblemsCase, CaseDepth::PhaseOne, "phase_one_problems"},
        // Nothing analysed: only the binary section can list, and the icon line has no
        // heading.
        GoldenProblems{kProblemsCase, CaseDepth::ProjectFileOnly, "unanalysed_problems"}));

}  // namespace
}  // namespace vexilo::testing
