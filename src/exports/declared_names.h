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

// Lower-cased name -> the 1-based file position of the first line of the declarations
// section of file fileIdx on which the name stands as a word (letter case ignored). A name
// written nowhere there is left out. False with the system's error text when the file
// cannot be read; the lines read before count.
bool FindDeclaredNames(const Analysis& analysis, int32_t fileIdx,
                       const std::unordered_set<std::string>& lowerNames,
                       std::unordered_map<std::string, int64_t>* found, std::string* error);

}  // namespace vexilo::exports
