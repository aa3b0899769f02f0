// Reopening a saved analysis after a change: the dump of the .anl must equal the dump of the
// project file, apart from the Unchanged flags. Each case changes a small project between
// the save and the reopening; file times are set to the nanosecond, so that a change within
// the second of the save is one of the cases.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_app.h"
#include "support/temp_project.h"

namespace vexilo::cli {
namespace {

using vexilo::testing::ReadAll;
using vexilo::testing::TempProject;

// Saves a small project, changes it and compares what a reopened analysis gives with a fresh
// analysis of the same sources. ScenarioProject writes the sources with one fixed time, offers the
// edits and runs the commands; Scenarios lists the changes as functions on it. The order matters:
// the save comes first, then the change, then the two dumps, which are compared as JSON. A last
// test leaves the project alone after the save and looks at the Unchanged flags themselves, which
// the comparison drops.
constexpr time_t kSavedAt = 1766650000;  // every file's time at the save

// Sets a file's modification time exactly.
void SetTime(const std::string& path, time_t seconds, long nanos) {
  // The first entry is the access time and the second the modification time; both get the same
  // value. The assertion leaves only this helper when it fails, and the calling test goes on.
  const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The project of every case, in a directory of its own.
class ScenarioProject {
 public:
  // The prefix does not exist and the search path is empty, so the runs do not depend on the
  // machine's own settings for these two.
  ScenarioProject() : environment{"/nonexistent-wine-prefix", ""} {
    Put("P.MAK", "FORM1.FRM\nGLOBAL.BAS\nMOD1.BAS\nMOD2.BAS\nTitle=\"P\"\n");
    Put("FORM1.FRM",
        "VERSION 2.00\nBegin Form frmMain\n"
        "   Begin CommandButton cmdGo\n   End\nEnd\n"
        "Sub cmdGo_Click ()\n    Work\n    Helper\n    Counter = LIMIT\nEnd Sub\n");
    // Beep4 is declared here and again in MOD2.BAS, so that one case can remove this first
    // declaration and leave the later one.
    Put("GLOBAL.BAS",
        "Global Counter As Integer\nGlobal Const LIMIT = 10\n"
        "Declare Sub Beep2 Lib \"User\" ()\nDeclare Sub Beep4 Lib \"User\" ()\n");
    // Extra, frmOther and Later are declared nowhere in the saved project. Cases add them
    // afterwards as a Sub or a Declare, a form and a global, and this file's references must then
    // come out as in a fresh analysis although its own text has not changed.
    Put("MOD1.BAS",
        "Sub Work ()\n    Counter = Counter + 1\n    Helper\n    Extra\n    Beep2\n"
        "    frmMain.Show\n    frmOther.Show\n    Later = 1\nEnd Sub\n"
        "Function Twice (x)\n    Twice = x * 2\nEnd Function\n");
    // Arr has no declaration besides this ReDim until a case adds a global array of that name.
    // Beep3 is declared only here until a case puts a Declare with another library into
    // GLOBAL.BAS, which is listed earlier.
    Put("MOD2.BAS",
        "Declare Sub Beep3 Lib \"Kernel\" ()\nDeclare Sub Beep4 Lib \"User\" ()\n"
        "Sub Other ()\n    Dim n\n    ReDim Arr(5)\n    n = Twice(LIMIT)\n    Beep3\n"
        "    Beep4\nEnd Sub\nSub Helper ()\n    Other\nEnd Sub\n");
    // KERNEL.DLL is there at the save and USER.DLL is not, so one case can remove a library and
    // another can add one.
    Put("KERNEL.DLL", "MZ");
  }

  // Writes a file of the project with the time of the save.
  void Put(const std::string& name, const std::string& text) {
    // The texts here are given with \n, while the cases search for \r\n: the file on disk has the
    // longer line ends.
    SetTime(project.Write(name, text), kSavedAt, 0);
  }
  // Rewrites a file, replacing one text by another; the time moves on by a second unless
  // the case sets it.
  void Edit(const std::string& name, const std::string& from, const std::string& to,
            time_t seconds = kSavedAt + 1, long nanos = 0) {
    std::string text = ReadAll(project.Path(name));
    const std::size_t at = text.find(from);
    // A misspelt search text fails here; otherwise the case would pass without having changed
    // anything.
    ASSERT_NE(at, std::string::npos) << from;
    // Only the first occurrence is replaced, so the search text has to be long enough to hit the
    // right place.
    text.replace(at, from.size(), to);
    // The text was read back with its \r\n line ends and is written as bytes to keep them as they
    // are.
    project.WriteBytes(name, text);
    // This has to follow the write, which itself moves the modification time to the present.
    SetTime(project.Path(name), seconds, nanos);
  }
  void Remove(const std::string& name) { std::filesystem::remove(project.Path(name)); }

  struct Run {
    int status;
    std::string out, err;
  };
  Run Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // The console keeps a pointer to the member environment, which outlives the call.
    Console console{out, err, false, nullptr, &environment};
    const int status = RunCli(args, console);
    return {status, out.str(), err.str()};
  }
  // The ordered JSON type keeps the keys as the command wrote them, so comparing two dumps also
  // compares the order of the keys.
  nlohmann::ordered_json Dump(const std::string& path) {
    const Run run = Cli({"dump", path});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    nlohmann::ordered_json dump = nlohmann::ordered_json::parse(run.out, nullptr, false);
    for (auto& file : dump["Files"]) file.erase("Unchanged");
    return dump;
  }

  TempProject project;
  platform::HostEnvironment environment;
};

// The name appears in the trace of a failing case; change is applied once the analysis has been
// saved.
struct Scenario {
  const char* name;
  std::function<void(ScenarioProject&)> change;
};

const std::vector<Scenario>& Scenarios() {
  using R = ScenarioProject;
  // The list is built on the first call and kept, so the returned reference stays valid. The two
  // rewrites to Helpex keep the file's size, since both names have six letters: one moves the time
  // by half a second within the same second, the other an hour back. A test for a newer time in
  // whole seconds or for another size would miss them. The touched file is the opposite case, with
  // a new time and the same text.
  static const std::vector<Scenario> all = {
      {"nothing changed", [](R&) {}},
      {"a Sub added in another file",
       [](R& r) { r.Edit("MOD2.BAS", "Sub Helper", "Sub Extra ()\r\nEnd Sub\r\nSub Helper"); }},
      {"a Sub made Private", [](R& r) { r.Edit("MOD2.BAS", "Sub Helper", "Private Sub Helper"); }},
      {"a Sub moved to another file",
       [](R& r) {
         r.Edit("MOD2.BAS", "Sub Helper ()\r\n    Other\r\nEnd Sub\r\n", "");
         // The Sub goes into a file listed before its old one, so its callers in FORM1.FRM and
         // MOD1.BAS have to find it in a new place.
         r.Edit("GLOBAL.BAS", "Global Counter", "Sub Helper ()\r\nEnd Sub\r\nGlobal Counter");
       }},
      {"a Sub removed",
       [](R& r) { r.Edit("MOD2.BAS", "Sub Helper ()\r\n    Other\r\nEnd Sub\r\n", ""); }},
      {"a Sub renamed", [](R& r) { r.Edit("MOD2.BAS", "Sub Helper", "Sub Helper2"); }},
      {"a Function made a Sub",
       [](R& r) {
         // MOD2.BAS still uses Twice in an expression, so the change reaches a file that was not
         // edited.
         r.Edit("MOD1.BAS", "Function Twice (x)\r\n    Twice = x * 2\r\nEnd Function",
                "Sub Twice (x)\r\nEnd Sub");
       }},
      {"a file added",
       [](R& r) {
         // Work in MOD1.BAS calls Extra, which gets its definition from the new file. Put gives
         // that file the time of the save; only P.MAK becomes newer.
         r.Put("MOD3.BAS", "Sub Extra ()\nEnd Sub\n");
         r.Edit("P.MAK", "MOD2.BAS\r\n", "MOD2.BAS\r\nMOD3.BAS\r\n");
       }},
      {"a file added first",
       [](R& r) {
         // Being listed first, the new file also shifts the position of the files after it.
         r.Put("MOD3.BAS", "Global Later As Integer\n");
         r.Edit("P.MAK", "FORM1.FRM", "MOD3.BAS\r\nFORM1.FRM");
       }},
      {"a file removed", [](R& r) { r.Edit("P.MAK", "MOD2.BAS\r\n", ""); }},
      {"a listed file deleted", [](R& r) { r.Remove("MOD2.BAS"); }},
      {"a form added that a module names",
       [](R& r) {
         r.Put("FORM2.FRM", "VERSION 2.00\nBegin Form frmOther\nEnd\n");
         r.Edit("P.MAK", "GLOBAL.BAS", "FORM2.FRM\r\nGLOBAL.BAS");
       }},
      {"a form removed", [](R& r) { r.Edit("P.MAK", "FORM1.FRM\r\n", ""); }},
      {"a form renamed", [](R& r) { r.Edit("FORM1.FRM", "Form frmMain", "Form frmMain2"); }},
      {"a Declare added for a name another file calls",
       [](R& r) {
         r.Edit("MOD2.BAS", "Sub Other", "Declare Sub Extra Lib \"User\" ()\r\nSub Other");
       }},
      {"a Declare added before a file that declares it too",
       [](R& r) {
         // MOD2.BAS declares Beep3 from Kernel; this earlier Declare names User instead.
         r.Edit("GLOBAL.BAS", "Global Counter",
                "Declare Sub Beep3 Lib \"User\" ()\r\nGlobal Counter");
       }},
      {"a Declare removed that a later file declares too",
       [](R& r) { r.Edit("GLOBAL.BAS", "Declare Sub Beep4 Lib \"User\" ()\r\n", ""); }},
      {"a library appearing", [](R& r) { r.Put("USER.DLL", "MZ"); }},
      {"a library vanishing", [](R& r) { r.Remove("KERNEL.DLL"); }},
      {"the .MAK merely reordered",
       [](R& r) { r.Edit("P.MAK", "MOD1.BAS\r\nMOD2.BAS\r\n", "MOD2.BAS\r\nMOD1.BAS\r\n"); }},
      {"the globals module listed last",
       [](R& r) {
         // The globals and LIMIT now come after the modules that use them.
         r.Edit("P.MAK", "GLOBAL.BAS\r\nMOD1.BAS\r\nMOD2.BAS\r\n",
                "MOD1.BAS\r\nMOD2.BAS\r\nGLOBAL.BAS\r\n");
       }},
      {"a global added that another file uses",
       [](R& r) {
         r.Edit("GLOBAL.BAS", "Global Counter", "Global Later As Integer\r\nGlobal Counter");
       }},
      {"a global removed", [](R& r) { r.Edit("GLOBAL.BAS", "Global Counter As Integer\r\n", ""); }},
      {"a global array that a ReDim of another file names",
       [](R& r) {
         // The ReDim in Other then names this global array, although MOD2.BAS is not edited.
         r.Edit("GLOBAL.BAS", "Global Counter", "Global Arr() As Integer\r\nGlobal Counter");
       }},
      {"a constant's value changed",
       [](R& r) { r.Edit("GLOBAL.BAS", "LIMIT = 10", "LIMIT = 20"); }},
      {"a file rewritten within the second of the save, same size",
       [](R& r) { r.Edit("MOD2.BAS", "Sub Helper", "Sub Helpex", kSavedAt, 500000000); }},
      {"a file rewritten with a time an hour earlier, same size",
       [](R& r) { r.Edit("MOD2.BAS", "Sub Helper", "Sub Helpex", kSavedAt - 3600, 0); }},
      {"a file touched, its text the same", [](R& r) { r.Edit("MOD2.BAS", "Sub", "Sub"); }},
      {"a module-level Dim that hides a global",
       [](R& r) { r.Edit("MOD2.BAS", "Sub Other", "Dim Counter\r\nSub Other"); }},
      {"a non-Basic file listed",
       [](R& r) { r.Edit("P.MAK", "MOD2.BAS\r\n", "MOD2.BAS\r\nGRID.VBX\r\n"); }},
      {"a file listed twice",
       [](R& r) { r.Edit("P.MAK", "MOD2.BAS\r\n", "MOD2.BAS\r\nMOD1.BAS\r\n"); }},
  };
  return all;
}

TEST(ReopenScenariosTest, EveryReopenedDumpEqualsTheFreshOne) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    // Each case starts from the same project, saved anew.
    ScenarioProject fresh;
    ASSERT_EQ(fresh.Cli({"save", "--quiet", fresh.project.Path("P.MAK")}).status, kExitOk);
    scenario.change(fresh);
    // The save wrote P.anl beside P.MAK, with the extension in lower case.
    const nlohmann::ordered_json reopened = fresh.Dump(fresh.project.Path("P.anl"));
    const nlohmann::ordered_json analysed = fresh.Dump(fresh.project.Path("P.MAK"));
    EXPECT_EQ(reopened, analysed);
  }
}

