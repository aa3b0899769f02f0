// The analysis file: saving, reusing unchanged files, and damaged files that must still
// end in the analysis a fresh run gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/path_utils.h"
#include "engine/table_dump.h"
#include "engine/text_utils.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "persist/anl_items.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::testing {
namespace {

namespace fs = std::filesystem;

// The dump without the Unchanged flags, which tell how a result was obtained.
nlohmann::ordered_json Comparable(const Analysis& a) {
  nlohmann::ordered_json dump = DumpTables(a);
  for (auto& file : dump["Files"]) file.erase("Unchanged");
  return dump;
}

// Moves a file's modification time by whole seconds.
void ShiftModified(const fs::path& path, int seconds) {
  const auto time = fs::last_write_time(path);
  fs::last_write_time(path, time + std::chrono::seconds(seconds));
}

class AnalysisFileTest : public ::testing::Test {
 protected:
  AnalysisFileTest() : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}) {
    fs::copy(VEXILO_EXAMPLES_DIR "/demo", project.dir(), fs::copy_options::recursive);
  }

  // A whole run of the project (or analysis file) given, in a fresh analysis object.
  std::unique_ptr<Analysis> Run(const std::string& path, RunDepth depth = RunDepth::Complete) {
    auto a = std::make_unique<Analysis>(host, files);
    OpenProject(*a, path, persist::OpenSavedAnalysis, depth);
    return a;
  }
  std::string Mak() const { return project.Path("DEMO.MAK"); }
  std::string Anl() const { return project.Path("DEMO.anl"); }
  void Save(Analysis& a) { ASSERT_TRUE(persist::SaveAnalysis(a)); }
  int CountUnchanged(const Analysis& a) const {
    int n = 0;
    for (int32_t i = 1; i <= a.NumFiles; ++i) n += a.Files[i].Unchanged;
    return n;
  }

  TempProject project;
  RecordingHost host;
  platform::HostFiles files;
};

