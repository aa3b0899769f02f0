// The constants module generator: from one text Basic file of an analysed project (usually
// the supplied CONSTANT.TXT), a new module holding only the declarations the analysis found
// live, the dead ones left out or kept as comments. Needs a finished analysis, since it reads
// the live flags of the dead-code pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "report/report_output.h"

namespace vexilo::tools {

inline constexpr const char* kPickSourceFileMessage = "Pick up a source file first!";
inline constexpr const char* kSaveModuleTitle = "Save Constants Module";
inline constexpr const char* kModuleGeneratedTitle = "Module generated";
// What the save dialog offers: Basic modules first, and the overwrite prompt, since the
// module replaces the file chosen.
inline constexpr report::OutputFileType kModuleFileType = {
    "Basic module", "Basic modules|*.bas|All files|*.*", "bas", true};

// A file the generator can work on: its Files index and its name without directory.
struct ModuleSource {
  int32_t fileIdx = 0;
  std::string name;
};

// The text Basic files (Basic, not saved in the binary format) in the order of the main
// window's sorted file list: by name, letter case ignored, then by table order.
std::vector<ModuleSource> ModuleSources(const Analysis& a);

// The entry chosen before the user picks one, from the names in list order: the last named
// CONSTANT.TXT, else the first named DATACONS.TXT (letter case ignored); -1 for none.
int PreselectedSource(const std::vector<std::string>& names);
int PreselectedSource(const std::vector<ModuleSource>& sources);

enum class UnusedDeclarations { Remove, CommentOut };

// The whole module for file fileIdx: the header (program, project, dateText, source file)
// and an empty line, then each identifier of the file in table order: live ones as their
// declaration text, dead ones after "' " or not at all. Lines end with CR LF; the names and
// values keep the sources' bytes.
std::string ConstantsModuleText(const Analysis& a, int32_t fileIdx, UnusedDeclarations unused,
                                std::string_view dateText);

// Writes the module to path, replacing any file there through a temporary file, so a failure
// leaves an older module as it was; false with the system's error text.
bool WriteConstantsModule(const Analysis& a, int32_t fileIdx, UnusedDeclarations unused,
                          std::string_view dateText, std::string_view path, std::string* error);

// "Now you can remove SOURCE from your project and replace it with PATH."
std::string ModuleGeneratedMessage(std::string_view sourceName, std::string_view path);

}  // namespace vexilo::tools