// Reopened without a change, every file is taken from the analysis file, also a form's
// resource reference with the quotes it was written with.
TEST(ReopenScenariosTest, AnUnchangedProjectIsTakenWholeFromTheAnalysisFile) {
  ScenarioProject p;
  // The edit comes before the save, so its later time is part of what is saved and does not count
  // as a change. F.FRX is never created; the test is about the reference as text.
  p.Edit("FORM1.FRM", "Begin Form frmMain\r\n",
         "Begin Form frmMain\r\n   Icon = \"F.FRX\":0000\r\n");
  ASSERT_EQ(p.Cli({"save", "--quiet", p.project.Path("P.MAK")}).status, kExitOk);
  // Cli is called directly because Dump erases the Unchanged flags, which are checked here.
  const ScenarioProject::Run run = p.Cli({"dump", p.project.Path("P.anl")});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  const auto dump = nlohmann::json::parse(run.out);
  for (const auto& file : dump["Files"])
    if (!file["IsLibrary"].get<bool>() && file["IsBasic"].get<bool>()) {
      EXPECT_TRUE(file["Unchanged"].get<bool>()) << file["Path"];
    }
  // The expected value contains the quotes themselves, as they stand in the form's Icon line.
  EXPECT_EQ(dump["Controls"][0]["FrxFile"], "\"F.FRX\"");
}

}  // namespace
}  // namespace vexilo::cli
