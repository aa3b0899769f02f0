// A table for records counted in millions: fixed-size chunks that stay where they are when the
// table grows, so growing neither copies the records nor holds the old and the new storage at
// once, as a single vector does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vexilo {

template <typename T>
class ChunkedTable {
 public:
  std::size_t size() const { return size_; }

  T& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const T& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }

  void resize(std::size_t n) {
    const std::size_t chunks = (n + kChunk - 1) / kChunk;
    chunks_.resize(chunks);
    for (std::size_t k = 0; k < chunks; ++k) {
      std::vector<T>& chunk = chunks_[k];
      const std::size_t wanted = std::min(kChunk, n - k * kChunk);
      if (chunk.size() == wanted) continue;
      // Doubling, but never beyond a full chunk.
      if (chunk.capacity() < wanted)
        chunk.reserve(std::min(kChunk, std::max(wanted, 2 * chunk.capacity())));
      chunk.resize(wanted);
    }
    size_ = n;
  }
  void assign(std::size_t n, const T& value) {
    chunks_.clear();
    size_ = 0;
    resize(n);
    for (std::vector<T>& chunk : chunks_) std::fill(chunk.begin(), chunk.end(), value);
  }

 private:
  static constexpr std::size_t kChunk = 4096;
  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace vexilo
