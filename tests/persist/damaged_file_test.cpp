// Damaged analysis files: cut at every byte, damaged items and markers. Each must load
// without a crash and end in the analysis a fresh run gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/table_dump.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "persist/anl_items.h"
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
    a->Jobs = jobs;
    OpenProject(*a, path, persist::OpenSavedAnalysis);
    return a;
  }
  void ExpectOneDigitChangesCaught();
  nlohmann::ordered_json LoadDamaged(const std::string& text) {
    project.WriteBytes("SMALL.anl", text);
    return Comparable(*Run(project.Path("SMALL.anl")));
  }

  // Threads of a run: with more than one the checksums are summed ahead on workers.
  int jobs = 0;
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
  // On one thread the section is parsed in its turn, on four ahead of phase 1.
  for (const int threads : {1, 4}) {
    jobs = threads;
    host.messages.clear();
    auto loaded = Run(project.Path("SMALL.anl"));
    ASSERT_FALSE(host.messages.empty()) << threads;
    EXPECT_EQ(host.messages[0].title.rfind("Error loading analysis of file ", 0), 0u);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Comparable(*loaded), freshDump) << threads;
  }
}

// A project of some size: a form with controls and resource references, a globals module
// with Declares, and modules whose procedures call each other across files.
void WriteMediumProject(TempProject& project) {
  std::string mak = "MAIN.FRM\nGLOBAL.BAS\n";
  project.Write(
      "MAIN.FRM",
      "VERSION 2.00\nBegin Form frmMain\n   Icon = \"MAIN.FRX\":0000\n"
      "   Begin CommandButton cmdGo\n      Index = 0\n   End\n"
      "   Begin PictureBox picLogo\n      Picture = \"MAIN.FRX\":0C42\n   End\nEnd\n"
      "Sub cmdGo_Click (Index As Integer)\n    Work1 Index\n    Total = LIMIT\nEnd Sub\n");
  std::string global =
      "Global Total As Long\nGlobal Const LIMIT = 250, QUOTE = \"say \"\"hi\"\"\"\n";
  for (int d = 1; d <= 5; ++d)
    global += "Declare Function Api" + std::to_string(d) + " Lib \"User\" (ByVal n%) As Integer\n";
  project.Write("GLOBAL.BAS", global);
  for (int m = 1; m <= 8; ++m) {
    const std::string n = std::to_string(m);
    std::string text = "Dim Count" + n + " As Integer\n";
    for (int p = 1; p <= 6; ++p) {
      const std::string name = "Proc" + n + "_" + std::to_string(p);
      text += "' " + name + " does its share.\nFunction " + name + " (ByVal x)\n    Dim k, s\n";
      text += "    For k = 1 To x\n        If k > LIMIT Then Exit For\n        s = s + Api" +
              std::to_string(p % 5 + 1) + "(k)\n    Next\n";
      text += "    Count" + n + " = Count" + n + " + 1\n    Total = Total + s\n";
      text += "    " + name + " = Work" + std::to_string(m % 8 + 1) + "(s)\nEnd Function\n";
    }
    text += "Function Work" + n + " (x)\n    Work" + n + " = Proc" + n + "_1(x)\nEnd Function\n";
    project.Write("MOD" + n + ".BAS", text);
    mak += "MOD" + n + ".BAS\n";
  }
  project.Write("MEDIUM.MAK", mak + "Title=\"Medium\"\n");
}

// A one-digit change anywhere in the file: the reopened analysis is the fresh one, or the
// damage was reported.
TEST_F(DamagedFileTest, EveryOneDigitChangeGivesTheFreshAnalysisOrIsReported) {
  ExpectOneDigitChangesCaught();
}

TEST_F(DamagedFileTest, WithSeveralThreadsDamageIsCaughtAsWithOne) {
  jobs = 4;
  host.messages.clear();
  auto loaded = Run(project.Path("SMALL.anl"));
  EXPECT_TRUE(loaded->Files[1].Unchanged && loaded->Files[2].Unchanged);
  EXPECT_TRUE(host.messages.empty());
  for (std::size_t cut = 0; cut < saved.size(); cut += 7)
    ASSERT_EQ(LoadDamaged(saved.substr(0, cut)), freshDump) << "cut at " << cut;
  ExpectOneDigitChangesCaught();
}

