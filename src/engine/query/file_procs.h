// The procedures of one file: the run of Procs from the file's FirstProc (its declarations
// record) while FileIdx names the file. Libraries have no FirstProc; their procedures are
// appended after phase 1 and found by FirstProcOfFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A range of Procs indexes, for range-for.
class ProcRange {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const int32_t*;
    using reference = int32_t;

    explicit Iterator(int32_t p) : p_(p) {}
    int32_t operator*() const { return p_; }
    Iterator& operator++() {
      ++p_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++p_;
      return before;
    }
    bool operator==(const Iterator& other) const { return p_ == other.p_; }

   private:
    int32_t p_;
  };

  ProcRange(int32_t first, int32_t end) : first_(first), end_(end) {}
  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(end_); }
  bool empty() const { return first_ == end_; }
  int32_t size() const { return end_ - first_; }
  int32_t first() const { return first_; }

 private:
  int32_t first_;
  int32_t end_;  // one past the last
};

// Empty for an index that names no file and for a file without a FirstProc.
ProcRange ProcsOfFile(const Analysis& analysis, int32_t fileIdx);

// The procedures whose bodies phase 2 reads in a file: those after its declarations record
// while their Files entry has the file's path.
ProcRange BodyProcsOfFile(const Analysis& analysis, int32_t fileIdx);

// The procedure a file line selects: the first procedure of a Basic file saved as text,
// the first procedure of a library in table order; 0 for other files.
int32_t FirstProcOfFile(const Analysis& analysis, int32_t fileIdx);

}  // namespace vexilo::query
