// A merge of two runs is split where a stretch of its output begins: the number of entries
// the first run gives to the output before that point is found by a binary search, and among
// equal keys the first run's entries go first, as std::merge puts them.
#include "engine/stable_order.h"

#include <algorithm>

namespace vexilo {

namespace {

std::size_t Share(std::size_t total, int member, int members) {
  return static_cast<std::size_t>(static_cast<uint64_t>(total) * static_cast<uint64_t>(member) /
                                  static_cast<uint64_t>(members));
}

}  // namespace

StableOrder::StableOrder(const std::vector<std::string>& keys)
    : keys_(keys), prefix_(keys.size()), order_(keys.size()), scratch_(keys.size()) {}

uint64_t StableOrder::PrefixOf(const std::string& key) {
  uint64_t prefix = 0;
  for (std::size_t k = 0; k < 8; ++k)
    prefix = prefix << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
  return prefix;
}

const std::vector<int32_t>& StableOrder::Work(int member, int members, ThreadTeam& team) {
  const std::size_t count = keys_.size();
  std::vector<int32_t> bounds;
  for (int k = 0; k <= members; ++k)
    bounds.push_back(static_cast<int32_t>(Share(count, k, members)));
  const auto less = [this](int32_t a, int32_t b) { return Less(a, b); };
  // Each member's prefixes before any member compares: the merges compare across parts.
  for (int32_t k = bounds[member]; k < bounds[member + 1]; ++k) prefix_[k] = PrefixOf(keys_[k]);
  team.Sync();
  for (int32_t k = bounds[member]; k < bounds[member + 1]; ++k) order_[k] = k;
  std::stable_sort(order_.begin() + bounds[member], order_.begin() + bounds[member + 1], less);
  team.Sync();
  // Every member walks the same passes, so all agree on which buffer holds the result.
  std::vector<int32_t>* from = &order_;
  std::vector<int32_t>* to = &scratch_;
  for (std::size_t run = 1; run < static_cast<std::size_t>(members); run *= 2) {
    MergePass(bounds, run, from->data(), to->data(), Share(count, member, members),
              Share(count, member + 1, members));
    team.Sync();
    std::swap(from, to);
  }
  // Member 0 keeps it for Result(); the others may be reading it already.
  if (member == 0) result_ = from;
  return *from;
}

void StableOrder::MergePass(const std::vector<int32_t>& bounds, std::size_t run,
                            const int32_t* from, int32_t* to, std::size_t outFrom,
                            std::size_t outTo) const {
  const auto less = [this](int32_t a, int32_t b) { return Less(a, b); };
  const std::size_t runs = bounds.size() - 1;
  for (std::size_t k = 0; k < runs; k += 2 * run) {
    const auto begin = static_cast<std::size_t>(bounds[k]);
    const auto middle = static_cast<std::size_t>(bounds[std::min(k + run, runs)]);
    const auto end = static_cast<std::size_t>(bounds[std::min(k + 2 * run, runs)]);
    const std::size_t first = std::max(begin, outFrom), last = std::min(end, outTo);
    if (first >= last) continue;
    const int32_t* a = from + begin;
    const int32_t* b = from + middle;
    const std::size_t na = middle - begin, nb = end - middle;
    // How many of the first d output entries come from a.
    const auto fromA = [&](std::size_t d) {
      std::size_t lo = d > nb ? d - nb : 0, hi = std::min(d, na);
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (less(b[d - mid - 1], a[mid]))
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo;
    };
    const std::size_t i0 = fromA(first - begin), i1 = fromA(last - begin);
    std::merge(a + i0, a + i1, b + (first - begin - i0), b + (last - begin - i1), to + first, less);
  }
}

}  // namespace vexilo
