// The pack command: options, the packing list, the list file and one archiver run.
#include "cli/pack_command.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/command_analysis.h"
#include "cli/command_args.h"
#include "platform/program_launcher.h"
#include "tools/archive_command.h"
#include "tools/archive_packer.h"
#include "tools/archiver_run.h"

namespace vexilo::cli {
namespace {

// Packs a project's files by way of a list file: the options are checked, the project is analysed
// to phase 1, its files and the added ones form the packing list, and the list is written for one
// archiver run. With --list-only the work ends once the list file exists. Paths from the command
// line are made absolute before use, apart from the project's. A temporary list is removed after
// the archiver finishes, whether or not packing succeeded, while a list the user named is kept.
struct PackOptions {
  // Empty until --archiver is given. Pack dereferences it, which holds only because ParsePackArgs
  // demands a value unless listOnly is set.
  std::optional<tools::Archiver> archiver;
  std::string output;
  // Empty means that no list was named and a temporary one is used.
  std::string list;
  bool listOnly = false;
  std::vector<std::string> added;
  std::string project;
};

// Reads the words first and checks the combinations afterwards, so the options may come in any
// order. The final result is read from problem, which must be empty on entry.
bool ParsePackArgs(const std::vector<std::string>& args, PackOptions* options,
                   std::string* problem) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--archiver") {
      // This form of TakeOptionValue gets no problem string, so the message is set here; a missing
      // value and an unknown archiver share it.
      if (!TakeOptionValue(args, &i, &value) || (value != "arj" && value != "zip")) {
        *problem = "--archiver takes arj or zip";
        return false;
      }
      options->archiver = value == "arj" ? tools::Archiver::Arj : tools::Archiver::Zip;
    } else if (arg == "--output" || arg == "--list" || arg == "--add") {
      if (!TakeOptionValue(args, &i, &value)) {
        *problem = arg + " takes a path";
        return false;
      }
      if (arg == "--output")
        options->output = value;
      else if (arg == "--list")
        options->list = value;
      else
        options->added.push_back(value);
    } else if (arg == "--list-only") {
      options->listOnly = true;
    } else if (!TakeProjectWord(arg, "pack", &options->project, problem)) {
      return false;
    }
  }
  // The project is checked first. After that, --list-only needs a named list, since a temporary
  // one would be of no use to the user, and a real run needs both an archiver and an archive.
  if (options->project.empty()) {
    *problem = OneProjectPathProblem("pack");
  } else if (options->listOnly && options->list.empty()) {
    *problem = "--list-only needs --list FILE";
  } else if (!options->listOnly && (!options->archiver || options->output.empty())) {
    *problem = "pack needs --archiver arj|zip and --output ARCHIVE";
  }
  return problem->empty();
}

// A path given on the command line, from the directory the command runs in: the archiver
// runs elsewhere in tests, so it is handed full paths.
std::string FullPath(const platform::HostFiles& files, const std::string& path) {
  // Empty must stay empty: an empty --list asks WriteListFile for a temporary file, and joining it
  // to the directory would turn it into a path. From /work, "out.zip" becomes /work/out.zip, while
  // /tmp/out.zip is unchanged.
  if (path.empty() || path[0] == '/') return path;
  return files.CurrentDir() + "/" + path;
}

int Pack(const PackOptions& options, const Console& console) {
  AnalysisOptions analysisOptions;
  analysisOptions.depth = RunDepth::PhaseOne;
  CommandAnalysis run(console, analysisOptions);
  const OpenResult result = run.Open(options.project);
  if (result != OpenResult::Completed) return IncompleteRunStatus(result, console);
  const platform::HostFiles& files = run.files();

  tools::PackingList list(files);
  list.FillFromProject(run.analysis());
  std::string error;
  // Added paths come after the project's own files. The first that fails ends the command before a
  // list file is written.
  for (const std::string& added : options.added) {
    if (!list.Add(FullPath(files, added), &error)) {
      console.err << error << "\n";
      return kExitFailed;
    }
  }
  std::string listFile;
  if (!tools::WriteListFile(files, FullPath(files, options.list), list.SelectedPaths(), false,
                            &listFile, &error)) {
    console.err << error << "\n";
    return kExitFailed;
  }
  // Success with no path means that the list had no selected file, so there is nothing to hand to
  // an archiver.
  if (listFile.empty()) {
    console.err << "No file is selected: nothing to pack.\n";
    return kExitFailed;
  }
  // This return must stay ahead of the dereference below, because --list-only is accepted without
  // --archiver.
  if (options.listOnly) return kExitOk;

  const tools::Archiver archiver = *options.archiver;
  const std::string archive = FullPath(files, options.output);
  platform::ProgramLauncher launcher(files.environment().searchPath);
  tools::ArchiverRun archiverRun(archive);
  const auto argv =
      tools::ArchiverArguments(archiver, tools::DefaultCommand(archiver), archive, listFile);
  // Wait is reached only if Start succeeded, and whichever of them fails leaves its reason in
  // error.
  const bool packed = archiverRun.Start(launcher, argv, &error) && archiverRun.Wait(&error);
  // The archiver is done with a temporary list, unlike the window's, which it may still read.
  if (options.list.empty()) {
    // The error_code overload does not throw on a file system error, so a list that cannot be
    // removed does not change the command's result. The removal stands before the check of packed
    // so that a failed run also cleans up.
    std::error_code ignored;
    std::filesystem::remove(listFile, ignored);
  }
  if (!packed) {
    console.err << error << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

std::string PackUsage() {
  return "  pack --archiver arj|zip --output ARCHIVE [--list FILE] [--list-only]\n"
         "       [--add PATH]... PROJECT\n"
         "                    Pack the project's files as the archive window selects them\n"
         "                    (after phase 1: the Basic and FRX files, and the project file)\n"
         "                    with \"arj a -jm -y\" or \"7z a -tzip\", which read the list\n"
         "                    file (--list FILE, else a temporary one). --add adds a file,\n"
         "                    or the files a .LST file names relative to its own directory.\n"
         "                    --list-only writes the list file and starts no archiver.\n"
         "                    Waits for the archiver; its failure is exit status 1.\n";
}

int RunPackCommand(const std::vector<std::string>& args, const Console& console) {
  PackOptions options;
  std::string problem;
  if (!ParsePackArgs(args, &options, &problem)) {
    console.err << "vexilo-cli: " << problem << "\n";
    return kExitUsage;
  }
  return Pack(options, console);
}

}  // namespace vexilo::cli
