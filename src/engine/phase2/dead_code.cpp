// Marking live procedures from the forms' event procedures and a start-up Sub Main.
#include "engine/phase2/dead_code.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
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

struct CallGathering::State {
  CallGraph graph;
  std::vector<Part> parts;  // by file, as gathered
};

CallGathering::CallGathering(const Analysis& a) : state_(std::make_unique<State>()) {
  state_->graph = EmptyGraph(a.NumProcs);
  state_->parts.resize(static_cast<std::size_t>(a.NumFiles) + 1);
}

CallGathering::~CallGathering() = default;

void CallGathering::Gather(const Analysis& a, int32_t fileIdx, int32_t from, int32_t to) {
  if (fileIdx <= 0 || static_cast<std::size_t>(fileIdx) >= state_->parts.size()) return;
  from = std::max(from, 1);
  to = std::min(to, a.NumProcs + 1);
  if (from >= to) return;
  Part& part = state_->parts[static_cast<std::size_t>(fileIdx)];
  part.from = from;
  part.to = to;
  LookAt(a, part, state_->graph);
}

// The files' parts in table order, with what lies between them (the libraries' procedures)
// looked at here.
std::vector<char> CallGathering::Reached(const Analysis& a) {
  std::vector<Part> gathered;
  for (Part& part : state_->parts)
    if (part.from < part.to) gathered.push_back(std::move(part));
  std::sort(gathered.begin(), gathered.end(),
            [](const Part& x, const Part& y) { return x.from < y.from; });
  std::vector<Part> parts;
  int32_t next = 1;
  const auto lookAtUpTo = [&](int32_t to) {
    if (next >= to) return;
    Part& gap = parts.emplace_back();
    gap.from = next;
    gap.to = to;
    LookAt(a, gap, state_->graph);
  };
  for (Part& part : gathered) {
    // Two files' runs never overlap; if they did, their offsets would be mixed up.
    if (part.from < next) return ReachedProcs(a);
    lookAtUpTo(part.from);
    next = part.to;
    parts.push_back(std::move(part));
  }
  lookAtUpTo(a.NumProcs + 1);
  JoinParts(parts, state_->graph);
  return Walk(a, state_->graph);
}

AliveMarking::AliveMarking(const Analysis& a, std::unique_ptr<CallGathering> gathered)
    : gathered_(std::move(gathered)) {
  const auto reached = [this, &a] { return gathered_ ? gathered_->Reached(a) : ReachedProcs(a); };
  try {
    walk_ = std::thread([this, reached] {
      alive_ = reached();
      walked_ = true;
    });
  } catch (const std::system_error&) {
    alive_ = reached();  // no thread to be had: walked here
  }
}

AliveMarking::~AliveMarking() {
  if (walk_.joinable()) walk_.join();
}

void AliveMarking::Finish(Analysis& a) {
  // The walk ends within moments of the loop: waiting for it spinning, yielding, spares the
  // caller a sleep on an idle virtual processor, which can take a millisecond to wake.
  SpinUntil([this] { return walked_.load(); }, std::chrono::milliseconds(5));
  if (walk_.joinable()) walk_.join();
  MarkReached(a, alive_);
}

}  // namespace vexilo