TEST_F(AnalysisFileTest, SavingAsksFirstAndWritesBesideTheProject) {
  auto fresh = Run(Mak());
  host.nextAnswer = MessageAnswer::Cancel;
  EXPECT_FALSE(persist::SaveAnalysis(*fresh));
  EXPECT_FALSE(fs::exists(Anl()));
  host.nextAnswer = MessageAnswer::Ok;
  Save(*fresh);
  ASSERT_GE(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text, "Analysis will be saved in file " + Anl());
  EXPECT_EQ(host.messages[1].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(host.messages[1].icon, MessageIcon::Information);
  Save(*fresh);
  EXPECT_EQ(host.messages.back().text, "Saving will replace old save file " + Anl());
  const std::string text = ReadAll(Anl());
  EXPECT_TRUE(text.starts_with("Analysis 2.1\r\n"));
  EXPECT_NE(text.find("\r\n#END FILES\r\n#START REFS\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("#END REFS\r\n"));
}

TEST_F(AnalysisFileTest, ReopeningUnchangedFilesGivesTheFreshAnalysis) {
  auto fresh = Run(Mak());
  ASSERT_EQ(fresh->AnalysisPhase, 2);
  Save(*fresh);
  host.messages.clear();
  auto loaded = Run(Anl());
  EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
  EXPECT_EQ(loaded->AnalysisPhase, 2);
  // Every text source is taken from the file; the binary form, the resource files, the
  // control file and the libraries are not.
  EXPECT_EQ(CountUnchanged(*loaded), 8);
  EXPECT_EQ(Comparable(*loaded), Comparable(*fresh));
}

TEST_F(AnalysisFileTest, AFileTouchedOneSecondLaterIsAnalysedAfresh) {
  auto fresh = Run(Mak());
  Save(*fresh);
  ShiftModified(project.Path("ADDRBOOK.BAS"), 1);
  auto loaded = Run(Anl());
  const int32_t touched = loaded->FindFile(ToUpperAscii(project.Path("ADDRBOOK.BAS")));
  ASSERT_NE(touched, 0);
  EXPECT_FALSE(loaded->Files[touched].Unchanged);
  EXPECT_EQ(CountUnchanged(*loaded), 7);
  EXPECT_EQ(Comparable(*loaded), Comparable(*Run(Mak())));
}

TEST_F(AnalysisFileTest, FilesAddedRemovedOrOutOfOrderStillMatch) {
  auto before = Run(Mak());
  Save(*before);
  // A new module first (out of path order), ADDRBOOK.BAS removed.
  project.Write("AAA_NEW.BAS", "Sub Helper ()\nEnd Sub\n");
  std::string mak = ReadAll(Mak());
  mak.replace(mak.find("ADDRBOOK.BAS\r\n"), 14, "");
  project.WriteBytes("DEMO.MAK", "ZNEW.BAS\r\n" + mak);
  project.Write("ZNEW.BAS", "Sub Later ()\nEnd Sub\n");
  std::string reordered = ReadAll(Mak());
  reordered.insert(reordered.find("GLOBAL.BAS"), "AAA_NEW.BAS\r\n");
  project.WriteBytes("DEMO.MAK", reordered);
  auto loaded = Run(Anl());
  // The new files have no section; every other text source still finds its own, except
  // those after the removed module, whose globals and Declares they saw when saved.
  std::vector<std::string> reused;
  for (int32_t i = 1; i <= loaded->NumFiles; ++i)
    if (loaded->Files[i].Unchanged) reused.push_back(FileNameOnly(loaded->Files[i].Path));
  EXPECT_EQ(reused, (std::vector<std::string>{"MAINFORM.FRM", "CARDFORM.FRM", "OPTIONS.FRM",
                                              "ABOUT.FRM", "GLOBAL.BAS"}));
  EXPECT_EQ(Comparable(*loaded), Comparable(*Run(Mak())));
}

TEST_F(AnalysisFileTest, SavedBeforePhaseTwoEndedRunsPhaseTwoForEveryFile) {
  auto partial = Run(Mak(), RunDepth::PhaseOne);
  Save(*partial);
  EXPECT_EQ(ReadAll(Anl()).find("#START REFS"), std::string::npos);
  auto loaded = Run(Anl());
  EXPECT_EQ(CountUnchanged(*loaded), 8);
  EXPECT_EQ(Comparable(*loaded), Comparable(*Run(Mak())));
}

// Two forms declaring the same DLL procedure give two library procedures of one name; a
// reloaded call must reach the one phase 2 reached.
TEST_F(AnalysisFileTest, CallsToRepeatedLibraryProceduresComeBackToTheSameOne) {
  for (const char* form : {"A", "B"})
    project.Write(
        std::string(form) + ".FRM",
        std::string("VERSION 2.00\nBegin Form frm") + form +
            "\nEnd\nDeclare Sub Ping Lib \"User\" ()\nSub Form_Load ()\n    Ping\nEnd Sub\n");
  project.Write("TWO.MAK", "A.FRM\nB.FRM\n");
  auto fresh = Run(project.Path("TWO.MAK"));
  Save(*fresh);
  auto loaded = Run(project.Path("TWO.anl"));
  EXPECT_EQ(CountUnchanged(*loaded), 2);
  EXPECT_EQ(Comparable(*loaded), Comparable(*fresh));
}

TEST_F(AnalysisFileTest, VersionCheckRejectsOtherFilesWithTheirMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"Analysis 2.0\r\n",
       "Vexilo cannot load analyses saved with older versions of Vexilo. "
       "Reanalyzing the project from scratch."},
      {"Analyses 2.1\r\n", "The analysis file is corrupt. Reanalyzing the project from scratch."},
      {"", "The analysis file is corrupt. Reanalyzing the project from scratch."},
  };
  const auto fresh = Comparable(*Run(Mak()));
  for (const auto& [header, message] : cases) {
    project.WriteBytes("DEMO.anl", header);
    host.messages.clear();
    auto loaded = Run(Anl());
    ASSERT_EQ(host.messages.size(), 1u) << header;
    EXPECT_EQ(host.messages[0].text, message);
    EXPECT_EQ(Comparable(*loaded), fresh);
  }
  for (const char* accepted : {"Analysis 2.1\r\n#END FILES\r\n", "Analysis 3\r\n#END FILES\r\n"}) {
    project.WriteBytes("DEMO.anl", accepted);
    host.messages.clear();
    Run(Anl());
    EXPECT_TRUE(host.messages.empty()) << accepted;
  }
}

TEST_F(AnalysisFileTest, QuotesInValuesComeBackAsQuotes) {
  EXPECT_EQ(persist::QuotesOut("say \"hi\""), "say ''hi''");
  EXPECT_EQ(persist::QuotesIn("say ''hi''"), "say \"hi\"");
  EXPECT_EQ(persist::QuotesIn(persist::QuotesOut("it's \"x\"")), "it's \"x\"");
  EXPECT_EQ(persist::QuotesIn("two '' apostrophes"), "two \" apostrophes");
}

// Every string item goes through the replacement: a resource reference keeps its quotes.
// An older writer wrote them as they were; such a string is read whole, and what a newer
// writer glues after a closing quote is its trailer.
TEST_F(AnalysisFileTest, EveryStringKeepsItsQuotesAndBothFormsRead) {
  persist::ItemWriter w;
  w.String("\"F.FRX\"").String("plain").Glued(" 12 34").EndLine();
  EXPECT_EQ(w.text(), "\"''F.FRX''\",\"plain\" 12 34\r\n");
  persist::ItemReader reader(w.text() + "\"\"F.FRX\"\",\"Icon\"\r\n");
  EXPECT_EQ(reader.String(), "\"F.FRX\"");
  EXPECT_EQ(reader.String(), "plain");
  EXPECT_EQ(reader.Trailer(), " 12 34");
  EXPECT_EQ(reader.String(), "\"F.FRX\"");
  EXPECT_EQ(reader.Trailer(), "F.FRX\"\"");
  EXPECT_EQ(reader.String(), "Icon");
  EXPECT_TRUE(reader.ok());
}

TEST_F(AnalysisFileTest, AFailedSaveIsReportedAndLeavesTheOlderFile) {
  auto fresh = Run(Mak());
  Save(*fresh);
  const std::string before = ReadAll(Anl());
  fresh->ProjectPath = project.Path("NODIR/DEMO.MAK");
  EXPECT_FALSE(persist::SaveAnalysis(*fresh));
  EXPECT_EQ(host.messages.back().title, "Couldn't save analysis");
  // The message names the file it could not write.
  EXPECT_EQ(host.messages.back().text,
            project.Path("NODIR/DEMO.anl") + ": No such file or directory");
  EXPECT_EQ(host.messages.back().icon, MessageIcon::Exclamation);
  EXPECT_EQ(ReadAll(Anl()), before);
}

}  // namespace
}  // namespace vexilo::testing
