// A test fixture that owns the tables, a recording host and a host file layer without a
// Wine prefix or search path, so nothing outside the test's directory is found.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {

class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisTest()
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {}

  // Writes the project file and runs phase 1 with its completion step (or everything).
  bool AnalyzeProject(const std::string& makText, const std::string& makName = "TEST.MAK",
                      RunDepth depth = RunDepth::PhaseOne) {
    a.ProjectPath = project.Write(makName, makText);
    if (!ReadMakFile(a, a.ProjectPath)) return false;
    return Analyze(a, nullptr, depth) == OpenResult::Completed;
  }
  bool AnalyzeFully(const std::string& makText, const std::string& makName = "TEST.MAK") {
    return AnalyzeProject(makText, makName, RunDepth::Complete);
  }

  // A one-file project holding the given source.
  void AnalyzeSource(const std::string& name, const std::string& source) {
    project.Write(name, source);
    ASSERT_TRUE(AnalyzeProject(name + "\n"));
  }

  // The procedure record of the given name, or null.
  const ProcRecord* Proc(const std::string& name) const {
    for (int32_t i = 1; i <= a.NumProcs; ++i)
      if (a.Procs[i].Name == name) return &a.Procs[i];
    return nullptr;
  }

  // The Procs index of the procedure of the given name; 0, and a failed expectation, when
  // there is none.
  int32_t P(const std::string& name) const {
    const ProcRecord* p = Proc(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? static_cast<int32_t>(p - &a.Procs[0]) : 0;
  }

  std::vector<std::string> LocalsOf(const ProcRecord& proc) const {
    std::vector<std::string> names;
    if (proc.FirstLocal == 0) return names;
    for (int32_t k = proc.FirstLocal; k <= proc.LastLocal; ++k)
      names.push_back(a.LocalNames[k].Name.str());
    return names;
  }

  TempProject project;
  RecordingHost host;
  platform::HostFiles files;
  Analysis a;
};

}  // namespace vexilo::testing
