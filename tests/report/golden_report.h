// Golden reports of a fixture project analysed only part of the way (the console program
// always completes the analysis; its cases are tests/cli/golden_report_test.cpp): the
// expected text lies beside the project in expected/<report>.txt, compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/tables.h"
#include "support/recording_host.h"
#include "support/report_text.h"

namespace vexilo::testing {

// How far a case's project is analysed: the project file only, phase 1, or everything.
enum class CaseDepth { ProjectFileOnly, PhaseOne, Complete };

// The project is opened by a path relative to its base directory, as the console program
// is given one, so the file paths in the tables (which the summary's symbol estimate counts)
// do not depend on where the sources are checked out.
struct ReportCase {
  const char* folder;   // tests/fixtures/reports/<folder>/expected holds the reports
  const char* baseDir;  // where relative paths start while the project is analysed
  const char* project;  // the project file, relative to baseDir
};

inline std::string ReportCaseDir(const ReportCase& c) {
  return std::string(VEXILO_FIXTURES_DIR "/reports/") + c.folder;
}

inline std::string ReadGoldenFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ExpectedReport(const ReportCase& c, const std::string& report) {
  return ReadGoldenFile(ReportCaseDir(c) + "/expected/" + report + ".txt");
}

// The tables of one analysed case, with the host that saw its messages.
class AnalysedCase {
 public:
  AnalysedCase(const ReportCase& c, CaseDepth depth)
      : files(platform::HostEnvironment{"/nonexistent", "", c.baseDir}), a(host, files) {
    const std::string path = c.project;
    if (depth == CaseDepth::ProjectFileOnly) {
      a.ProjectPath = path;
      EXPECT_TRUE(ReadMakFile(a, path)) << path;
    } else {
      EXPECT_EQ(OpenProject(a, path, nullptr,
                            depth == CaseDepth::PhaseOne ? RunDepth::PhaseOne : RunDepth::Complete),
                OpenResult::Completed)
          << path;
    }
  }

  // What a report writes, through the output engine's text destination.
  template <typename Write>
  std::string ReportTextOf(Write write) {
    ReportText out(host, files);
    write(out.writer());
    return out.text();
  }

  RecordingHost host;
  platform::HostFiles files;
  Analysis a;
};

inline constexpr const char* kReportFixtures = VEXILO_FIXTURES_DIR "/reports";
inline constexpr ReportCase kTreesCase{"trees", kReportFixtures, "trees/TREES.MAK"};
inline constexpr ReportCase kProblemsCase{"problems", kReportFixtures, "problems/PROBLEMS.MAK"};
inline constexpr ReportCase kBinaryFormsCase{"binary_forms", kReportFixtures,
                                             "binary_forms/BINARY.MAK"};

}  // namespace vexilo::testing
