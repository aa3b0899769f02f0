// What changed between two analyses of one project, the saved one and the one of the sources
// now: files matched by path, procedures by file and name, variables and constants by file
// and name, letter case ignored as everywhere in the program. Each list is in the table
// order of the analysis its items come from (the saved one for what is gone).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A procedure, or a variable or constant, with the file name (without directory) it
// belongs to; a DLL procedure's is its declaring file and library, "FORM.FRM (USER)", as
// the problem report writes it.
struct ChangedItem {
  std::string file;
  std::string name;
  bool isConst = false;  // variables and constants only
};

struct ComplexityChange {
  std::string file;
  std::string name;
  int32_t saved = 0;
  int32_t now = 0;
};

// The smallest rise or fall of a procedure's complexity that counts as a change.
inline constexpr int32_t kComplexityStep = 5;

struct AnalysisChanges {
  std::vector<std::string> filesAdded, filesRemoved, filesChanged;
  std::vector<ChangedItem> procsAdded, procsRemoved;
  std::vector<ChangedItem> procsDead, procsAlive;
  std::vector<ChangedItem> identsDead, identsAlive;
  std::vector<ComplexityChange> complexityUp, complexityDown;
};

// Whether a file of both analyses (its Files index in each) changed since the save; the
// analysis file's stamps tell, which the tables do not hold.
using FileChangedTest = std::function<bool(int32_t savedFile, int32_t nowFile)>;

// Both analyses must have ended phase 2. The saved paths are as the saving run found them,
// from its own current directory; they are matched after the leading directories that
// turn most of them into paths of now.
AnalysisChanges CompareAnalyses(const Analysis& saved, const Analysis& now,
                                const FileChangedTest& changed);

// The complexity the details windows show: the decisions plus one; 0 for a declarations
// record or a DLL procedure, which have none.
int32_t ProcComplexity(const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::query
