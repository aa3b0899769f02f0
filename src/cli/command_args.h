// The argument words the console's commands read alike: option values, code pages and the
// one project path.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vexilo::cli {

// The value after the option at args[*i]; *i moves past it. False when it is missing or
// empty.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t* i, std::string* value);

// As TakeOptionValue, with "OPTION needs a value" as the problem when it is missing.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t* i, std::string* value,
                     std::string* problem);

// The code page named by text, when it is one the program offers.
bool ParseCodePageNumber(const std::string& text, int* codePage);

// The code page after the option at args[*i]; *i moves past it. False, with the problem
// listing the offered pages, when it is missing or not offered.
bool TakeCodePage(const std::vector<std::string>& args, std::size_t* i, int* codePage,
                  std::string* problem);

// "--code-page takes one of ...": the offered pages.
std::string CodePageProblem();

// A word of command's that is no option it knows: the project path, taken once. False, with
// the problem, for an unknown option or a second path.
bool TakeProjectWord(const std::string& arg, const std::string& command, std::string* project,
                     std::string* problem);

// "COMMAND takes exactly one project path".
std::string OneProjectPathProblem(const std::string& command);

}  // namespace vexilo::cli
