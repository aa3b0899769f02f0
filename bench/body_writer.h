// Writing the code of one planned procedure: local declarations, nested statements of every
// common kind, the calls its plan requires, and a Function's result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_random.h"
#include "bench/project_plan.h"

namespace vexilo::bench {

// Lines of a source file with CR LF ends, counted as written.
class SourceText {
 public:
  // indent in steps of four blanks.
  void Line(int indent, std::string_view text) {
    text_.append(static_cast<std::size_t>(indent) * 4, ' ');
    text_.append(text);
    text_.append("\r\n");
    ++lines_;
  }
  int lines() const { return lines_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
  int lines_ = 0;
};

// What the code of one file can name besides its locals.
struct FileScope {
  std::vector<int> ownProcs;                 // live procedures of the file, events excluded
  std::vector<int> partnerProcs;             // live public procedures of the partner modules
  std::vector<int> anyProcs;                 // live public procedures of every module
  std::vector<int> apis;                     // callable APIs: the modules' and the file's own
  std::vector<const ControlPlan*> controls;  // the last control of each name
  std::vector<const Variable*> fileNums, fileStrs, globalNums, globalStrs;
};
FileScope MakeFileScope(const ProjectPlan& plan, int file);

// The lines between a procedure's header and its End line.
void WriteProcedureBody(const ProjectPlan& plan, const FileScope& scope, const ProcPlan& proc,
                        Random& rng, SourceText& out);

// A string literal with its quotes, inner quotes doubled.
std::string QuotedText(Random& rng);

}  // namespace vexilo::bench
