// Short texts of the big tables kept in one pool of chunks, so a record holds a view rather
// than a string object of its own and a heap block per long name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {

// A text held by a TextPool: reads, compares and converts like the string it stands for.
// One pointer wide: the pool keeps the length just before the characters. Valid while the
// pool that made it lives (the tables share their pool).
class PooledText {
 public:
  PooledText() = default;

  std::string_view view() const {
    return data_ ? std::string_view(data_, size()) : std::string_view();
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char* data() const { return data_ ? data_ : ""; }
  std::size_t size() const {
    if (!data_) return 0;
    uint32_t size = 0;
    std::memcpy(&size, data_ - sizeof size, sizeof size);
    return size;
  }
  std::size_t length() const { return size(); }
  bool empty() const { return data_ == nullptr; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size(); }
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
  explicit PooledText(const char* data) : data_(data) {}

  const char* data_ = nullptr;  // none for the empty text
};

// Append-only: chunks never move, so every text handed out stays where it is.
class TextPool {
 public:
  // Texts longer than 4 GB are cut.
  PooledText Add(std::string_view text) {
    if (text.empty()) return {};
    const auto size = static_cast<uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    const std::size_t need = sizeof size + size;
    char* at = nullptr;
    if (need > kChunkSize / 4) {
      big_.push_back(std::make_unique<char[]>(need));
      at = big_.back().get();
    } else {
      if (chunks_.empty() || used_ + need > kChunkSize) {
        chunks_.push_back(std::make_unique<char[]>(kChunkSize));
        used_ = 0;
      }
      at = chunks_.back().get() + used_;
      used_ += need;
    }
    std::memcpy(at, &size, sizeof size);
    text.copy(at + sizeof size, size);
    return PooledText(at + sizeof size);
  }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<std::unique_ptr<char[]>> big_;
  std::size_t used_ = 0;
};

}  // namespace vexilo
