// Where following a link of a procedure's hypertext leads, and the ring of the procedures
// shown that Back walks through.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/query/hypertext_segments.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A procedure to show, with the name to mark when it is a declarations section.
struct ShowTarget {
  int32_t fileIdx = 0;
  int32_t procIdx = 0;
  std::string marked;
};

// A Basic procedure is shown itself; a variable, constant or DLL procedure by the
// declarations section that declares it (the Declare's file for a DLL procedure), its name
// marked. None (fileIdx 0) for a marked word or a target that names nothing.
ShowTarget FollowLink(const Analysis& analysis, const LinkSegment& segment);
// The same for a procedure chosen by index (a DLL procedure leads to its Declare).
ShowTarget TargetOfProc(const Analysis& analysis, int32_t procIdx);

// The Declares entry of a DLL procedure of Procs: same name and library; 0 for none.
int32_t DeclareOfProc(const Analysis& analysis, int32_t procIdx);

// The last 50 procedures shown. Show stores a procedure unless the place at the ring position
// holds it already; Back empties that place and steps to the one before, so that after
// fifty-one Shows Back returns through at most 49 of them.
class BackRing {
 public:
  static constexpr int kPlaces = 50;

  // Show's history step.
  void Push(int32_t procIdx);
  // The procedure before the current one, its place now current; 0 (and no change) when
  // that place is empty.
  int32_t Back();
  // A new project: every place empty, the position at the first place.
  void Restart();

  int position() const { return position_; }

 private:
  static int Before(int position) { return position <= 1 ? kPlaces : position - 1; }

  std::array<int32_t, kPlaces + 1> places_{};  // places 1..50; 0 is empty
  int position_ = 0;                           // just before place 1 until the first Show
};

}  // namespace vexilo::query
