// Starting another program: an executable named directly, or the program the desktop
// associates with a document (asked through xdg-mime, opened through xdg-open). Failures are
// error numbers; the callers word the messages.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexilo::platform {

// Show modes handed over when a program starts. The process launcher of this platform has no
// window-state hint, so they only document the caller's wish.
enum class ShowMode : int {
  Normal = 1,
  Minimized = 2,
  Maximized = 3,
  NoActivate = 4,
  Minimize = 6,
};

// windowStyle 0 normal, 1 minimised, 2 maximised; activate: whether the window gets the focus.
ShowMode ShowModeFor(int windowStyle, bool activate);

// Error numbers RunProgram sets when no associated program can be found.
inline constexpr int kErrorOutOfMemory = 7;
inline constexpr int kErrorLoadingLibrary = 48;
inline constexpr int kErrorFileNotFound = 53;
inline constexpr int kErrorNoAssociation = 64;
inline constexpr int kErrorPathNotFound = 76;

// Result codes of the association look-up (32 and above: found) to error numbers; 0 for a
// code that sets none.
int ErrorNumberForLookupCode(int code);
// The text of an error number, as the message box title shows it.
std::string ErrorNumberText(int number);

// Why a start failed when no error number tells it.
enum class LaunchProblem {
  None,
  ProgramMissing,  // the program, or a desktop program the start needs, is not on the path
  FailedAtOnce,    // the document's opener ended with a failure right after it started
};

// How long an opened document's opener is watched for an early failure: xdg-open gives up
// within this when no application can open the file, and is left alone after it.
inline constexpr int kDefaultStartWatchMs = 1000;

// The desktop programs the launcher runs; tests put fakes of the same names first on the
// search path, or name other programs here.
struct DesktopCommands {
  std::string open = "xdg-open";  // xdg-open FILE: the associated program opens FILE
  std::string mime = "xdg-mime";  // query filetype FILE; query default MIMETYPE
};

class ProgramLauncher {
 public:
  // searchPath: where programs named without a directory are looked for (":"-separated).
  explicit ProgramLauncher(std::string searchPath, DesktopCommands commands = {});
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  // `command` is a program or document followed by arguments, split with the shared word
  // splitter (a word ends at a blank, line feed or hyphen). True when the program started;
  // otherwise errorNumber() tells why, when it can.
  bool RunProgram(std::string_view command, int windowStyle, bool activate, bool wait);
  // The same with the program or document and its arguments already apart; `target` stays
  // whole whatever it holds.
  bool RunProgram(const std::string& target, const std::vector<std::string>& args, int windowStyle,
                  bool activate, bool wait);

  // Called while the launcher waits for a program, so that a window processes its events.
  void SetWhileWaiting(std::function<void()> whileWaiting) {
    whileWaiting_ = std::move(whileWaiting);
  }
  // How long OpenDocument watches the opener for an early failure.
  void SetStartWatch(int milliseconds) { startWatchMs_ = milliseconds; }

  // Starts argv[0] with argv, from workingDir when it is given. While waiting the
  // while-waiting hook runs; a program not waited for is collected once it ends. False when
  // nothing started; no error number is set.
  bool StartProcess(const std::vector<std::string>& argv, ShowMode mode, bool wait,
                    const std::string& workingDir = {});

  // Starts argv[0] with argv without waiting and leaves the program to the caller, who learns
  // how it ended from WaitForExit (and so collects it). Its process id, or -1 when nothing
  // started: problem() then names a missing program, startError() any other reason.
  int StartWatched(const std::vector<std::string>& argv, ShowMode mode);
  const std::string& startError() const { return startError_; }

  // Opens file in the program associated with its extension, without waiting for it; false
  // with errorNumber() or problem() telling why, when they can.
  bool OpenDocument(const std::string& file);

  // The error number of the last RunProgram; 0 when it set none.
  int errorNumber() const { return errorNumber_; }
  // What else went wrong in the last RunProgram or StartProcess, the program it concerns and,
  // for FailedAtOnce, its exit code (-1 when a signal ended it).
  LaunchProblem problem() const { return problem_; }
  const std::string& problemProgram() const { return problemProgram_; }
  int problemExitCode() const { return problemExitCode_; }

 private:
  bool RunExecutable(const std::string& program, const std::vector<std::string>& args,
                     ShowMode mode, bool wait);
  bool RunDocument(const std::string& document, const std::vector<std::string>& args, ShowMode mode,
                   bool wait);
  // The association look-up: a result code (32 and above: found) and the program to run.
  int FindAssociatedProgram(const std::string& document, std::string* program);
  // Runs one of the desktop programs and gives the first line it prints; false when it could
  // not be run or failed.
  bool QueryDesktop(const std::vector<std::string>& argv, std::string* answer);
  // Starts the document's opener and watches it for the start watch; false when it failed.
  bool StartOpener(const std::vector<std::string>& argv);
  // The program's path along the search path; empty, with the problem noted, when it is
  // not there.
  std::string Locate(const std::string& program);
  void ClearProblem();

  std::string searchPath_;
  DesktopCommands commands_;
  std::function<void()> whileWaiting_;
  int startWatchMs_ = kDefaultStartWatchMs;
  int errorNumber_ = 0;
  LaunchProblem problem_ = LaunchProblem::None;
  std::string problemProgram_;
  int problemExitCode_ = 0;
  std::string startError_;
};

}  // namespace vexilo::platform
