// Short texts of the big tables kept in one pool of chunks, so a record holds a view rather
// than a string object of its own and a heap block per long name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// A text held by a TextPool: reads, compares and converts like the string it stands for.
// Valid while the pool that made it lives (the tables share their pool).
class PooledText {
 public:
  PooledText() = default;

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  char operator[](std::size_t i) const { return data_[i]; }

  friend bool operator==(const PooledText& a, const PooledText& b) { return a.view() == b.view(); }
  friend bool operator==(const PooledText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const PooledText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const PooledText& a, const char* b) { return a.view() == b; }
  friend auto operator<=>(const PooledText& a, const PooledText& b) {
    return a.view() <=> b.view();
  }
  friend auto operator<=>(const PooledText& a, std::string_view b) { return a.view() <=> b; }
  friend std::string operator+(const std::string& a, const PooledText& b) { return a + b.str(); }
  friend std::string operator+(const PooledText& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const char* a, const PooledText& b) { return a + b.str(); }
  friend std::string operator+(const PooledText& a, const char* b) { return a.str() + b; }

 private:
  friend class TextPool;
  PooledText(const char* data, uint32_t size) : data_(data), size_(size) {}

  const char* data_ = "";
  uint32_t size_ = 0;
};

// Append-only: chunks never move, so every text handed out stays where it is.
class TextPool {
 public:
  PooledText Add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > kChunkSize / 4) {
      big_.push_back(std::make_unique<char[]>(text.size()));
      text.copy(big_.back().get(), text.size());
      return PooledText(big_.back().get(), static_cast<uint32_t>(text.size()));
    }
    if (chunks_.empty() || used_ + text.size() > kChunkSize) {
      chunks_.push_back(std::make_unique<char[]>(kChunkSize));
      used_ = 0;
    }
    char* at = chunks_.back().get() + used_;
    text.copy(at, text.size());
    used_ += text.size();
    return PooledText(at, static_cast<uint32_t>(text.size()));
  }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<std::unique_ptr<char[]>> big_;
  std::size_t used_ = 0;
};

}  // namespace vexilo
