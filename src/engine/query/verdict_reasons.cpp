// The verdict reasons: distances and first predecessors from one breadth-first pass over the
// recorded calls; a procedure's chain is made when it is first asked for.
#include "engine/query/verdict_reasons.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/caches.h"
#include "engine/query/callers.h"
#include "engine/query/event_procs.h"
#include "engine/query/tables.h"

namespace vexilo::query {
namespace {

// Kept apart from 0, which marks an entry point in the predecessor list.
constexpr int32_t kUnreached = -1;

// Each level in table order within the callees of one predecessor, predecessors in the order
// of the level before: the first predecessor found is the one of the chain that is first in
// table order from its entry point on.
void BuildPredecessors(const Analysis& a, Caches& caches) {
  caches.verdictsBuilt = true;
  // One slot more than NumProcs, so that procedure numbers, which start at 1, index both lists
  // directly.
  const std::size_t size = static_cast<std::size_t>(std::max<int32_t>(a.NumProcs, 0)) + 1;
  caches.verdictPredecessor.assign(size, kUnreached);
  caches.verdicts.assign(size, std::nullopt);
  std::vector<int32_t>& before = caches.verdictPredecessor;
  std::vector<int32_t> queue;
  for (int32_t p = 1; IsProcIndex(a, p); ++p) {
    if (!IsEventProc(a, p) && !IsStartUpMain(a, p)) continue;
    // Every entry point is queued before the pass starts, at distance 0, and its 0 is where
    // MakeReason stops following predecessors.
    before[p] = 0;
    queue.push_back(p);
  }
  std::vector<int32_t> found;
  // The queue grows inside the loop, so it is walked by index; an iterator would not survive the
  // insert.
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int32_t caller = queue[next];
    const SparseRelationList<kMaxCalls>& calls = a.Procs[caller].Calls;
    found.clear();
    for (int i = 1; i <= std::min(calls.Count(), kMaxCalls); ++i) {
      const int32_t callee = calls.Item(i);
      // Only the first caller to reach a procedure is recorded. As the queue runs in order of
      // distance, that caller lies on a shortest chain, and repeated calls and cycles add nothing.
      if (!IsProcIndex(a, callee) || before[callee] != kUnreached) continue;
      before[callee] = caller;
      found.push_back(callee);
    }
    // Calls are recorded in relation order, so they are sorted into table order here. If a
    // caller's entries are 9 and 5, the queue gets 5, 9, and a procedure first reached by both
    // takes 5 as its predecessor.
    std::sort(found.begin(), found.end());
    queue.insert(queue.end(), found.begin(), found.end());
  }
}

VerdictReason MakeReason(const Analysis& a, const std::vector<int32_t>& before, int32_t p) {
  VerdictReason reason;
  if (before[p] == kUnreached) {
    reason.deadCallers = Callers(a, p);
    return reason;
  }
  reason.alive = true;
  // The chain is collected backwards and then turned round: with before[7] = 4, before[4] = 2 and
  // before[2] = 0 it gathers 7, 4, 2 and becomes 2, 4, 7.
  for (int32_t at = p; at != 0; at = before[at]) reason.chain.push_back(at);
  std::reverse(reason.chain.begin(), reason.chain.end());
  return reason;
}

}  // namespace

const VerdictReason& ReasonOf(const Analysis& a, int32_t procIdx) {
  static const VerdictReason kNone;
  Caches& caches = CachesOf(a);
  if (!caches.verdictsBuilt) BuildPredecessors(a, caches);
  // The range test follows the build, which gives verdicts its size. kNone is not alive and has no
  // callers, so its text reads "never called".
  if (procIdx < 1 || procIdx >= static_cast<int32_t>(caches.verdicts.size())) return kNone;
  std::optional<VerdictReason>& slot = caches.verdicts[procIdx];
  // slot refers into the cache, so the reason made here is kept and later calls return the same
  // object.
  if (!slot) slot = MakeReason(a, caches.verdictPredecessor, procIdx);
  return *slot;
}

std::vector<ReasonPiece> ReasonPieces(const Analysis& a, const VerdictReason& reason) {
  using Kind = ReasonPiece::Kind;
  std::vector<ReasonPiece> pieces;
  // An index without a record still gives a Name piece, with empty text and the index kept.
  const auto name = [&](int32_t p) {
    const ProcRecord* proc = ProcAt(a, p);
    pieces.push_back({Kind::Name, proc ? proc->Name : std::string(), p});
  };
  if (!reason.alive) {
    if (reason.deadCallers.empty()) {
      pieces.push_back({Kind::Text, "never called", 0});
      return pieces;
    }
    pieces.push_back({Kind::Text, "called only by dead procedures: ", 0});
    for (std::size_t k = 0; k < reason.deadCallers.size(); ++k) {
      if (k > 0) pieces.push_back({Kind::Text, ", ", 0});
      name(reason.deadCallers[k]);
    }
    return pieces;
  }
  // Starts at a value that differs from the 0 used for a missing record, so the first name gets
  // its file too.
  int32_t lastFile = -1;
  for (std::size_t k = 0; k < reason.chain.size(); ++k) {
    if (k > 0) pieces.push_back({Kind::Text, " \xE2\x86\x92 ", 0});
    const int32_t p = reason.chain[k];
    name(p);
    const ProcRecord* proc = ProcAt(a, p);
    const int32_t file = proc ? proc->FileIdx : 0;
    // Compared with the previous name only: files 1, 1, 2, 1 show a file after the first, third
    // and fourth names.
    if (file == lastFile) continue;
    lastFile = file;
    pieces.push_back({Kind::Text, " (", 0});
    pieces.push_back({Kind::FileName, FileNameOf(a, file), 0});
    pieces.push_back({Kind::Text, ")", 0});
  }
  return pieces;
}

std::string ReasonText(const Analysis& a, const VerdictReason& reason) {
  std::string text;
  // Joined from the pieces, so a change of wording belongs in ReasonPieces and reaches both forms.
  for (const ReasonPiece& piece : ReasonPieces(a, reason)) text += piece.text;
  return text;
}

const char* VerdictLabel(const VerdictReason& reason) {
  return reason.alive ? "Alive through:" : "Dead:";
}

std::string VerdictLine(const Analysis& a, const VerdictReason& reason) {
  return std::string(VerdictLabel(reason)) + " " + ReasonText(a, reason);
}

}  // namespace vexilo::query
