// Link destinations and the Back ring.
#include "engine/query/hypertext_follow.h"

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// Resolves a link or a Procs index to the place to show, and keeps the ring of procedures shown.
// FollowLink hands procedure links to TargetOfProc, which sends a DLL procedure on through
// DeclareOfProc; DLL procedures and identifiers both end here, at the file's FirstProc with the
// name to mark. A default ShowTarget means there is nowhere to go.
ShowTarget DeclarationsOf(const Analysis& a, int32_t fileIdx, std::string_view name) {
  const FileRecord* file = FileAt(a, fileIdx);
  if (file == nullptr || !IsProcIndex(a, file->FirstProc)) return ShowTarget{};
  return ShowTarget{fileIdx, file->FirstProc, std::string(Trim(name))};
}

}  // namespace

int32_t DeclareOfProc(const Analysis& a, int32_t procIdx) {
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr || !proc->IsDLL) return 0;
  for (int32_t d = 1; d <= a.NumDeclares && d < static_cast<int32_t>(a.Declares.size()); ++d) {
    const ProcRecord& declared = a.Declares[d].Proc;
    if (declared.FileIdx == proc->FileIdx &&
        EqualsIgnoreCase(TrimTrailingSpaces(declared.Name), TrimTrailingSpaces(proc->Name)))
      return d;
  }
  return 0;
}

ShowTarget TargetOfProc(const Analysis& a, int32_t procIdx) {
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr) return ShowTarget{};
  if (!proc->IsDLL) return ShowTarget{proc->FileIdx, procIdx, {}};
  const int32_t d = DeclareOfProc(a, procIdx);
  if (d == 0) return ShowTarget{};
  return DeclarationsOf(a, a.Declares[d].FileIdx, a.Declares[d].Proc.Name);
}

ShowTarget FollowLink(const Analysis& a, const LinkSegment& segment) {
  if (segment.kind == LinkKind::Marked) return ShowTarget{};
  if (IsProcKind(segment.kind)) return TargetOfProc(a, segment.target);
  if (!IsIdentIndex(a, segment.target)) return ShowTarget{};
  const IdentRecord& ident = a.Idents[segment.target];
  return DeclarationsOf(a, ident.FileIdx, ident.Name());
}

void BackRing::Push(int32_t procIdx) {
  if (position_ >= 1 && places_[position_] == procIdx) return;
  // Place 50 is followed by place 1, so a full ring overwrites its oldest entry.
  position_ = position_ >= kPlaces ? 1 : position_ + 1;
  places_[position_] = procIdx;
}

int32_t BackRing::Back() {
  const int previous = Before(position_);
  if (places_[previous] == 0) return 0;
  // Emptying the place being left is what ends the walk round the ring. After pushing 7 and 9 from
  // the start, Back clears place 2 and returns 7; the next Back looks at place 50, finds 0 and
  // stays.
  if (position_ >= 1) places_[position_] = 0;
  position_ = previous;
  return places_[previous];
}

void BackRing::Restart() {
  places_.fill(0);
  position_ = 1;
}

}  // namespace vexilo::query
