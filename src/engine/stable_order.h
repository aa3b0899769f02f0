// The order a stable sort of many text keys gives, worked out by a team of threads: each
// member sorts a part, then the sorted runs are merged pairwise, every merge shared out
// among the members by where their stretch of the output begins and ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/thread_team.h"

namespace vexilo {

class StableOrder {
 public:
  // For keys, which stay unchanged while the team works; made before the team starts.
  explicit StableOrder(const std::vector<std::string>& keys);

  // Called by every member of the team; returns, to every member, the positions
  // 0..keys.size()-1 in sorted order (equal keys in their order in keys).
  const std::vector<int32_t>& Work(int member, int members, ThreadTeam& team);
  // The same, once the team is done.
  const std::vector<int32_t>& Result() const { return *result_; }

 private:
  // Most keys differ within their first eight bytes, so those are compared as one number
  // first (each key's, highest first, padded with zeros), and the texts only when they agree:
  // the same order, with far fewer text comparisons and the numbers close together in memory.
  static uint64_t PrefixOf(const std::string& key);
  bool Less(int32_t a, int32_t b) const {
    if (prefix_[a] != prefix_[b]) return prefix_[a] < prefix_[b];
    return keys_[a] < keys_[b];
  }
  // Merges the runs of from into to for one pass, over the member's stretch of the output.
  void MergePass(const std::vector<int32_t>& bounds, std::size_t run, const int32_t* from,
                 int32_t* to, std::size_t outFrom, std::size_t outTo) const;

  const std::vector<std::string>& keys_;
  std::vector<uint64_t> prefix_;
  std::vector<int32_t> order_, scratch_;
  const std::vector<int32_t>* result_ = &order_;
};

}  // namespace vexilo
