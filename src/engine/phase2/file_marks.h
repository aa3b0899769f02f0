// Marks over the entries of a table that are set while one file (or one procedure) is read
// and cleared before the next: one bit per entry, and clearing visits only the words that
// were touched, so a file that names three identifiers of millions clears three words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexilo {

class TouchedMarks {
 public:
  // Room for entries 0..count-1, all clear.
  void Resize(std::size_t count) {
    bits_.assign((count + 63) / 64, 0);
    touched_.clear();
  }
  // Sets the entry's mark; returns whether it was set already. Entries beyond the room are
  // never marked.
  bool TestAndSet(std::size_t entry) {
    const std::size_t word = entry / 64;
    if (word >= bits_.size()) return false;
    const uint64_t bit = uint64_t{1} << (entry % 64);
    uint64_t& bits = bits_[word];
    if (bits & bit) return true;
    if (bits == 0) touched_.push_back(word);
    bits |= bit;
    return false;
  }
  void Clear() {
    for (const std::size_t word : touched_) bits_[word] = 0;
    touched_.clear();
  }

 private:
  std::vector<uint64_t> bits_;
  std::vector<std::size_t> touched_;
};

}  // namespace vexilo
