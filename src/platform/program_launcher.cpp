// Program launching on the Linux desktop: executables through posix_spawnp with an argument
// list, documents through xdg-open once xdg-mime has told that a default program is set.
// Programs not waited for are collected when they end, so none stays a zombie.
#include "platform/program_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/process.h"

namespace vexilo::platform {
namespace {

// The desktop queries answer at once; a hung one must not hold the report.
constexpr int kQueryTimeoutMs = 10000;

// Used for the program word alone; here a hyphen ends a word and a carriage return does not, the
// reverse of IsBlankOrLineEnd.
bool IsWordEnd(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '-';
}

bool IsBlankOrLineEnd(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 names pass unaltered.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

// The program word of a command: up to and without the first blank, line feed or hyphen;
// `rest` keeps what follows that character.
std::string FirstWord(std::string_view command, std::string_view* rest) {
  // Just one separator is dropped: "viewer -n a.txt" gives "viewer" and "-n a.txt", while "my-tool
  // x" gives "my" and "tool x". A command starting with a blank has an empty word, which Locate
  // later reports as missing.
  std::size_t end = 0;
  while (end < command.size() && !IsWordEnd(command[end])) ++end;
  *rest = end < command.size() ? command.substr(end + 1) : std::string_view();
  return std::string(command.substr(0, end));
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory part of a path ("/" for a file in the root); empty when it has none.
std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // Cutting at index 0 would give an empty string, which the callers take for "no directory".
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The extension as written: what follows the last dot of the file name.
std::string ExtensionOf(const std::string& path) {
  // Only the file name is searched, so the dot in "/opt/v1.2/tool" is not mistaken for an
  // extension.
  const std::string name = NameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsExecutableExtension(const std::string& ext) {
  const std::string lower = LowerAscii(ext);
  // A name without an extension counts as a program, as is usual on Linux; this includes names
  // ending in a dot.
  return lower.empty() || lower == "exe" || lower == "com" || lower == "bat" || lower == "pif";
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buffer[4096];
  // If the current directory cannot be told, the path goes on as it was given.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  return std::string(buffer) + "/" + path;
}

// Splits at blanks and line ends alone, so hyphens stay in the arguments. Runs of blanks give no
// empty arguments, and quotes have no special meaning: "a b" in quotes becomes two arguments that
// keep their quote characters.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlankOrLineEnd(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlankOrLineEnd(text[i])) ++i;
    if (i > start) args.emplace_back(text.substr(start, i - start));
  }
  return args;
}

// The first line of a query's answer, cut at a NUL character, without surrounding blanks.
std::string FirstLine(const std::string& output) {
  std::string_view text(output);
  // find gives npos, the largest value, for a character that is absent, so min picks the earliest
  // one present; with none present the whole text is kept.
  text = text.substr(0, std::min({text.find('\0'), text.find('\n'), text.find('\r')}));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

// activate matters for styles 0 and 1; unknown styles fall back to Normal.
ShowMode ShowModeFor(int windowStyle, bool activate) {
  switch (windowStyle) {
    case 0:
      return activate ? ShowMode::Normal : ShowMode::NoActivate;
    case 1:
      return activate ? ShowMode::Minimized : ShowMode::Minimize;
    case 2:
      return ShowMode::Maximized;
    default:
      return ShowMode::Normal;
  }
}

// RunDocument passes codes below 32 here. Code 0 gives no number, which leaves the explanation to
// problem().
int ErrorNumberForLookupCode(int code) {
  switch (code) {
    case 2:
      return kErrorFileNotFound;
    case 3:
      return kErrorPathNotFound;
    case 8:
      return kErrorOutOfMemory;
    case 20:
      return kErrorLoadingLibrary;
    case 31:
      return kErrorNoAssociation;
    default:
      return 0;
  }
}

std::string ErrorNumberText(int number) {
  switch (number) {
    case kErrorOutOfMemory:
      return "Out of memory";
    case kErrorLoadingLibrary:
      return "Error in loading DLL";
    case kErrorFileNotFound:
      return "File not found";
    case kErrorNoAssociation:
      return "Bad file name";
    case kErrorPathNotFound:
      return "Path not found";
    default:
      return "Error " + std::to_string(number);
  }
}

ProgramLauncher::ProgramLauncher(std::string searchPath, DesktopCommands commands)
    : searchPath_(std::move(searchPath)), commands_(std::move(commands)) {}

bool ProgramLauncher::RunProgram(std::string_view command, int windowStyle, bool activate,
                                 bool wait) {
  std::string_view rest;
  const std::string word = FirstWord(command, &rest);
  // Since FirstWord also cuts at hyphens, "my-notes.txt" would become "my" with the argument
  // "notes.txt"; callers holding a whole path need the other overload.
  return RunProgram(word, SplitArguments(rest), windowStyle, activate, wait);
}

bool ProgramLauncher::RunProgram(const std::string& target, const std::vector<std::string>& args,
                                 int windowStyle, bool activate, bool wait) {
  // Both kinds of failure are reset first, so the accessors describe this call and not an earlier
  // one.
  errorNumber_ = 0;
  ClearProblem();
  const ShowMode mode = ShowModeFor(windowStyle, activate);
  // The extension alone decides, without looking at the file: "tool.EXE" and "tool" are run,
  // "notes.txt" goes to the desktop's opener.
  if (IsExecutableExtension(ExtensionOf(target))) return RunExecutable(target, args, mode, wait);
  return RunDocument(target, args, mode, wait);
}

bool ProgramLauncher::RunExecutable(const std::string& program,
                                    const std::vector<std::string>& args, ShowMode mode,
                                    bool wait) {
  // A program named with its directory starts from there; the caller's directory is never
  // changed, so it is the same afterwards.
  const std::string dir = DirOf(program);
  std::vector<std::string> argv;
  // The child changes directory before it executes, so a relative path would be resolved from the
  // new place: "tools/run" would be sought as tools/tools/run. A bare name is left for Locate to
  // search.
  argv.push_back(dir.empty() ? program : Absolute(program));
  argv.insert(argv.end(), args.begin(), args.end());
  return StartProcess(argv, mode, wait, dir);
}

bool ProgramLauncher::RunDocument(const std::string& document, const std::vector<std::string>& args,
                                  ShowMode mode, bool wait) {
  std::string program;
  const int code = FindAssociatedProgram(document, &program);
  if (code < 32) {
    errorNumber_ = ErrorNumberForLookupCode(code);
    return false;
  }
  std::vector<std::string> argv{program, document};
  argv.insert(argv.end(), args.begin(), args.end());
  // With wait the opener itself is waited for, and true means that it started. Without wait
  // StartOpener watches it briefly and can report an early failure.
  return wait ? StartProcess(argv, mode, wait) : StartOpener(argv);
}

int ProgramLauncher::FindAssociatedProgram(const std::string& document, std::string* program) {
  struct stat st;
  if (::stat(document.c_str(), &st) != 0) {
    const std::string dir = DirOf(document);
    // A missing directory gives 3 (path not found, 76); a missing file in an existing directory,
    // or a name without a directory, gives 2 (file not found, 53).
    return (!dir.empty() && !IsDirectory(dir)) ? 3 : 2;
  }
  // Without the opener the look-up is pointless; the problem names it.
  if (Locate(commands_.open).empty()) return 0;
  // Two queries in turn: the file's MIME type, then the desktop entry set for that type. A query
  // that could not be started gives 0, an empty answer gives 31, which becomes
  // kErrorNoAssociation.
  std::string mimeType;
  if (!QueryDesktop({commands_.mime, "query", "filetype", document}, &mimeType)) return 0;
  if (mimeType.empty()) return 31;
  std::string desktopEntry;
  if (!QueryDesktop({commands_.mime, "query", "default", mimeType}, &desktopEntry)) return 0;
  if (desktopEntry.empty()) return 31;
  *program = commands_.open;
  // The value just has to be 32 or more to count as found.
  return 33;
}

bool ProgramLauncher::QueryDesktop(const std::vector<std::string>& argv, std::string* answer) {
  answer->clear();
  std::vector<std::string> args = argv;
  // A missing query program is recorded by Locate as the problem, which is what the caller can
  // show when the look-up returns 0.
  args[0] = Locate(argv[0]);
  if (args[0].empty()) return false;
  std::string output;
  platform::ProcessOptions options;
  options.wait = true;
  options.output = &output;
  // When the limit is reached StartProgram kills the query and leaves exitCode at -1, so the
  // answer stays empty.
  options.timeoutMs = kQueryTimeoutMs;
  options.whileWaiting = whileWaiting_;
  platform::ProcessResult result;
  if (!platform::StartProgram(args, options, &result)) return false;
  // A query that fails or gives up answers nothing.
  if (result.exitCode == 0) *answer = FirstLine(output);
  // True means the query ran, even with an empty answer; FindAssociatedProgram depends on that
  // difference.
  return true;
}

bool ProgramLauncher::StartProcess(const std::vector<std::string>& argv, ShowMode /*mode*/,
                                   bool wait, const std::string& workingDir) {
  // Needed here as well because callers can come in directly, not through RunProgram.
  ClearProblem();
  if (argv.empty()) return false;
  std::vector<std::string> args = argv;
  // The search uses searchPath_, not the process's PATH. A path found there contains a "/", so
  // posix_spawnp does not search again.
  args[0] = Locate(argv[0]);
  if (args[0].empty()) return false;
  platform::ProcessOptions options;
  options.workingDir = workingDir;
  options.wait = wait;
  options.whileWaiting = whileWaiting_;
  platform::ProcessResult result;
  if (!platform::StartProgram(args, options, &result)) return false;
  // From here the collecting thread owns the pid; a second wait for it elsewhere would compete for
  // the exit status.
  if (!wait) CollectWhenEnded(result.pid);
  return true;
}

// Unlike StartProcess this does not hand the pid to CollectWhenEnded, because the thread could
// take the exit status before the caller's WaitForExit sees it. The caller therefore has to
// collect the child.
int ProgramLauncher::StartWatched(const std::vector<std::string>& argv, ShowMode /*mode*/) {
  ClearProblem();
  startError_.clear();
  if (argv.empty()) return -1;
  std::vector<std::string> args = argv;
  args[0] = Locate(argv[0]);
  if (args[0].empty()) return -1;
  platform::ProcessResult result;
  if (!platform::StartProgram(args, platform::ProcessOptions(), &result)) {
    // Set only when the start itself fails; a program that is not found leaves it empty and sets
    // problem() instead.
    startError_ = result.error;
    return -1;
  }
  return result.pid;
}

bool ProgramLauncher::StartOpener(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  args[0] = Locate(argv[0]);
  if (args[0].empty()) return false;
  platform::ProcessResult result;
  if (!platform::StartProgram(args, platform::ProcessOptions(), &result)) return false;
  int exitCode = 0;
  // Still running after the watch counts as success. Only then is the collector started, since a
  // true result means WaitForExit has collected the child already.
  if (!WaitForExit(result.pid, startWatchMs_, whileWaiting_, &exitCode)) {
    CollectWhenEnded(result.pid);
    return true;
  }
  if (exitCode == 0) return true;
  problem_ = LaunchProblem::FailedAtOnce;
  // Records the name as it was configured, not the path that Locate found.
  problemProgram_ = argv[0];
  problemExitCode_ = exitCode;
  return false;
}

bool ProgramLauncher::OpenDocument(const std::string& file) {
  // Uses the overload that keeps the target whole, so blanks and hyphens in the file name do no
  // harm. The extension rule still applies: a file without an extension is run as a program.
  return RunProgram(file, {}, 0, true, false);
}

// Leaves errorNumber_ and startError_ alone; those are reset by RunProgram and StartWatched.
void ProgramLauncher::ClearProblem() {
  problem_ = LaunchProblem::None;
  problemProgram_.clear();
  problemExitCode_ = 0;
}

std::string ProgramLauncher::Locate(const std::string& program) {
  // A name holding "/" is returned unchecked, so if it does not exist the failure comes from
  // StartProgram and no ProgramMissing is noted.
  std::string path = program.find('/') != std::string::npos
                         ? program
                         : platform::FindProgramOnPath(program, searchPath_);
  if (path.empty()) {
    problem_ = LaunchProblem::ProgramMissing;
    problemProgram_ = program;
  }
  return path;
}

}  // namespace vexilo::platform
