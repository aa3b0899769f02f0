// The main window's row texts, built from the tables: file rows with their date, size and
// kind, "Not found" and the KERNEL library, and procedure rows with the file name on each
// file's first procedure.
#include "desktop/main_window_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis.h"
#include "support/temp_project.h"

namespace vexilo::desktop {
namespace {

TEST(MainWindowRowsTest, FileRowsShowSizeNotFoundAndNothingForKernel) {
  testing::TempProject project;
  const platform::HostFiles files(platform::HostEnvironment{});
  const std::string row =
      FileRowText(project.WriteBytes("REAL.BAS", std::string(1536, 'x')), files);
  EXPECT_TRUE(row.starts_with("REAL.BAS\t")) << row;
  EXPECT_TRUE(row.ends_with("\t2 kB")) << row;
  EXPECT_EQ(FileRowText(project.Path("MISSING.BAS"), files), "MISSING.BAS\tNot found\t");
  EXPECT_EQ(FileRowText(project.dir().string(), files),  // a directory is no file
            project.dir().filename().string() + "\tNot found\t");
  EXPECT_EQ(FileRowText("KERNEL", files), "KERNEL\t\t");
  EXPECT_EQ(FileKindText(false), "\tText");
  EXPECT_EQ(FileKindText(true), "\tBinary");
}

TEST(MainWindowRowsTest, ProcedureRowsNameEachFileOnItsFirstProcedure) {
  SilentHost host;
  const platform::HostFiles files(platform::HostEnvironment{});
  Analysis a(host, files);
  a.AddFile("/P/MAIN.FRM");
  a.AddFile("/P/TOOLS.BAS");
  const std::pair<const char*, int32_t> procs[] = {
      {"(declarations)", 1}, {"Form_Load", 1}, {"(declarations)", 2}, {"Twice", 2}};
  for (const auto& [name, file] : procs) {
    ProcRecord& proc = a.AddProc();
    proc.Name = name;
    proc.FileIdx = file;
  }
  std::vector<std::string> rows;
  for (int32_t p = 1; p <= a.NumProcs; ++p) rows.push_back(ProcRowText(a, p));
  EXPECT_EQ(rows, (std::vector<std::string>{"MAIN.FRM\t(declarations)", "\tForm_Load",
                                            "TOOLS.BAS\t(declarations)", "\tTwice"}));
  EXPECT_EQ(ProcRowText(a, 3), "TOOLS.BAS\t(declarations)");
  EXPECT_EQ(ProcRowText(a, 0), "");
  EXPECT_EQ(ProcRowText(a, 5), "");
}

}  // namespace
}  // namespace vexilo::desktop
