// The line numbers an editor shows for a source file: every line counted from the file's
// start, a form's description included, where phase 1 counts the code's lines after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

class SourceLines {
 public:
  // Reads where each line of file fileIdx starts, split as the phase-1 reader splits lines
  // (CR, LF or CR LF). False with the system's error text when it cannot be read.
  bool Read(const Analysis& analysis, int32_t fileIdx, std::string* error);

  // The 1-based line holding the 1-based file position; 0 before Read.
  int32_t LineAt(int64_t position) const;
  // The file's line of the line phase 1 counts as codeLine (a procedure's DeclLine).
  int32_t LineOfCodeLine(int32_t codeLine) const { return codeLine + codeStart_; }

 private:
  std::vector<int64_t> starts_;  // the position of each line's first byte
  int32_t codeStart_ = 0;        // the lines of a form's description
};

}  // namespace vexilo::exports
