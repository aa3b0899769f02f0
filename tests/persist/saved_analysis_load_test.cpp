// Loading an analysis file as saved: the analysis as it stood at the save, whatever the
// sources have become since, with the file left untouched; and the reasons it cannot be.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/table_dump.h"
#include "engine/text_utils.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

namespace fs = std::filesystem;

// The dump without what tells how a result was obtained, and without what the analysis
// file does not keep: the project record, and a binary form's name and version.
nlohmann::ordered_json Comparable(const Analysis& a) {
  nlohmann::ordered_json dump = DumpTables(a);
  for (auto& file : dump["Files"]) {
    file.erase("Unchanged");
    if (file["IsBinary"] == true)
      for (const char* field : {"IsForm", "FormName", "Version"}) file.erase(field);
  }
  dump.erase("Project");
  return dump;
}

class SavedAnalysisLoadTest : public ::testing::Test {
 protected:
  SavedAnalysisLoadTest() : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}) {
    fs::copy(VEXILO_EXAMPLES_DIR "/demo", project.dir(), fs::copy_options::recursive);
  }

  std::unique_ptr<Analysis> Run(RunDepth depth = RunDepth::Complete) {
    auto a = std::make_unique<Analysis>(host, files);
    OpenProject(*a, project.Path("DEMO.MAK"), {}, depth);
    return a;
  }
  std::string Anl() const { return project.Path("DEMO.anl"); }
  bool Load(Analysis& into, std::string* error) {
    return persist::LoadAnalysisAsSaved(into, Anl(), &stamps, error);
  }

  TempProject project;
  RecordingHost host;
  platform::HostFiles files;
  persist::SavedStamps stamps;
};

TEST_F(SavedAnalysisLoadTest, GivesTheAnalysisOfTheSaveAfterTheSourcesChanged) {
  auto atSave = Run();
  ASSERT_TRUE(persist::SaveAnalysis(*atSave));
  const std::string saved = ReadAll(Anl());
  // A procedure gone from one module and a module gone from the project: a run over the
  // sources now differs, the saved analysis does not.
  std::string fileio = ReadAll(project.Path("FILEIO.BAS"));
  fileio.replace(fileio.find("Sub DeleteCard"), 0, "Sub Extra ()\r\nEnd Sub\r\n");
  project.WriteBytes("FILEIO.BAS", fileio);
  std::string mak = ReadAll(project.Path("DEMO.MAK"));
  mak.replace(mak.find("ADDRBOOK.BAS\r\n"), 14, "");
  project.WriteBytes("DEMO.MAK", mak);
  ASSERT_NE(Comparable(*Run()), Comparable(*atSave));

  Analysis loaded(host, files);
  std::string error;
  ASSERT_TRUE(Load(loaded, &error)) << error;
  EXPECT_EQ(loaded.AnalysisPhase, 2);
  EXPECT_EQ(Comparable(loaded), Comparable(*atSave))
      << nlohmann::ordered_json::diff(Comparable(loaded), Comparable(*atSave)).dump();
  EXPECT_EQ(ReadAll(Anl()), saved);

  // The stamps tell the edited module from the others.
  const int32_t edited = loaded.FindFile(ToUpperAscii(project.Path("FILEIO.BAS")));
  const int32_t kept = loaded.FindFile(ToUpperAscii(project.Path("GLOBAL.BAS")));
  ASSERT_TRUE(edited != 0 && kept != 0);
  EXPECT_TRUE(stamps.Changed(loaded, edited, edited));
  EXPECT_FALSE(stamps.Changed(loaded, kept, kept));
}

