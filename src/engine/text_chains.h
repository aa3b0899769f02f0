// Entries numbered from 1 grouped by their text: a power-of-two array of buckets, each a ring
// of its entries in the order they were added, with one link per entry. It costs about two
// words per entry instead of a map node and a list per text. The texts stay with the caller,
// who passes `textOf(entry)` to every call that compares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/chunked_table.h"
#include "engine/word_table.h"

namespace vexilo {

template <bool IgnoreCase>
class TextChains {
 public:
  void Clear() {
    buckets_.clear();
    next_.resize(0);
    count_ = 0;
  }

  // Entries are added in rising order (the highest entry is always the last added).
  template <typename TextOf>
  void Add(int32_t entry, std::string_view text, const TextOf& textOf) {
    if (count_ + 1 > buckets_.size()) Rehash(entry, textOf);
    // Grown a chunk at a time: each resize of the table walks its chunks.
    if (next_.size() <= static_cast<std::size_t>(entry))
      next_.resize(std::max<std::size_t>(entry + 1, next_.size() + kLinkGrowth));
    Link(BucketOf(text), entry);
    ++count_;
  }

  // The first entry of the text; 0 when none.
  template <typename TextOf>
  int32_t First(std::string_view text, const TextOf& textOf) const {
    if (buckets_.empty()) return 0;
    const int32_t last = buckets_[BucketOf(text)];
    if (last == 0) return 0;
    const int32_t first = -next_[last];
    return Same(textOf(first), text) ? first : Matching(first, text, textOf);
  }

  // The entry after `entry` with the same text; 0 when none.
  template <typename TextOf>
  int32_t Next(int32_t entry, const TextOf& textOf) const {
    if (entry <= 0 || static_cast<std::size_t>(entry) >= next_.size()) return 0;
    return Matching(entry, textOf(entry), textOf);
  }

  // Takes back `entry` when it is the last one added.
  template <typename TextOf>
  void RemoveLast(int32_t entry, std::string_view text, const TextOf& /*textOf*/) {
    if (buckets_.empty()) return;
    int32_t& last = buckets_[BucketOf(text)];
    if (last != entry) return;
    const int32_t first = -next_[entry];
    if (first == entry) {
      last = 0;
    } else {
      int32_t before = first;
      while (next_[before] != entry) before = next_[before];
      next_[before] = -first;
      last = before;
    }
    --count_;
  }

 private:
  // A bucket holds its last entry, 0 when empty; each entry links to the next of its
  // bucket, and the last one to the first, negated.
  static std::size_t Hash(std::string_view text) {
    return static_cast<std::size_t>(WordHash<IgnoreCase>(text));
  }
  static bool Same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SameBytes<IgnoreCase>(a.data(), b.data(), a.size());
  }

  std::size_t BucketOf(std::string_view text) const { return Hash(text) & (buckets_.size() - 1); }

  // The first entry after `entry` in its bucket whose text is `text`; 0 when none.
  template <typename TextOf>
  int32_t Matching(int32_t entry, std::string_view text, const TextOf& textOf) const {
    for (int32_t e = next_[entry]; e > 0; e = next_[e])
      if (Same(textOf(e), text)) return e;
    return 0;
  }

  void Link(std::size_t bucket, int32_t entry) {
    int32_t& last = buckets_[bucket];
    if (last == 0) {
      next_[entry] = -entry;
    } else {
      next_[entry] = next_[last];
      next_[last] = entry;
    }
    last = entry;
  }

  // Twice the buckets; the rings are made again in entry order. `adding` is not yet linked.
  template <typename TextOf>
  void Rehash(int32_t adding, const TextOf& textOf) {
    std::vector<char> linked(static_cast<std::size_t>(adding) + 1, 0);
    for (const int32_t last : buckets_) {
      if (last == 0) continue;
      int32_t e = -next_[last];
      for (; e != last; e = next_[e]) linked[static_cast<std::size_t>(e)] = 1;
      linked[static_cast<std::size_t>(last)] = 1;
    }
    buckets_.assign(buckets_.empty() ? 16 : buckets_.size() * 2, 0);
    for (int32_t e = 1; e < adding; ++e)
      if (linked[static_cast<std::size_t>(e)]) Link(BucketOf(textOf(e)), e);
  }

  static constexpr std::size_t kLinkGrowth = 4096;

  std::vector<int32_t> buckets_;
  ChunkedTable<int32_t> next_;  // by entry
  std::size_t count_ = 0;
};

}  // namespace vexilo
