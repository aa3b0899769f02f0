// The argument words the console's commands read alike.
#include "cli/command_args.h"

#include "platform/source_code_page.h"

namespace vexilo::cli {

// On failure neither the index nor the value is changed, which the overload below relies on.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t* i, std::string* value) {
  if (*i + 1 >= args.size() || args[*i + 1].empty()) return false;
  *value = args[++*i];
  return true;
}

bool TakeOptionValue(const std::vector<std::string>& args, std::size_t* i, std::string* value,
                     std::string* problem) {
  if (TakeOptionValue(args, i, value)) return true;
  *problem = args[*i] + " needs a value";
  // The index still stands on the option here, so args[*i] is its name, as in "--file needs a
  // value".
  return false;
}

bool ParseCodePageNumber(const std::string& text, int* codePage) {
  // At most four digits reach stoi, so it can neither throw nor overflow.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
    return false;
  const int number = std::stoi(text);
  // Being a number is not enough: the platform's table must list it. The caller's code page keeps
  // its old value otherwise.
  if (platform::FindCodePage(number) == nullptr) return false;
  *codePage = number;
  return true;
}

bool TakeCodePage(const std::vector<std::string>& args, std::size_t* i, int* codePage,
                  std::string* problem) {
  if (*i + 1 < args.size() && ParseCodePageNumber(args[*i + 1], codePage)) {
    // Moves onto the number only after it was accepted.
    ++*i;
    return true;
  }
  *problem = CodePageProblem();
  return false;
}

std::string CodePageProblem() {
  return "--code-page takes one of 1250, 1251, 1252, 1253, 1254, 1257, 874, 932, 936, 949, 950";
}

bool TakeProjectWord(const std::string& arg, const std::string& command, std::string* project,
                     std::string* problem) {
  // A single "-" is too short to count as an option and is taken as the path.
  if (arg.size() > 1 && arg[0] == '-') {
    *problem = "unknown option '" + arg + "' for " + command;
    return false;
  }
  // A non-empty project marks the path as taken, so a second word is refused without replacing the
  // first.
  if (!project->empty()) {
    *problem = OneProjectPathProblem(command);
    return false;
  }
  *project = arg;
  return true;
}

std::string OneProjectPathProblem(const std::string& command) {
  return command + " takes exactly one project path";
}

}  // namespace vexilo::cli
