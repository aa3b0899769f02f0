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
    slots_.clear();
    next_.clear();
    occupied_ = 0;
  }

  template <typename TextOf>
  void Add(int32_t entry, std::string_view text, const TextOf& textOf) {
    if ((occupied_ + 1) * 10 > slots_.size() * 7) Rehash(textOf);
    if (next_.size() <= static_cast<std::size_t>(entry)) next_.resize(entry + 1, 0);
    const std::size_t s = SlotOf(text, textOf);
    const int32_t last = slots_[s];
    if (last <= 0) {
      next_[entry] = -entry;
      ++occupied_;
    } else {
      next_[entry] = next_[last];  // the link back to the first
      next_[last] = entry;
    }
    slots_[s] = entry;
  }

  // The first entry of the text; 0 when none.
  template <typename TextOf>
  int32_t First(std::string_view text, const TextOf& textOf) const {
    if (slots_.empty()) return 0;
    const int32_t last = slots_[SlotOf(text, textOf)];
    return last > 0 ? -next_[last] : 0;
  }
  // The entry after `entry` with the same text; 0 when none.
  int32_t Next(int32_t entry) const {
    if (entry <= 0 || static_cast<std::size_t>(entry) >= next_.size()) return 0;
    return next_[entry] > 0 ? next_[entry] : 0;
  }

  // Takes back `entry` when it is the last one added of its text.
  template <typename TextOf>
  void RemoveLast(int32_t entry, std::string_view text, const TextOf& textOf) {
    if (slots_.empty()) return;
    const std::size_t s = SlotOf(text, textOf);
    if (slots_[s] != entry) return;
    const int32_t first = -next_[entry];
    if (first == entry) {
      slots_[s] = kGone;  // keeps the probe sequences through this slot intact
      return;
    }
    int32_t before = first;
    while (next_[before] != entry) before = next_[before];
    next_[before] = -first;
    slots_[s] = before;
  }

 private:
  // A slot holds the last entry of its text, 0 when empty, kGone when given up; each text's
  // entries form a ring whose last link is the first entry, negated.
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
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = Hash(text) & mask;; s = (s + 1) & mask) {
      const int32_t last = slots_[s];
      if (last == 0) return s;
      if (last > 0 && Same(textOf(last), text)) return s;
    }
  }

  template <typename TextOf>
  void Rehash(const TextOf& textOf) {
    std::vector<int32_t> old = std::move(slots_);
    std::size_t live = 0;
    for (const int32_t last : old) live += last > 0;
    std::size_t size = 16;  // half the load that makes the next rehash
    while ((live + 1) * 20 > size * 7) size *= 2;
    slots_.assign(size, 0);
    occupied_ = live;
    for (const int32_t last : old)
      if (last > 0) slots_[SlotOf(textOf(last), textOf)] = last;
  }

  std::vector<int32_t> slots_;
  std::vector<int32_t> next_;  // by entry
  std::size_t occupied_ = 0;   // slots in use or given up
};

}  // namespace vexilo
