// The problems that came and went between two analyses: the problem report of each, read
// line by line per section, compared as the user reads it.
#pragma once

#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// One line of the problem report under its section: text and where (the right column,
// empty for a one-column line). A heading without lines of its own ("EXE file title not
// specified") is a line with empty text.
struct ProblemLine {
  std::string section;
  std::string text;
  std::string where;
  bool operator==(const ProblemLine&) const = default;
};

// The lines of the problem report, in its order; "None" lines are left out.
std::vector<ProblemLine> ProblemLines(const Analysis& analysis);

struct ProblemChanges {
  std::vector<ProblemLine> added;  // in now's order
  std::vector<ProblemLine> gone;   // in the saved order
};

// A line counts once for each time it stands in its section.
ProblemChanges CompareProblems(const Analysis& saved, const Analysis& now);

}  // namespace vexilo::report
