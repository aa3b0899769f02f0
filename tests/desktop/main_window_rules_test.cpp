// The main window's decisions: the elapsed-time text, the title, the source file test, the
// file a double-click shows and when the hypertext view may open.
#include "desktop/main_window_rules.h"

#include <gtest/gtest.h>

#include "engine/analysis.h"

namespace vexilo::desktop {
namespace {

TEST(MainWindowRulesTest, ElapsedTimeShowsMinutesWithinTheHour) {
  const std::pair<int64_t, const char*> cases[] = {{0, "00:00"},    {9, "00:09"},    {61, "01:01"},
                                                   {3599, "59:59"}, {3660, "01:00"}, {-5, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatElapsed(seconds), text) << seconds;
}

TEST(MainWindowRulesTest, TitleNamesTheProjectFile) {
  EXPECT_EQ(WindowTitle(""), "Vexilo 2.1.05");
  EXPECT_EQ(WindowTitle("/HOME/VB/DEMO.MAK"), "Vexilo 2.1.05 - DEMO.MAK");
}

TEST(MainWindowRulesTest, SourceFilesAreAllButTheListedExtensions) {
  for (const char* other :
       {"A.FRX", "a.mak", "B.VBX", "USER.DLL", "X.EXE", "D.DRV", "W.286", "W.386"})
    EXPECT_FALSE(IsSourceFileName(other)) << other;
  for (const char* source : {"MAIN.FRM", "mod.bas", "GLOBAL.GLB", "CONSTANT.TXT", "NOEXT"})
    EXPECT_TRUE(IsSourceFileName(source)) << source;
}

class FileDecisionTest : public ::testing::Test {
 protected:
  FileDecisionTest() : files_(platform::HostEnvironment{}), a_(host_, files_) {}

  int32_t Add(const char* path, bool basic, bool binary = false, bool library = false) {
    FileRecord& f = a_.Files[++a_.NumFiles];
    f.Path = path;
    f.IsBasic = basic;
    f.IsBinary = binary;
    f.IsLibrary = library;
    return a_.NumFiles;
  }

  SilentHost host_;
  platform::HostFiles files_;
  Analysis a_;
};

TEST_F(FileDecisionTest, WhatShowingAFileDoes) {
  const int32_t text = Add("/P/MAIN.FRM", true);
  const int32_t binary = Add("/P/SEARCH.FRM", true, true);
  const int32_t library = Add("USER", false, false, true);
  const int32_t frx = Add("/P/MAIN.FRX", false);
  const int32_t vbx = Add("/P/GRID.VBX", false);
  const int32_t unread = Add("/P/LOST.BAS", false);
  const int32_t other = Add("/P/README.DOC", false);

  EXPECT_EQ(DecideFileShow(a_, text).action, FileShowAction::ByMode);
  EXPECT_EQ(DecideFileShow(a_, library).action, FileShowAction::ByMode);
  EXPECT_EQ(DecideFileShow(a_, frx).action, FileShowAction::InspectFrx);
  const std::pair<int32_t, const char*> messages[] = {
      {binary, "Please switch to Visual Basic, save this file in text format and try again."},
      {vbx, "Sorry, no information available about VBX files!"},
      {unread, "This file has not been analyzed yet."},
      {other, "Sorry, no information available about this file!"}};
  for (const auto& [file, text] : messages) {
    const FileShowDecision decision = DecideFileShow(a_, file);
    EXPECT_EQ(decision.action, FileShowAction::Message);
    EXPECT_EQ(decision.message.text, text);
    EXPECT_EQ(decision.message.icon, MessageIcon::Information);
  }
  a_.AnalysisPhase = 1;
  EXPECT_EQ(DecideFileShow(a_, unread).message.text,
            "Sorry, no information available about this file!");
}

TEST_F(FileDecisionTest, HypertextNeedsABasicFileSavedAsText) {
  const int32_t text = Add("/P/MAIN.FRM", true);
  const int32_t binary = Add("/P/SEARCH.FRM", true, true);
  const int32_t vbx = Add("/P/GRID.VBX", false);
  EXPECT_TRUE(DecideHypertext(a_, text).open);
  EXPECT_EQ(DecideHypertext(a_, 0).message.text,
            "Select a file or a procedure to see and press the Hypertext button again.");
  EXPECT_EQ(DecideHypertext(a_, vbx).message.text,
            "Cannot show hypertext, file GRID.VBX is not a Basic file.");
  EXPECT_EQ(DecideHypertext(a_, binary).message.text,
            "Cannot show hypertext, file SEARCH.FRM was not saved in text format.");
  EXPECT_EQ(DecideHypertext(a_, binary).message.icon, MessageIcon::Exclamation);
}

TEST_F(FileDecisionTest, FirstProcedureOfAFile) {
  const int32_t text = Add("/P/MAIN.FRM", true);
  const int32_t binary = Add("/P/SEARCH.FRM", true, true);
  const int32_t library = Add("USER", false, false, true);
  a_.Files[text].FirstProc = 1;
  a_.NumProcs = 3;
  a_.Procs[1].FileIdx = text;
  a_.Procs[2].FileIdx = text;
  a_.Procs[3].FileIdx = library;
  EXPECT_EQ(FirstProcOfFile(a_, text), 1);
  EXPECT_EQ(FirstProcOfFile(a_, library), 3);
  EXPECT_EQ(FirstProcOfFile(a_, binary), 0);
  EXPECT_EQ(FirstProcOfFile(a_, 0), 0);
}

}  // namespace
}  // namespace vexilo::desktop