void DamagedFileTest::ExpectOneDigitChangesCaught() {
  TempProject medium;
  WriteMediumProject(medium);
  auto fresh = Run(medium.Path("MEDIUM.MAK"));
  const nlohmann::ordered_json expected = Comparable(*fresh);
  ASSERT_TRUE(persist::SaveAnalysis(*fresh));
  const std::string text = ReadAll(medium.Path("MEDIUM.anl"));
  std::vector<std::size_t> digits;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] >= '0' && text[k] <= '9') digits.push_back(k);
  ASSERT_GT(digits.size(), 1000u);
  std::mt19937 random(11);
  int reported = 0;
  for (int round = 0; round < 600; ++round) {
    std::string damaged = text;
    const std::size_t at = digits[random() % digits.size()];
    damaged[at] = static_cast<char>('0' + (damaged[at] - '0' + 1 + random() % 9) % 10);
    medium.WriteBytes("MEDIUM.anl", damaged);
    host.messages.clear();
    const nlohmann::ordered_json reopened = Comparable(*Run(medium.Path("MEDIUM.anl")));
    if (!host.messages.empty()) {
      ++reported;
      continue;
    }
    ASSERT_EQ(reopened, expected) << "digit at " << at << ": " << text.substr(at - 20, 40);
  }
  // Most digits are counts, flags and times, which the checksums guard.
  EXPECT_GT(reported, 300);
}

// The file lines without what is glued after a path's closing quote: `" SIZE NANOS CONTEXT
// CHECK,` becomes `",`.
std::string WithoutStamps(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t quote; (quote = text.find("\" ", from)) != std::string::npos;) {
    const std::size_t comma = text.find(',', quote);
    const std::size_t lineEnd = text.find('\n', quote);
    out.append(text, from, quote + 1 - from);
    // Only a stamp runs from the quote to a comma on the same line without another quote.
    const bool stamp =
        comma != std::string::npos && comma < lineEnd && text.find('"', quote + 1) > comma;
    from = stamp ? comma : quote + 1;
  }
  return out + text.substr(from);
}

// An older writer summed the reference part whole, with no chunk size after the checksum:
// such a part is still checked and reused.
TEST_F(DamagedFileTest, AReferencePartSummedWholeIsReused) {
  const std::string quotedName = "\"(listed files)\"";
  const std::size_t start = saved.find("#START REFS\r\n") + 13;
  const std::size_t checkAt = saved.find(quotedName) + quotedName.size();
  const std::size_t lineEnd = saved.find("\r\n", checkAt);
  const std::size_t end = saved.find("#END REFS\r\n") + 11;
  ASSERT_EQ(saved.substr(checkAt, 1), " ");
  const std::string part =
      saved.substr(start, checkAt - start) + saved.substr(lineEnd, end - lineEnd);
  std::string older = saved;
  older.replace(checkAt, lineEnd - checkAt,
                " " + persist::ChecksumText(persist::Checksum(persist::kChecksumStart, part)));
  for (const int threads : {1, 4}) {
    jobs = threads;
    project.WriteBytes("SMALL.anl", older);
    host.messages.clear();
    auto loaded = Run(project.Path("SMALL.anl"));
    EXPECT_TRUE(host.messages.empty()) << threads;
    EXPECT_EQ(Comparable(*loaded), freshDump) << threads;
    // The same part with its whole sum off by one is refused.
    std::string damaged = older;
    damaged[checkAt + 8] = damaged[checkAt + 8] == '0' ? '1' : '0';
    project.WriteBytes("SMALL.anl", damaged);
    host.messages.clear();
    EXPECT_EQ(Comparable(*Run(project.Path("SMALL.anl"))), freshDump) << threads;
    ASSERT_FALSE(host.messages.empty()) << threads;
    EXPECT_EQ(host.messages[0].text, "Cannot load procedure references") << threads;
  }
}

// The layout of an older writer: no stamps glued to the paths, no listed files. It reads
// without a message; every file counts as changed, since its time is known to the second only.
TEST_F(DamagedFileTest, AnOlderFileReadsQuietlyAndEveryFileCountsAsChanged) {
  std::string older = WithoutStamps(saved);
  const std::size_t listed = older.find("\"(listed files)\"");
  ASSERT_NE(listed, std::string::npos);
  older.erase(listed, older.find("#END REFS") - listed);
  project.WriteBytes("SMALL.anl", older);
  host.messages.clear();
  auto loaded = Run(project.Path("SMALL.anl"));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(loaded->Files[1].Unchanged || loaded->Files[2].Unchanged);
  EXPECT_EQ(Comparable(*loaded), freshDump);
}

}  // namespace
}  // namespace vexilo::testing
