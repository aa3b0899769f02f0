// The analysis file read whole into one buffer, its pieces read on several threads at once:
// reopening a big project starts with it, and one thread alone spends most of that time
// giving the buffer its pages.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vexilo::platform {
class HostFiles;
}

namespace vexilo::persist {

struct AnalysisText {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

// Reads the regular file at path, at most the size it had when it was opened (one that
// shrinks meanwhile ends early), on as many threads as a run of `jobs` may use for its size.
// False with the error text.
bool ReadAnalysisText(const platform::HostFiles& files, const std::string& path, int jobs,
                      AnalysisText* text, std::string* error);

}  // namespace vexilo::persist
