// Printing the engine's messages on the console.
#include "cli/console_host.h"

namespace vexilo::cli {
namespace {

const char* IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return "info";
    case MessageIcon::Exclamation:
      return "warning";
    case MessageIcon::Stop:
      return "error";
    case MessageIcon::None:
      break;
  }
  return "message";
}

}  // namespace

MessageAnswer ConsoleHost::ShowMessage(const Message& message) {
  err_ << "vexilo-cli: " << IconWord(message.icon) << ": ";
  if (!message.title.empty() && message.title != kProgramTitle) err_ << message.title << ": ";
  err_ << message.text << "\n";
  return MessageAnswer::Ok;
}

void ConsoleHost::ShowNotice(const std::string& text) {
  err_ << "vexilo-cli: " << text << "\n";
}

}  // namespace vexilo::cli
