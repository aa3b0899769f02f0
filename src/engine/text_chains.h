// Entries numbered from 1 grouped by their text: an open-addressed array holding each text's
// first and last entry, and one link per entry to the next entry of the same text, in the
// order they were added. It costs a few words per entry instead of a map node and a list per
// text. The texts stay with the caller, who passes `textOf(entry)` to every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vexilo {

template <bool IgnoreCase>
class TextChains {
 public:
  void Clear() {
    heads_.clear();
    tails_.clear();
    next_.clear();
    occupied_ = 0;
  }

  template <typename TextOf>
  void Add(int32_t entry, std::string_view text, const TextOf& textOf) {
    if ((occupied_ + 1) * 2 > heads_.size()) Rehash(textOf);
    if (next_.size() <= static_cast<std::size_t>(entry)) next_.resize(entry + 1, 0);
    next_[entry] = 0;
    const std::size_t s = SlotOf(text, textOf);
    if (heads_[s] == 0) {
      heads_[s] = tails_[s] = entry;
      ++occupied_;
    } else {
      next_[tails_[s]] = entry;
      tails_[s] = entry;
    }
  }

  // The first entry of the text; 0 when none.
  template <typename TextOf>
  int32_t First(std::string_view text, const TextOf& textOf) const {
    return heads_.empty() ? 0 : heads_[SlotOf(text, textOf)];
  }
  // The entry after `entry` with the same text; 0 when none.
  int32_t Next(int32_t entry) const {
    return entry > 0 && static_cast<std::size_t>(entry) < next_.size() ? next_[entry] : 0;
  }

  // Takes back `entry` when it is the last one added of its text.
  template <typename TextOf>
  void RemoveLast(int32_t entry, std::string_view text, const TextOf& textOf) {
    if (heads_.empty()) return;
    const std::size_t s = SlotOf(text, textOf);
    if (heads_[s] == 0 || tails_[s] != entry) return;
    if (heads_[s] == entry) {
      heads_[s] = 0;
      tails_[s] = kGone;  // keeps the probe sequences through this slot intact
      return;
    }
    int32_t before = heads_[s];
    while (next_[before] != entry) before = next_[before];
    next_[before] = 0;
    tails_[s] = before;
  }

 private:
  static constexpr int32_t kGone = -1;

  static char Fold(char c) {
    if (IgnoreCase && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    return c;
  }
  static std::size_t Hash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
      h ^= static_cast<unsigned char>(Fold(c));
      h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
  }

  // The slot holding the text, or the empty slot where it would go.
  template <typename TextOf>
  std::size_t SlotOf(std::string_view text, const TextOf& textOf) const {
    const std::size_t mask = heads_.size() - 1;
    for (std::size_t s = Hash(text) & mask;; s = (s + 1) & mask) {
      if (heads_[s] == 0) {
        if (tails_[s] != kGone) return s;
      } else if (Same(textOf(heads_[s]), text)) {
        return s;
      }
    }
  }

  template <typename TextOf>
  void Rehash(const TextOf& textOf) {
    std::vector<int32_t> heads = std::move(heads_), tails = std::move(tails_);
    std::size_t live = 0;
    for (const int32_t h : heads) live += h != 0;
    std::size_t size = 16;
    while (size < (live + 1) * 4) size *= 2;
    heads_.assign(size, 0);
    tails_.assign(size, 0);
    occupied_ = live;
    for (std::size_t k = 0; k < heads.size(); ++k) {
      if (heads[k] == 0) continue;
      const std::size_t s = SlotOf(textOf(heads[k]), textOf);
      heads_[s] = heads[k];
      tails_[s] = tails[k];
    }
  }

  std::vector<int32_t> heads_, tails_;
  std::vector<int32_t> next_;  // by entry
  std::size_t occupied_ = 0;   // slots in use or given up
};

}  // namespace vexilo
