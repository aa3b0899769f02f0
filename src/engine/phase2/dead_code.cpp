// Marking live procedures from the forms' event procedures and a start-up Sub Main.
#include "engine/phase2/dead_code.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/analysis.h"
#include "engine/ordered_jobs.h"
#include "engine/query/event_procs.h"
#include "engine/spin_wait.h"

namespace vexilo {

namespace {

// The records are read on several threads when each gets this many procedures at least.
constexpr int32_t kProcsPerThread = 4096;

// What the walk needs of the tables, small enough to stay in the cache: by procedure, whether
// it is an entry point, whether it is alive already (an alive one counts as reached) and whom
// it calls, callees[first[p]] up to but not including callees[first[p + 1]]. The records, far
// bigger and met in call order they would miss the cache at nearly every step, are read once,
// in table order.
struct CallGraph {
  std::vector<char> entry;
  std::vector<char> alive;
  std::vector<int32_t> first;
  std::vector<int32_t> callees;
};

// The procedures from..to-1, looked at by one thread: their flags and offsets go to their own
// slots of the graph, their callees to a list of the part's own, offsets counted from its start.
struct Part {
  int32_t from = 0;
  int32_t to = 0;
  std::vector<int32_t> callees;
};

void LookAt(const Analysis& a, Part& part, CallGraph& graph) {
  // Gathered apart and moved into the part at the end: the parts lie side by side, and
  // growing a list in place would share a cache line with the threads of its neighbours.
  std::vector<int32_t> callees;
  for (int32_t p = part.from; p < part.to; ++p) {
    const ProcRecord& proc = a.Procs[p];
    graph.alive[p] = proc.IsAlive;
    graph.entry[p] = query::IsEventProc(a, p) || query::IsStartUpMain(a, p);
    graph.first[p] = static_cast<int32_t>(callees.size());
    if (proc.IsAlive) continue;  // never walked from: the walk stops at what is alive
    for (int i = 1; i <= proc.Calls.Count(); ++i) {
      const int32_t callee = proc.Calls.Item(i);
      if (callee > 0 && callee <= a.NumProcs) callees.push_back(callee);
    }
  }
  part.callees = std::move(callees);
}

CallGraph EmptyGraph(int32_t count) {
  CallGraph graph;
  graph.entry.assign(static_cast<std::size_t>(count) + 1, 0);
  graph.alive.assign(static_cast<std::size_t>(count) + 1, 0);
  graph.first.assign(static_cast<std::size_t>(count) + 2, 0);
  return graph;
}

// The parts' lists joined in table order: parts side by side from procedure 1 on, each one's
// offsets counted from its own start until now.
void JoinParts(std::vector<Part>& parts, CallGraph& graph) {
  graph.callees.clear();
  for (Part& part : parts) {
    const auto base = static_cast<int32_t>(graph.callees.size());
    for (int32_t p = part.from; p < part.to; ++p) graph.first[p] += base;
    graph.callees.insert(graph.callees.end(), part.callees.begin(), part.callees.end());
    part.callees = {};
  }
  graph.first[graph.first.size() - 1] = static_cast<int32_t>(graph.callees.size());
}

// Builds the graph on up to `threads` threads, since it only reads the tables; the parts' lists
// are joined in table order.
CallGraph BuildCallGraph(const Analysis& a, int threads) {
  const int32_t count = a.NumProcs;
  CallGraph graph = EmptyGraph(count);
  const int parts =
      static_cast<int>(std::clamp<int64_t>(count / kProcsPerThread, 1, std::max(threads, 1)));
  std::vector<Part> split(static_cast<std::size_t>(parts));
  for (int k = 0; k < parts; ++k) {
    split[k].from = static_cast<int32_t>(1 + static_cast<int64_t>(count) * k / parts);
    split[k].to = static_cast<int32_t>(1 + static_cast<int64_t>(count) * (k + 1) / parts);
  }
  std::vector<std::thread> others;
  for (int k = 1; k < parts; ++k) {
    try {
      others.emplace_back(LookAt, std::cref(a), std::ref(split[k]), std::ref(graph));
    } catch (const std::system_error&) {
      LookAt(a, split[k], graph);  // no thread to be had: looked at here
    }
  }
  LookAt(a, split[0], graph);
  for (std::thread& other : others) other.join();
  JoinParts(split, graph);
  return graph;
}

// By procedure, whether an entry point reaches it or it is alive already.
std::vector<char> Walk(const Analysis& a, CallGraph& graph) {
  std::vector<char>& alive = graph.alive;
  // A queue of the procedures reached and not yet walked from, the entry points first: each
  // procedure joins it once at most, so it never outgrows the table, and the next one to walk
  // from is known long before, which lets the machine fetch ahead. A procedure is written at
  // the tail whether it joins or not, which spares the walk a branch it would mostly guess
  // wrong.
  std::vector<int32_t> pending(static_cast<std::size_t>(a.NumProcs) + 1);
  std::size_t tail = 0;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    pending[tail] = p;
    tail += alive[p] == 0 && graph.entry[p] != 0 ? 1 : 0;
    alive[p] = alive[p] != 0 || graph.entry[p] != 0 ? 1 : 0;
  }
  for (std::size_t head = 0; head < tail; ++head) {
    const int32_t caller = pending[head];
    for (int32_t k = graph.first[caller]; k < graph.first[caller + 1]; ++k) {
      const int32_t callee = graph.callees[k];
      pending[tail] = callee;
      tail += alive[callee] == 0 ? 1 : 0;
      alive[callee] = 1;
    }
  }
  return std::move(alive);
}

std::vector<char> ReachedProcs(const Analysis& a) {
  CallGraph graph = BuildCallGraph(a, RunThreads(a.Jobs));
  return Walk(a, graph);
}

void MarkReached(Analysis& a, const std::vector<char>& alive) {
  const auto count = std::min(static_cast<std::size_t>(a.NumProcs) + 1, alive.size());
  for (std::size_t p = 1; p < count; ++p)
    if (alive[p]) a.Procs[p].IsAlive = true;
}

}  // namespace

