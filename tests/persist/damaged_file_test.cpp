// Damaged analysis files: cut at every byte, damaged items and markers. Each must load
// without a crash and end in the analysis a fresh run gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/table_dump.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

nlohmann::ordered_json Comparable(const Analysis& a) {
  nlohmann::ordered_json dump = DumpTables(a);
  for (auto& file : dump["Files"]) file.erase("Unchanged");
  return dump;
}

class DamagedFileTest : public ::testing::Test {
 protected:
  DamagedFileTest() : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}) {
    project.Write("SMALL.MAK", "MAIN.FRM\nUTIL.BAS\nTitle=\"Small\"\n");
    project.Write(
        "MAIN.FRM",
        "VERSION 2.00\nBegin Form frmMain\n   Begin CommandButton cmdGo\n      Index = 0\n"
        "   End\nEnd\nDim Clicks As Integer\n' Starts the work.\nSub cmdGo_Click (Index As "
        "Integer)\n"
        "    Dim n\n    Clicks = Clicks + 1\n    If Clicks > 1 Then Work n\nEnd Sub\n");
    project.Write(
        "UTIL.BAS",
        "Global Const LIMIT = 10, NAME_TEXT = \"a \"\"b\"\"\"\nDeclare Sub Beep2 Lib \"User\" ()\n"
        "Sub Work (ByVal n)\n    Select Case n\n    Case 1\n    Case 2\n    End Select\n"
        "    Beep2\n    frmMain.Show\nEnd Sub\n");
    auto fresh = Run(project.Path("SMALL.MAK"));
    freshDump = Comparable(*fresh);
    EXPECT_TRUE(persist::SaveAnalysis(*fresh));
    std::ifstream in(project.Path("SMALL.anl"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    saved = s.str();
  }

  std::unique_ptr<Analysis> Run(const std::string& path) {
    auto a = std::make_unique<Analysis>(host, files);
    OpenProject(*a, path, persist::OpenSavedAnalysis);
    return a;
  }
  nlohmann::ordered_json LoadDamaged(const std::string& text) {
    project.WriteBytes("SMALL.anl", text);
    return Comparable(*Run(project.Path("SMALL.anl")));
  }

  TempProject project;
  RecordingHost host;
  platform::HostFiles files;
  nlohmann::ordered_json freshDump;
  std::string saved;
};

TEST_F(DamagedFileTest, ReloadingTheSavedFileReusesEverything) {
  host.messages.clear();
  auto loaded = Run(project.Path("SMALL.anl"));
  EXPECT_TRUE(loaded->Files[1].Unchanged && loaded->Files[2].Unchanged);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Comparable(*loaded), freshDump);
}

TEST_F(DamagedFileTest, CutAtEveryByteStillGivesTheFreshAnalysis) {
  ASSERT_GT(saved.size(), 500u);
  for (std::size_t cut = 0; cut < saved.size(); ++cut)
    ASSERT_EQ(LoadDamaged(saved.substr(0, cut)), freshDump) << "cut at " << cut;
}

TEST_F(DamagedFileTest, DamagedItemsAndMarkersStillGiveTheFreshAnalysis) {
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = saved;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::vector<std::string> damaged = {
      replaced("#END PROCS", "#END PROX"),        replaced("#END IDENTS", ""),
      replaced("#END CTRLS", "#END CTRL"),        replaced("#END FILE\r\n", ""),
      replaced("#END FILES", "#END FILEZ"),       replaced("\"Work\",0,", "\"Work\",x,"),
      replaced("\"cmdGo\",", "cmdGo\","),         replaced("#END TOPROCS", "#END TOPROC"),
      replaced("#END PROCREFS", "#END PROCREF"),  replaced("#END REFS", ""),
      replaced("#START LOCALS", "#START LOCAL"),  replaced("#END LOCALS", "#END LOCAL"),
      replaced("\"Work\",1,", "\"Work\",99999,"), replaced("/MAIN.FRM\"", "/OTHER.FRM\""),
  };
  for (std::size_t k = 0; k < damaged.size(); ++k)
    EXPECT_EQ(LoadDamaged(damaged[k]), freshDump) << "case " << k;
}

TEST_F(DamagedFileTest, ADamagedSectionIsReportedAndTakenBack) {
  std::string text = saved;
  const std::size_t at = text.find("#END IDENTS");
  text.replace(at, 11, "#END IDENTZ");
  project.WriteBytes("SMALL.anl", text);
  host.messages.clear();
  auto loaded = Run(project.Path("SMALL.anl"));
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages[0].title.rfind("Error loading analysis of file ", 0), 0u);
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(Comparable(*loaded), freshDump);
}

}  // namespace
}  // namespace vexilo::testing
