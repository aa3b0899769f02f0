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
  ~ProgramLauncher();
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
  void SetWhileWaiting(std::function<void()> whileWaiting) { whileWaiting_ = std::move(whileWaiting); }

  // Starts argv[0] with argv, from workingDir when it is given. While waiting the
  // while-waiting hook runs. False when nothing started; no error number is set.
  bool StartProcess(const std::vector<std::string>& argv, ShowMode mode, bool wait,
                    const std::string& workingDir = {});

  // Opens file in the program associated with its extension, without waiting; false with
  // errorNumber() telling why, when it can.
  bool OpenDocument(const std::string& file);

  // The error number of the last RunProgram; 0 when it set none.
  int errorNumber() const { return errorNumber_; }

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
  std::string Locate(const std::string& program) const;
  void ReapFinished();

  std::string searchPath_;
  DesktopCommands commands_;
  std::function<void()> whileWaiting_;
  int errorNumber_ = 0;
  // Programs started without waiting: collected once they have ended.
  std::vector<int> unwaited_;
};

}  // namespace vexilo::platform