void MarkAlive(Analysis& a) {
  MarkReached(a, ReachedProcs(a));
}

// The walk of the gathered calls, on a thread of its own, as the files' parts come in: a
// procedure reached before its part is in is walked from once it is. Reaching is the same
// whatever the order, so the procedures reached are those of one walk over every part.
struct CallGathering::State {
  explicit State(const Analysis& analysis)
      : a(analysis),
        graph(EmptyGraph(analysis.NumProcs)),
        parts(static_cast<std::size_t>(analysis.NumFiles) + 1),
        gathered(parts.size(), 0),
        arrived(parts.size()),
        reached(static_cast<std::size_t>(analysis.NumProcs) + 1, 0),
        partOf(reached.size(), nullptr) {}

  // The walker's own: the parts in from `seen` on, then, once no more come, the gaps.
  void Walk();
  void Arrive(const Part& part);
  void Drain();

  const Analysis& a;
  CallGraph graph;
  std::vector<Part> parts;  // by file, as gathered
  // Under the lock: the files gathered, the stretches of the table they claimed, and whether
  // one came twice or overlapped another (never so for a project's files), which leaves the
  // walk to be made afresh.
  std::vector<char> gathered;
  std::vector<std::pair<int32_t, int32_t>> claimed;
  bool overlapping = false;
  // The files in the order their parts came in, published up to arrivedCount.
  std::vector<int32_t> arrived;
  std::atomic<std::size_t> arrivedCount{0};
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<bool> ended{false}, letGo{false}, walked{false};
  // The walker's: by procedure, whether it is reached, and the part that holds its calls
  // (null until that part is in); the reached ones whose calls are yet to be followed.
  std::vector<char> reached;
  std::vector<const Part*> partOf;
  std::vector<int32_t> pending;
  std::vector<Part> gaps;  // what lies between the files' parts (the libraries' procedures)
  std::thread walker;
};

void CallGathering::State::Arrive(const Part& part) {
  for (int32_t p = part.from; p < part.to; ++p) {
    partOf[p] = &part;
    // One alive already is never walked from: its calls were not gathered.
    if (graph.alive[p]) {
      reached[p] = 1;
    } else if (reached[p] || graph.entry[p]) {
      reached[p] = 1;
      pending.push_back(p);
    }
  }
}

void CallGathering::State::Drain() {
  while (!pending.empty()) {
    const int32_t caller = pending.back();
    pending.pop_back();
    const Part& part = *partOf[caller];
    const int32_t* calls = part.callees.data();
    const int32_t end =
        caller + 1 < part.to ? graph.first[caller + 1] : static_cast<int32_t>(part.callees.size());
    for (int32_t k = graph.first[caller]; k < end; ++k) {
      const int32_t callee = calls[k];
      if (reached[callee]) continue;
      reached[callee] = 1;
      // One whose part is not in yet is walked from when it comes.
      if (partOf[callee] != nullptr && !graph.alive[callee]) pending.push_back(callee);
    }
  }
}

