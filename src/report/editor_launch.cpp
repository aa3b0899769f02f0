#include "report/editor_launch.h"

namespace vexilo::report {
namespace {

// The extension as written: what follows the last dot of the file name.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

void OpenInEditor(platform::ProgramLauncher& launcher, EngineHost& host, const std::string& file) {
  if (launcher.OpenDocument(file)) return;
  Message message;
  message.icon = MessageIcon::Exclamation;
  if (launcher.errorNumber() == platform::kErrorNoAssociation) {
    message.text = "No editor specified for file type ." + ExtensionOf(file) +
                   ". Please assign an editor to this file extension in the Windows File "
                   "Manager.";
  } else {
    message.text = "Couldn't start editor for file " + file;
    if (launcher.errorNumber() != 0)
      message.title = platform::ErrorNumberText(launcher.errorNumber());
  }
  host.ShowMessage(message);
}

}  // namespace vexilo::report
