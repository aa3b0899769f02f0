// The dead-code pass: a procedure is alive when a chain of calls leads to it from an event
// procedure of a form, or from Sub Main when the project starts there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace vexilo {

class Analysis;

// Marks every procedure an entry point reaches (query::IsEventProc, query::IsStartUpMain),
// itself included.
void MarkAlive(Analysis& analysis);

// The calls the dead-code walk follows, gathered ahead a file at a time by the threads that
// put each file's calls in, and walked on a thread of the gathering's own as they come: when
// the last is in, little of the walk is left.
class CallGathering {
 public:
  explicit CallGathering(const Analysis& analysis);
  ~CallGathering();
  CallGathering(const CallGathering&) = delete;
  CallGathering& operator=(const CallGathering&) = delete;
  // File fileIdx's procedures from..to-1, whose records no longer change: from any thread,
  // each file once at most (a file gathered twice, or overlapping another, leaves the walk to
  // be made afresh from the tables).
  void Gather(const Analysis& analysis, int32_t fileIdx, int32_t from, int32_t to);

 private:
  friend class AliveMarking;
  // Once every file is gathered and while the tables do not change: the procedures reached,
  // with those no file gathered looked at now.
  std::vector<char> Reached(const Analysis& analysis);
  struct State;
  std::unique_ptr<State> state_;
};

// MarkAlive in two steps, for a caller with other work meanwhile: the walk goes on, on a
// thread of its own, from the tables as they stand when it starts (or on the gathering's,
// when the calls were gathered ahead). Until Finish the caller may change no procedure record
// and add none; Finish marks what the walk found. Let go unfinished, it marks nothing.
class AliveMarking {
 public:
  explicit AliveMarking(const Analysis& analysis, std::unique_ptr<CallGathering> gathered = {});
  ~AliveMarking();
  AliveMarking(const AliveMarking&) = delete;
  AliveMarking& operator=(const AliveMarking&) = delete;
  void Finish(Analysis& analysis);

 private:
  std::unique_ptr<CallGathering> gathered_;
  std::vector<char> alive_;  // by procedure, once the walk is done
  std::atomic<bool> walked_{false};
  std::thread walk_;
};

}  // namespace vexilo