void CallGathering::State::Walk() {
  std::size_t seen = 0;
  const auto more = [&] {
    return arrivedCount.load(std::memory_order_acquire) > seen ||
           ended.load(std::memory_order_acquire);
  };
  for (;;) {
    // The parts come within moments of each other: a sleep on an idle virtual processor
    // can take a millisecond to wake.
    if (!SpinUntil(more, std::chrono::milliseconds(3))) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, more);
    }
    const bool last = ended.load(std::memory_order_acquire);
    const std::size_t count = arrivedCount.load(std::memory_order_acquire);
    for (; seen < count; ++seen) {
      Arrive(parts[static_cast<std::size_t>(arrived[seen])]);
      Drain();
    }
    if (last) break;
  }
  if (letGo) return;
  // The tables no longer change: what no file's part covers is looked at now.
  for (int32_t p = 1; p <= a.NumProcs;) {
    if (partOf[p] != nullptr) {
      ++p;
      continue;
    }
    Part& gap = gaps.emplace_back();
    gap.from = p;
    while (p <= a.NumProcs && partOf[p] == nullptr) ++p;
    gap.to = p;
  }
  // All made before any is pointed to.
  for (Part& gap : gaps) LookAt(a, gap, graph);
  for (const Part& gap : gaps) Arrive(gap);
  Drain();
}

CallGathering::CallGathering(const Analysis& a) : state_(std::make_unique<State>(a)) {
  state_->claimed.reserve(static_cast<std::size_t>(a.NumFiles));
  try {
    state_->walker = std::thread([state = state_.get()] {
      state->Walk();
      state->walked = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: Reached walks on its caller's.
  }
}

CallGathering::~CallGathering() {
  if (!state_->walker.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->letGo = true;
    state_->ended = true;
  }
  state_->changed.notify_all();
  state_->walker.join();
}

void CallGathering::Gather(const Analysis& a, int32_t fileIdx, int32_t from, int32_t to) {
  if (fileIdx <= 0 || static_cast<std::size_t>(fileIdx) >= state_->parts.size()) return;
  from = std::max(from, 1);
  to = std::min(to, a.NumProcs + 1);
  if (from >= to) return;
  State& state = *state_;
  {
    // Claimed before it is looked at, so that no two parts ever write the same slots.
    const std::lock_guard<std::mutex> lock(state.mutex);
    bool clash = state.gathered[static_cast<std::size_t>(fileIdx)] != 0;
    for (const auto& [first, last] : state.claimed) clash = clash || (from < last && first < to);
    if (clash) {
      state.overlapping = true;
      return;
    }
    state.gathered[static_cast<std::size_t>(fileIdx)] = 1;
    state.claimed.emplace_back(from, to);
  }
  Part& part = state.parts[static_cast<std::size_t>(fileIdx)];
  part.from = from;
  part.to = to;
  LookAt(a, part, state.graph);
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    const std::size_t slot = state.arrivedCount.load(std::memory_order_relaxed);
    state.arrived[slot] = fileIdx;
    state.arrivedCount.store(slot + 1, std::memory_order_release);
  }
  state.changed.notify_one();
}

std::vector<char> CallGathering::Reached(const Analysis& a) {
  State& state = *state_;
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.ended = true;
  }
  state.changed.notify_all();
  if (state.walker.joinable()) {
    // The walk is mostly done by now: waiting spinning spares a sleep's slow wake.
    SpinUntil([&state] { return state.walked.load(); }, std::chrono::milliseconds(5));
    state.walker.join();
  } else {
    state.Walk();
  }
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.overlapping) return ReachedProcs(a);
  return std::move(state.reached);
}

AliveMarking::AliveMarking(const Analysis& a, std::unique_ptr<CallGathering> gathered)
    : gathered_(std::move(gathered)) {
  // The gathered calls are being walked already, on the gathering's own thread.
  if (gathered_) return;
  try {
    walk_ = std::thread([this, &a] {
      alive_ = ReachedProcs(a);
      walked_ = true;
    });
  } catch (const std::system_error&) {
    alive_ = ReachedProcs(a);  // no thread to be had: walked here
    walked_ = true;
  }
}

AliveMarking::~AliveMarking() {
  if (walk_.joinable()) walk_.join();
}

void AliveMarking::Finish(Analysis& a) {
  if (gathered_) {
    alive_ = gathered_->Reached(a);
  } else {
    // The walk ends within moments of the loop: waiting for it spinning, yielding, spares the
    // caller a sleep on an idle virtual processor, which can take a millisecond to wake.
    SpinUntil([this] { return walked_.load(); }, std::chrono::milliseconds(5));
    if (walk_.joinable()) walk_.join();
  }
  MarkReached(a, alive_);
}

}  // namespace vexilo
