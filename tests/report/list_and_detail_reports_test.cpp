// Golden reports of the file, procedure, variable and local definition reports: each case
// is a project under fixtures/reports/<case>/ with the text file output expected of each
// report in expected/<report>.txt, compared byte for byte. Regenerate with
// VEXILO_UPDATE_EXPECTED=1 and review every difference against the report's layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "report/file_list_report.h"
#include "report/file_report.h"
#include "report/golden_report.h"
#include "report/local_definitions_report.h"
#include "report/procedure_list_report.h"
#include "report/procedure_report.h"
#include "report/variables_report.h"

namespace vexilo::testing {
namespace {

using namespace report;

// A constants-only module first, a form with controls nested three deep, a code module with
// globals, a binary form, a custom control and a library named by Declares.
constexpr ReportCase kShopCase{"shop", kReportFixtures, "shop/SHOP.MAK"};
// An MDI parent, a child form without code, nested option buttons, and a module whose only
// procedure is a Static Function under a comment block.
constexpr ReportCase kFormsCase{"forms", kReportFixtures, "forms/FORMS.MAK"};

struct GoldenCase {
  ReportCase project;
  const char* report;  // expected/<report>.txt
  std::function<void(ReportWriter&, const AnalysedCase&)> write;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.project.folder << "/" << c.report;
}

class ListAndDetailGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ListAndDetailGoldenTest, MatchesExpectedReport) {
  const GoldenCase& g = GetParam();
  AnalysedCase c(g.project, CaseDepth::Complete);
  ASSERT_TRUE(c.host.messages.empty()) << c.host.messages.front().text;
  // The tables hold paths relative to the base directory, and the listings read the sources.
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  std::filesystem::current_path(g.project.baseDir, ec);
  ASSERT_FALSE(ec) << g.project.baseDir;
  TextReportWriter out;
  g.write(out, c);
  std::filesystem::current_path(cwd, ec);
  EXPECT_EQ(out.begun, 1);
  EXPECT_EQ(out.ended, 1);
  if (std::getenv("VEXILO_UPDATE_EXPECTED"))
    std::ofstream(ReportCaseDir(g.project) + "/expected/" + g.report + ".txt", std::ios::binary)
        << out.text;
  EXPECT_EQ(out.text, ExpectedReport(g.project, g.report));
}

ProcedureListOptions ProcList(bool used, bool unused, bool comments, bool callers, bool calls) {
  return ProcedureListOptions{used, unused, comments, callers, calls};
}

INSTANTIATE_TEST_SUITE_P(
    Shop, ListAndDetailGoldenTest,
    ::testing::Values(
        GoldenCase{kShopCase, "file_list_by_name",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     FileListReport(out, c.a, {FileListOrder::ByName, false});
                   }},
        GoldenCase{kShopCase, "file_list_by_type",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     FileListReport(out, c.a, {FileListOrder::ByType, false});
                   }},
        GoldenCase{kShopCase, "file_list_details",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     FileListReport(out, c.a, {FileListOrder::ByName, true});
                   }},
        GoldenCase{kShopCase, "file_orders",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     EXPECT_TRUE(FileDetailsReport(out, c.a, c.FileNamed("ORDERS.BAS")).ok);
                   }},
        GoldenCase{kShopCase, "procedure_list",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     EXPECT_TRUE(ProcedureListReport(out, c.a, {}).ok);
                   }},
        GoldenCase{kShopCase, "procedure_list_unused_headers",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     ProcedureListReport(out, c.a, ProcList(false, true, false, true, true));
                   }},
        GoldenCase{kShopCase, "procedure_list_used_callers",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     ProcedureListReport(out, c.a, ProcList(true, false, false, true, false));
                   }},
        GoldenCase{kShopCase, "procedure_place_order",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     EXPECT_TRUE(ProcedureDetailsReport(out, c.a, c.ProcNamed("PlaceOrder")).ok);
                   }},
        GoldenCase{kShopCase, "variables_globals",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     EXPECT_TRUE(VariablesReport(out, c.a, {VarsListType::GlobalsByName}).ok);
                   }},
        GoldenCase{kShopCase, "variables_by_file",
                   [](ReportWriter& out, const AnalysedCase& c) {
                     EXPECT_TRUE(VariablesReport(out, c.a, {VarsListType::AllByFile}).ok);
                   }},
        GoldenCase{kShopCase, "local_definitions", [](ReportWriter& out, const AnalysedCase& c) {
                     LocalDefinitionsReport(out, c.a);
                   }}));

INSTANTIATE_TEST_SUITE_P(
    Forms, ListAndDetailGoldenTest,
    ::testing::Values(GoldenCase{kFormsCase, "file_list_details",
                                 [](ReportWriter& out, const AnalysedCase& c) {
                                   FileListReport(out, c.a, {FileListOrder::ByName, true});
                                 }},
                      GoldenCase{kFormsCase, "procedure_list",
                                 [](ReportWriter& out, const AnalysedCase& c) {
                                   EXPECT_TRUE(ProcedureListReport(out, c.a, {}).ok);
                                 }}));

}  // namespace
}  // namespace vexilo::testing
