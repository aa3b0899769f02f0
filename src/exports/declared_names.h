// Where a file's declarations section first writes each of some names: the scan by which the
// hypertext view marks a declared name, done once for all the names of one file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// The first line of a declarations section on which a name stands as a word.
struct DeclaredAt {
  int32_t lineNo = 0;   // as the hypertext view numbers the lines it shows
  int64_t linePos = 0;  // the line's 1-based position in the file
};

// Lower-cased name -> where it first stands as a word (letter case ignored) in the
// declarations section of file fileIdx. A name written nowhere there is left out. False with
// the system's error text when the file cannot be read; the lines read before count.
bool FindDeclaredNames(const Analysis& analysis, int32_t fileIdx,
                       const std::unordered_set<std::string>& lowerNames,
                       std::unordered_map<std::string, DeclaredAt>* found, std::string* error);

}  // namespace vexilo::exports