TEST_F(SavedAnalysisLoadTest, WhatCannotBeLoadedSaysWhy) {
  Analysis loaded(host, files);
  std::string error;
  EXPECT_FALSE(Load(loaded, &error));
  EXPECT_EQ(error, "Cannot read analysis file '" + Anl() + "': No such file or directory");

  project.WriteBytes("DEMO.anl", "Not an analysis\r\n");
  EXPECT_FALSE(Load(loaded, &error));
  EXPECT_EQ(error, "'" + Anl() + "' is not an analysis file this version can read.");

  auto partial = Run(RunDepth::PhaseOne);
  ASSERT_TRUE(persist::SaveAnalysis(*partial));
  EXPECT_FALSE(Load(loaded, &error));
  EXPECT_EQ(error,
            "The saved analysis holds no procedure references: it was saved before phase 2 "
            "ended.");

  // One byte changed in a section: its checksum no longer holds, and nothing stays loaded.
  auto whole = Run();
  ASSERT_TRUE(persist::SaveAnalysis(*whole));
  std::string text = ReadAll(Anl());
  text[text.find("\"cmdTool_Click\"") + 1] = 'k';
  project.WriteBytes("DEMO.anl", text);
  EXPECT_FALSE(Load(loaded, &error));
  EXPECT_EQ(error, "Error loading analysis of file MAINFORM.FRM: Bad file format");
  EXPECT_EQ(loaded.NumFiles, 0);
  EXPECT_EQ(loaded.NumProcs, 0);
}

// A name a section declares twice (an older writer's file, or one edited by hand) is kept
// once, as phase 1 keeps it: the repeat leaves the identifier before it as it was.
TEST_F(SavedAnalysisLoadTest, ARepeatedIdentifierChangesNoOtherOne) {
  auto atSave = Run();
  ASSERT_TRUE(persist::SaveAnalysis(*atSave));
  std::string text = ReadAll(Anl());
  // The section of GLOBAL.BAS in the older form, without its stamp and checksum.
  const std::size_t path = text.find("GLOBAL.BAS\" ");
  ASSERT_NE(path, std::string::npos);
  const std::size_t stamp = path + 11;
  text.erase(stamp, text.find(',', stamp) - stamp);
  const std::string last = "\"EXPORT_SEP\"";
  const std::size_t lastLine = text.find(last, stamp);
  ASSERT_NE(lastLine, std::string::npos);
  text.insert(text.find("\r\n", lastLine) + 2, "\"CARDS\",\"\",\"Long\",0,0\r\n");
  project.WriteBytes("DEMO.anl", text);

  Analysis loaded(host, files);
  std::string error;
  ASSERT_TRUE(Load(loaded, &error)) << error;
  EXPECT_EQ(loaded.NumIdents, atSave->NumIdents);
  const int32_t global = loaded.FindFile(ToUpperAscii(project.Path("GLOBAL.BAS")));
  const int32_t sep = loaded.FindIdent("EXPORT_SEP", global);
  const int32_t cards = loaded.FindIdent("Cards", global);
  ASSERT_TRUE(sep != 0 && cards != 0);
  EXPECT_TRUE(loaded.Idents[sep].IsGlobal && loaded.Idents[sep].IsConst);
  EXPECT_TRUE(loaded.Idents[cards].IsGlobal && !loaded.Idents[cards].IsConst);
  EXPECT_EQ(std::string_view(loaded.Idents[cards].TypeName()), "CardRec");
}

// Cut at every byte, the file either loads whole or says why with the tables left empty.
TEST(SavedAnalysisCutTest, ACutFileLoadsWholeOrNotAtAll) {
  TempProject project;
  for (const char* name : {"CHANGES.MAK", "MAIN.FRM", "UTIL.BAS", "OLD.BAS"})
    fs::copy(VEXILO_FIXTURES_DIR "/changes/" + std::string(name), project.dir() / name);
  RecordingHost host;
  platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  Analysis fresh(host, files);
  OpenProject(fresh, project.Path("CHANGES.MAK"), {});
  ASSERT_TRUE(persist::SaveAnalysis(fresh));
  const std::string saved = ReadAll(project.Path("CHANGES.anl"));
  ASSERT_GT(saved.size(), 500u);
  persist::SavedStamps stamps;
  for (std::size_t cut = 0; cut < saved.size(); ++cut) {
    project.WriteBytes("CUT.anl", saved.substr(0, cut));
    Analysis loaded(host, files);
    std::string error;
    if (persist::LoadAnalysisAsSaved(loaded, project.Path("CUT.anl"), &stamps, &error)) {
      EXPECT_EQ(Comparable(loaded), Comparable(fresh)) << "cut at " << cut;
    } else {
      EXPECT_FALSE(error.empty()) << "cut at " << cut;
      EXPECT_EQ(loaded.NumFiles + loaded.NumProcs + loaded.NumIdents, 0) << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace vexilo::testing
