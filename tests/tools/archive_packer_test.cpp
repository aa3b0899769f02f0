// The archive packer's core: which project files are packed before and after phase 1, files
// added one at a time, from one multiple selection and from .LST files, the list file and
// the archivers' argument lists; and for real, archives made by arj and 7z and listed back.
#include "tools/archive_packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/program_launcher.h"
#include "support/analysis_fixture.h"
#include "support/archive_listing.h"
#include "tools/archive_command.h"
#include "tools/archiver_run.h"

namespace vexilo::tools {
namespace {

using vexilo::testing::AnalysisTest;
using vexilo::testing::ReadAll;

// Gives each test a small project on disk and reduces a packing list to pairs of file name and
// selection. Comparing such a list in one step checks the entries, their order and their selection
// together.
class PackingListTest : public AnalysisTest {
 protected:
  // MAIN.FRX is written although kMak does not name it, and GRID.VBX is named there but not
  // written. The list is therefore tested with a companion file that it must find itself and with
  // an entry that has no file on disk.
  void WriteProjectFiles() {
    project.Write("MAIN.FRM", "VERSION 2.00\nBegin Form Main\nEnd\n");
    project.WriteBytes("MAIN.FRX", std::string(16, '\0'));
    project.Write("UTIL.BAS", "Sub Helper ()\nEnd Sub\n");
    project.Write("CODE.INC", "Sub Included ()\nEnd Sub\n");
    project.Write("NOTES.TXT", "Const A = 1\n");
  }
  // The expected lists follow this order, so moving a line here means moving its entries there
  // too.
  static constexpr const char* kMak = "MAIN.FRM\nUTIL.BAS\nCODE.INC\nNOTES.TXT\nGRID.VBX\n";

  // name -> selected, for the list's entries.
  std::vector<std::pair<std::string, bool>> Selection(const PackingList& list) const {
    // Only the file name is kept, because the directory in front of it belongs to the test's own
    // project and cannot stand in a fixed expectation.
    std::vector<std::pair<std::string, bool>> shown;
    for (const PackEntry& entry : list.entries())
      shown.emplace_back(std::filesystem::path(entry.path).filename().string(), entry.selected);
    return shown;
  }
};

// Both lists are filled from the same Analysis, which moves on between them. The second is a new
// object, so a changed selection can come only from what the analysis has learnt.
TEST_F(PackingListTest, SelectionByExtensionBeforePhaseOneAndByKindAfter) {
  WriteProjectFiles();
  // The path is set by hand and only the project file is read, which leaves the phase at 0; the
  // assertion below pins that state down before the first list is filled.
  a.ProjectPath = project.Write("TEST.MAK", kMak);
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath));
  ASSERT_EQ(a.AnalysisPhase, 0);
  PackingList before(files);
  before.FillFromProject(a);
  // Five project lines give seven entries: the .FRX comes straight after its form and the project
  // file itself comes last. CODE.INC is the one entry whose selection differs in the second list.
  const std::vector<std::pair<std::string, bool>> expectedBefore{
      {"MAIN.FRM", true},  {"MAIN.FRX", true},  {"UTIL.BAS", true}, {"CODE.INC", false},
      {"NOTES.TXT", true}, {"GRID.VBX", false}, {"TEST.MAK", true}};
  EXPECT_EQ(Selection(before), expectedBefore);

  ASSERT_EQ(Analyze(a, nullptr, RunDepth::PhaseOne), OpenResult::Completed);
  PackingList after(files);
  after.FillFromProject(a);
  // Phase 1 knows CODE.INC for a Basic module.
  const std::vector<std::pair<std::string, bool>> expectedAfter{
      {"MAIN.FRM", true},  {"MAIN.FRX", true},  {"UTIL.BAS", true}, {"CODE.INC", true},
      {"NOTES.TXT", true}, {"GRID.VBX", false}, {"TEST.MAK", true}};
  EXPECT_EQ(Selection(after), expectedAfter);
  EXPECT_EQ(after.entries().front().path, project.Path("MAIN.FRM")) << "full paths on disk";
}

