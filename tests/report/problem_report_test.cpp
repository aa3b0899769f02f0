// The problem report on the fixture projects, analysed to each phase, compared with the
// expected reports.
#include "report/problem_report.h"

#include <gtest/gtest.h>

#include "report/golden_report.h"

namespace vexilo::testing {
namespace {

struct GoldenProblems {
  ReportCase project;
  CaseDepth depth;
  bool customIcon;  // the project icon was taken from the icon form
  const char* expected;
};

class ProblemReportGoldenTest : public ::testing::TestWithParam<GoldenProblems> {};

TEST_P(ProblemReportGoldenTest, MatchesExpectedReport) {
  const GoldenProblems& g = GetParam();
  AnalysedCase c(g.project, g.depth);
  if (g.customIcon) c.a.HasDefaultIcon = false;
  TextReportWriter out;
  report::ProblemReport(out, c.a);
  EXPECT_EQ(out.begun, 1);
  EXPECT_EQ(out.ended, 1);
  EXPECT_EQ(out.text, ExpectedReport(g.project, g.expected));
}

// problems: no title and no icon form; a module without Option Explicit and a listed file
// that does not exist; dead procedures, a DLL procedure declared and never called in two
// forms, dead globals (one an array with a type), module-level variables and constants;
// minimizable forms without an icon, with one, with a picture only on a control, and a form
// without a minimize button. binary_forms: a form and a module saved in binary format.
INSTANTIATE_TEST_SUITE_P(
    Projects, ProblemReportGoldenTest,
    ::testing::Values(
        GoldenProblems{kProblemsCase, CaseDepth::Complete, false, "problems"},
        // Phase 1 only: the dead sections wait for phase 2, the others list.
        GoldenProblems{kProblemsCase, CaseDepth::PhaseOne, false, "phase_one_problems"},
        // Nothing analysed: only the binary section can list, and the icon line has no
        // heading.
        GoldenProblems{kProblemsCase, CaseDepth::ProjectFileOnly, false, "unanalysed_problems"},
        GoldenProblems{kBinaryFormsCase, CaseDepth::Complete, false, "problems"},
        // A title and an icon: the report ends with the forms section.
        GoldenProblems{kTreesCase, CaseDepth::Complete, true, "problems"},
        // The test host shows no icon, so the demo's icon form leaves the default icon.
        GoldenProblems{kDemoCase, CaseDepth::Complete, false, "problems"}));

}  // namespace
}  // namespace vexilo::testing
