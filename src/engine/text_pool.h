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
// One pointer wide: the pool keeps the length just before the characters, in one byte for a
// text shorter than 255 characters, else as the byte 255 after four bytes of length. Valid
// while the pool that made it lives (the tables share their pool).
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
    const auto shortSize = static_cast<unsigned char>(data_[-1]);
    if (shortSize != kLongSize) return shortSize;
    uint32_t size = 0;
    std::memcpy(&size, data_ - 1 - sizeof size, sizeof size);
    return size;
  }
  std::size_t length() const { return size(); }
  bool empty() const { return size() == 0; }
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
  friend class PooledIdentTexts;
  static constexpr unsigned char kLongSize = 255;
  explicit PooledText(const char* data) : data_(data) {}

  const char* data_ = nullptr;  // none for the empty text
};

// The name, type name and extra text of one identifier, one after the other in one block of
// the pool, each a PooledText: a record keeps one pointer for all three.
class PooledIdentTexts {
 public:
  // Each text is at most kMaxLength characters long.
  static constexpr std::size_t kMaxLength = 254;

  PooledIdentTexts() = default;
  PooledText Name() const { return PooledText(name_); }
  PooledText Type() const { return name_ ? PooledText(After(name_)) : PooledText(); }
  PooledText Extra() const { return name_ ? PooledText(After(After(name_))) : PooledText(); }

 private:
  friend class TextPool;
  explicit PooledIdentTexts(const char* name) : name_(name) {}
  // The text that follows a short one: past its characters and the next length byte.
  static const char* After(const char* text) {
    return text + static_cast<unsigned char>(text[-1]) + 1;
  }

  const char* name_ = nullptr;  // none while all three are empty
};

// Append-only: chunks never move, so every text handed out stays where it is.
class TextPool {
 public:
  // Texts longer than 4 GB are cut.
  PooledText Add(std::string_view text) {
    if (text.empty()) return {};
    const auto size = static_cast<uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    const bool isShort = size < PooledText::kLongSize;
    const std::size_t header = isShort ? 1 : 1 + sizeof size;
    char* at = Room(header + size);
    if (isShort) {
      at[0] = static_cast<char>(size);
    } else {
      std::memcpy(at, &size, sizeof size);
      at[sizeof size] = static_cast<char>(PooledText::kLongSize);
    }
    text.copy(at + header, size);
    return PooledText(at + header);
  }

  // The texts of another pool, which is left empty: they stay where they are, so what it
  // handed out stays valid, held by this pool from now on.
  void Adopt(TextPool&& other) {
    for (std::unique_ptr<char[]>& chunk : other.chunks_) big_.push_back(std::move(chunk));
    for (std::unique_ptr<char[]>& block : other.big_) big_.push_back(std::move(block));
    other.chunks_.clear();
    other.big_.clear();
    other.used_ = 0;
  }

  // The three texts of an identifier in one block; each is cut to kMaxLength.
  PooledIdentTexts AddIdentTexts(std::string_view name, std::string_view type,
                                 std::string_view extra) {
    if (name.empty() && type.empty() && extra.empty()) return {};
    const std::string_view texts[] = {Cut(name), Cut(type), Cut(extra)};
    char* at = Room(texts[0].size() + texts[1].size() + texts[2].size() + 3);
    char* const first = at + 1;
    for (const std::string_view text : texts) {
      *at++ = static_cast<char>(text.size());
      at += text.copy(at, text.size());
    }
    return PooledIdentTexts(first);
  }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;

  static std::string_view Cut(std::string_view text) {
    return text.substr(0, PooledIdentTexts::kMaxLength);
  }
  // Left unfilled: every byte handed out is written first, and a chunk's pages that no text
  // reaches are never touched (a reopened section's pool has one chunk of its own).
  char* Room(std::size_t need) {
    if (need > kChunkSize / 4) {
      big_.push_back(std::make_unique_for_overwrite<char[]>(need));
      return big_.back().get();
    }
    if (chunks_.empty() || used_ + need > kChunkSize) {
      chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
      used_ = 0;
    }
    char* at = chunks_.back().get() + used_;
    used_ += need;
    return at;
  }

  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<std::unique_ptr<char[]>> big_;
  std::size_t used_ = 0;
};

}  // namespace vexilo