TEST_F(PackingListTest, AddedFilesAreSelectedOnceAndListFilesAddWhatTheyName) {
  WriteProjectFiles();
  ASSERT_TRUE(AnalyzeProject(kMak));
  PackingList list(files);
  list.FillFromProject(a);
  // Later checks count from this size, so they hold whatever number of entries the project itself
  // gives.
  const std::size_t projectEntries = list.entries().size();
  // Entry 0 is switched off so that the check after the additions can show that adding files
  // leaves earlier choices alone.
  list.SetSelected(0, false);

  // Three files of one multiple selection, one of them twice and one in other letters.
  const std::string dir = project.dir().string();
  project.Write("extra/ONE.DOC", "1");
  project.Write("extra/two.ico", "2");
  project.Write("extra/Three.txt", "3");
  std::string error;
  // The second two.ico must report success too: a file already listed is no error, it just adds no
  // entry.
  for (const char* name : {"ONE.DOC", "two.ico", "Three.txt", "two.ico"})
    EXPECT_TRUE(list.Add(dir + "/extra/" + name, &error)) << error;
  // Directory and name differ from the listed file only in case, so this has to count as the same
  // file.
  EXPECT_TRUE(list.Add(dir + "/EXTRA/THREE.TXT", &error)) << error;
  EXPECT_TRUE(list.Add(project.Path("UTIL.BAS"), &error)) << "already listed";
  // Six calls to Add have succeeded, but only three of them named a new file.
  ASSERT_EQ(list.entries().size(), projectEntries + 3);
  for (std::size_t i = projectEntries; i < list.entries().size(); ++i)
    EXPECT_TRUE(list.entries()[i].selected);
  // The entry keeps the spelling on disk, even after the same file was added again in capitals.
  EXPECT_EQ(list.entries().back().path, dir + "/extra/Three.txt");
  EXPECT_FALSE(list.entries()[0].selected) << "an entry already there keeps its selection";

  // A list file in a directory of its own names files relative to it, in DOS or host form.
  project.Write("lists/deep/FOUR.BAS", "4");
  // Four lines add two entries: the blank line is skipped, and ONE.DOC, once its surrounding
  // spaces are dropped, is already listed. That takes the count from three added entries to five.
  project.Write("lists/FILES.LST", "deep\\four.bas\n\n  ..\\extra\\ONE.DOC  \n..\\NEW.TXT\n");
  EXPECT_TRUE(list.Add(dir + "/lists/files.lst", &error)) << error;
  ASSERT_EQ(list.entries().size(), projectEntries + 5);
  // The list says deep\four.bas; the entry has host separators and the name's case as on disk.
  EXPECT_EQ(list.entries()[projectEntries + 3].path, dir + "/lists/deep/FOUR.BAS");
  EXPECT_EQ(list.entries()[projectEntries + 4].path, dir + "/NEW.TXT") << "missing: as named";
  for (const PackEntry& entry : list.entries())
    EXPECT_EQ(entry.path.find("FILES.LST"), std::string::npos) << "not the list itself";

  EXPECT_FALSE(list.Add(dir + "/lists/NONE.LST", &error));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // reason that follows the colon is left open.
  EXPECT_EQ(error.rfind("Cannot read the list file " + dir + "/lists/NONE.LST: ", 0), 0u) << error;
  project.Write("lists/SELF.LST", "SELF.LST\n");
  EXPECT_FALSE(list.Add(dir + "/lists/SELF.LST", &error)) << "a list naming itself ends";
}

