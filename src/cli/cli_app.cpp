// Command dispatch and the help text of vexilo-cli.
#include "cli/cli_app.h"

#include "cli/console_host.h"
#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/phase_one.h"
#include "engine/project_file.h"
#include "engine/table_dump.h"

namespace vexilo::cli {
namespace {

constexpr const char* kUsage =
    "Usage: vexilo-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Analyses Visual Basic 3 projects.\n"
    "\n"
    "Commands:\n"
    "  dump PROJECT   Read the project file, run phase 1 (procedures, declarations,\n"
    "                 controls, local names, Declare statements) and the completion step\n"
    "                 (library procedures appended, public procedures sorted), then print\n"
    "                 the analysis tables as one JSON object on standard output.\n"
    "  help, --help   Show this text.\n"
    "\n"
    "PROJECT is a project file (.MAK), relative or absolute, with or without the\n"
    "extension. Messages go to standard error.\n"
    "\n"
    "Exit status: 0 success, 1 the project could not be read, 2 usage error.\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "vexilo-cli: " << problem << "\n\n" << kUsage;
  return kExitUsage;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return Usage(err, "dump takes exactly one project path");
  ConsoleHost host(err);
  const platform::HostFiles files(platform::HostEnvironment::FromProcess());
  Analysis analysis(host, files);
  analysis.ProjectPath = ProjectFileFor(args[1]);
  if (!ReadMakFile(analysis, analysis.ProjectPath)) return kExitFailed;
  RunPhaseOne(analysis);
  out << DumpTables(analysis).dump(2) << "\n";
  return kExitOk;
}

}  // namespace

std::string ProjectFileFor(const std::string& path) {
  if (!FileExt(path).empty()) return path;
  // A trailing dot already ends the name; the extension goes after it.
  return path + (!path.empty() && path.back() == '.' ? "mak" : ".mak");
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "dump") return Dump(args, out, err);
  return Usage(err, "unknown command '" + command + "'");
}

}  // namespace vexilo::cli
