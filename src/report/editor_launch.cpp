/*
 * Asks the launcher to open a file and, when that fails, turns the launcher's error state into one
 * message for the host. A missing file association gets advice that names the extension, while
 * other failures get a text built from the problem the launcher recorded. Nothing is returned, so
 * a caller learns of a failure only through the host.
 */
#include "report/editor_launch.h"

namespace vexilo::report {
namespace {

// The extension as written: what follows the last dot of the file name.
std::string ExtensionOf(const std::string& path) {
  // Looking only behind the last slash keeps a dot in a directory name from counting:
  // "/a.b/readme" gives an empty string, "/a/x.tar.gz" gives "gz".
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The desktop programs come with one package, which the message names.
std::string CannotStartText(const platform::ProgramLauncher& launcher, const std::string& file) {
  std::string text = "Couldn't start editor for file " + file;
  switch (launcher.problem()) {
    // Without a recorded problem the text ends after the file name, with no reason and no full
    // stop.
    case platform::LaunchProblem::None:
      break;
    case platform::LaunchProblem::ProgramMissing:
      text += ": " + launcher.problemProgram() +
              " was not found. Please install the package xdg-utils.";
      break;
    case platform::LaunchProblem::FailedAtOnce:
      text += ": " + launcher.problemProgram() + " could not open it";
      // A negative exit code adds nothing; 3 adds " (exit status 3)".
      if (launcher.problemExitCode() >= 0)
        text += " (exit status " + std::to_string(launcher.problemExitCode()) + ")";
      text += ".";
      break;
  }
  return text;
}

}  // namespace

void OpenInEditor(platform::ProgramLauncher& launcher, EngineHost& host, const std::string& file) {
  if (launcher.OpenDocument(file)) return;
  Message message;
  message.icon = MessageIcon::Exclamation;
  if (launcher.errorNumber() == platform::kErrorNoAssociation) {
    message.text = "No editor specified for file type ." + ExtensionOf(file) +
                   ". Please assign an editor to this file type in the desktop's \"Open With\" "
                   "settings or with \"xdg-mime default\".";
  } else {
    message.text = CannotStartText(launcher, file);
    // With error number 0 the message keeps its default title.
    if (launcher.errorNumber() != 0)
      message.title = platform::ErrorNumberText(launcher.errorNumber());
  }
  host.ShowMessage(message);
}

}  // namespace vexilo::report