TEST(ArchiveCommandTest, ArgumentListsAreTheCommandWordsThenArchiveThenList) {
  struct Case {
    Archiver archiver;
    std::string command;
    std::vector<std::string> expected;
  };
  // The archive and list paths contain spaces and must each stay one argument, since only the
  // command is split into words. The list gets "!" in front for Arj and "@" for Zip. Tabs and
  // repeated blanks separate words like a single blank, and a command of blanks alone gives no
  // arguments at all, not even the archive.
  const std::vector<Case> cases{
      {Archiver::Arj,
       std::string(kDefaultArjCommand),
       {"arj", "a", "-jm", "-y", "/tmp/my dir/a b.arj", "!/tmp/l 1.lst"}},
      {Archiver::Zip,
       std::string(kDefaultZipCommand),
       {"7z", "a", "-tzip", "/tmp/my dir/a b.arj", "@/tmp/l 1.lst"}},
      {Archiver::Zip,
       "  zip\t-r  -q ",
       {"zip", "-r", "-q", "/tmp/my dir/a b.arj", "@/tmp/l 1.lst"}},
      {Archiver::Arj, " \t", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArchiverArguments(c.archiver, c.command, "/tmp/my dir/a b.arj", "/tmp/l 1.lst"),
              c.expected)
        << c.command;
}

TEST(ArchiveCommandTest, ListFileNamesFilesAsOnDiskUnlessDosNamesAreAsked) {
  // In the second path the bytes E9 and C9 are not valid UTF-8, while the euro sign in the third
  // is. Without DOS names all bytes pass through unchanged; with them the lone bytes are taken as
  // é and É, and lines end in CR LF.
  const std::vector<std::string> paths{"/p/Añadir.frm", "/p/\xE9T\xC9.BAS", "/p/\xE2\x82\xAC.txt"};
  EXPECT_EQ(ListFileText(paths, false), "/p/Añadir.frm\n/p/\xE9T\xC9.BAS\n/p/\xE2\x82\xAC.txt\n");
  // Code page 437: ñ is A4, é 82, É 90; the euro sign, which it lacks, is spelt out.
  EXPECT_EQ(ListFileText(paths, true),
            "/p/A\xA4"
            "adir.frm\r\n/p/\x82T\x90.BAS\r\n/p/EUR.txt\r\n");
}

TEST(ArchiveCommandTest, ListFileIsWrittenWhereChosenOrToATemporaryFile) {
  vexilo::testing::TempProject dir;
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  std::string written, error;
  // The old text is longer than the six bytes written next, so leftovers would show if the file
  // were not cut to its new length.
  const std::string chosen = dir.Write("OUT.LST", "old content that is longer\n");
  ASSERT_TRUE(WriteListFile(files, chosen, {"/a", "/b"}, false, &written, &error)) << error;
  EXPECT_EQ(written, chosen);
  EXPECT_EQ(ReadAll(chosen), "/a\n/b\n");

  ASSERT_TRUE(WriteListFile(files, "", {"/c"}, false, &written, &error)) << error;
  EXPECT_NE(written, chosen);
  EXPECT_EQ(ReadAll(written), "/c\n");
  // The temporary file outlives the call, as an archiver has yet to read it, so removing it falls
  // to the caller.
  std::filesystem::remove(written);

  // Nothing selected: a chosen file is emptied, no temporary file is made, no name returned.
  ASSERT_TRUE(WriteListFile(files, chosen, {}, false, &written, &error));
  // The variable still held the temporary file's name, so an empty value proves that the call
  // reset it.
  EXPECT_EQ(written, "");
  EXPECT_EQ(ReadAll(chosen), "");
  ASSERT_TRUE(WriteListFile(files, "", {}, false, &written, &error));
  EXPECT_EQ(written, "");

  EXPECT_FALSE(
      WriteListFile(files, dir.Path("no/such/dir/L.LST"), {"/a"}, false, &written, &error));
  EXPECT_EQ(error.rfind("Cannot write the list file " + dir.Path("no/such/dir/L.LST") + ": ", 0),
            0u)
      << error;
}

// Packs the demo's selection with an archiver for real and lists the archive back.
class RealArchiverTest : public ::testing::TestWithParam<Archiver> {};

TEST_P(RealArchiverTest, DemoIsPackedAndListedBack) {
  const Archiver archiver = GetParam();
  const char* program = archiver == Archiver::Arj ? "arj" : "7z";
  // A std::string must not be built from a null pointer, which getenv returns for an unset
  // variable.
  const std::string searchPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  if (platform::FindProgramOnPath(program, searchPath).empty())
    GTEST_SKIP() << program << " is not installed";
  vexilo::testing::TempProject dir;
  vexilo::testing::RecordingHost host;
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  Analysis a(host, files);
  ASSERT_EQ(OpenProject(a, VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK", nullptr, RunDepth::PhaseOne),
            OpenResult::Completed);
  PackingList list(files);
  list.FillFromProject(a);
  std::string listFile, message;
  ASSERT_TRUE(
      WriteListFile(files, dir.Path("DEMO.LST"), list.SelectedPaths(), false, &listFile, &message));
  const std::string archive = dir.Path(archiver == Archiver::Arj ? "DEMO.ARJ" : "DEMO.ZIP");
  platform::ProgramLauncher launcher(searchPath);
  ArchiverRun run(archive);
  ASSERT_TRUE(run.Start(
      launcher, ArchiverArguments(archiver, DefaultCommand(archiver), archive, listFile), &message))
      << message;
  ASSERT_TRUE(run.Wait(&message)) << message;

  // Starting at -1 keeps an exit code that was not filled in from passing as success.
  int exitCode = -1;
  const std::string listing = testing::ArchiveListing(program, archive, &exitCode);
  EXPECT_EQ(exitCode, 0);
  for (const char* name :
       {"MAINFORM.FRM", "MAINFORM.FRX", "ABOUT.FRX", "GLOBAL.BAS", "CONSTANT.TXT", "DEMO.MAK"})
    EXPECT_NE(listing.find(name), std::string::npos) << name << " in\n" << listing;
  EXPECT_EQ(listing.find("CMDIALOG.VBX"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ArjAndZip, RealArchiverTest,
                         ::testing::Values(Archiver::Arj, Archiver::Zip));

TEST(ArchiverRunTest, AMissingOrFailingArchiverIsReported) {
  platform::ProgramLauncher launcher(std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string message;
  ArchiverRun missing("/tmp/X.ARJ");
  EXPECT_FALSE(missing.Start(launcher, {"no-such-archiver-here", "a", "/tmp/X.ARJ"}, &message));
  EXPECT_EQ(message,
            "Cannot start the archiver no-such-archiver-here: it is not installed or not on the "
            "path.");

  ArchiverRun noCommand("/tmp/X.ARJ");
  EXPECT_FALSE(noCommand.Start(launcher, {}, &message));
  EXPECT_EQ(message, "No archiver command is given.");

  ArchiverRun failing("/tmp/X.ZIP");
  // The shell itself starts, so Start succeeds and the exit status 3 comes to light only in Wait.
  ASSERT_TRUE(failing.Start(launcher, {"sh", "-c", "exit 3"}, &message)) << message;
  EXPECT_FALSE(failing.Wait(&message));
  EXPECT_EQ(message,
            "The archiver sh ended with exit status 3; the archive /tmp/X.ZIP may be missing or "
            "incomplete.");

  ArchiverRun fine("/tmp/X.ZIP");
  ASSERT_TRUE(fine.Start(launcher, {"true"}, &message));
  EXPECT_TRUE(fine.Wait(&message));
  // The text of the failed run above must be gone after a successful one.
  EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace vexilo::tools
