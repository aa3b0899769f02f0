// An analysis file opened for reuse, as the analysis driver sees it. The analysis file
// reader implements it; the engine itself never reads the file format.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vexilo {

class Analysis;
class CallGathering;

class SavedAnalysis {
 public:
  virtual ~SavedAnalysis() = default;

  // Section matching for Files entry fileIdx, called in Files order during phase 1: sets
  // Unchanged when the saved section is this file's with the same size and modification
  // time to the nanosecond, saved after the same globals and public Declares of the files
  // before it (what phase 1 of the file depends on beyond its own text).
  virtual void MatchSection(Analysis& analysis, int32_t fileIdx) = 0;
  // Loads the matched section. False when it could not be read whole: then everything it
  // added has been taken out again and Unchanged is clear, so phase 1 scans the file.
  virtual bool LoadFileSection(Analysis& analysis, int32_t fileIdx) = 0;
  // After phase 1: reads the reference part; false when there is none to use, which is
  // also the case unless every listed file is unchanged and listed in the same order (a
  // change anywhere can make a word of an unchanged file resolve otherwise).
  virtual bool ReadReferences(Analysis& analysis) = 0;
  // Once phase 1 has listed every procedure, before the public procedures are sorted: may
  // begin ReadReferences' work on threads that only read the tables meanwhile. ReadReferences
  // must follow before the tables change otherwise.
  virtual void BeginReferences(Analysis& analysis) { static_cast<void>(analysis); }
  // Whether phase 2 may take the file's references from the saved part.
  virtual bool HasReferences(const Analysis& analysis, int32_t fileIdx) const = 0;
  // Restores the file's references at its place in phase 2.
  virtual void ApplyReferences(Analysis& analysis, int32_t fileIdx) = 0;
  // Before phase 2's loop, when every file has its references in the saved part: restores
  // the calls and identifier references of all files at once on up to `threads` threads, as
  // the loop would have; ApplyReferences then restores only what is left.
  // With a gathering, the dead-code walk's calls are gathered as each file's go in.
  virtual void ApplyReferencesAhead(Analysis& analysis, int threads, CallGathering* gathering) = 0;
  // The size an unchanged file had when its section was matched; -1 when not known.
  virtual int64_t UnchangedSize(int32_t fileIdx) const = 0;
};

// Opens and checks an analysis file (its messages shown); null when it cannot be used.
using SavedAnalysisOpener =
    std::function<std::unique_ptr<SavedAnalysis>(Analysis& analysis, const std::string& path)>;

}  // namespace vexilo
