// A table keyed by words, for the look-ups made once per word of a source: open addressing
// over a power-of-two array of slots, the words one after the other in one text. A look-up
// hashes the word once (WordHash, by the caller, who may reuse it) and compares it once;
// nothing is allocated per word. Keys are compared byte for byte, so callers fold case first.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexilo {

static_assert(std::endian::native == std::endian::little, "words are read eight bytes a step");

// Eight bytes with their ASCII capitals lower-cased: a capital gets its bit 0x20. Bytes from
// 0x80 on are left alone, and no byte carries into the next.
constexpr uint64_t LowerAsciiEight(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t low7 = bytes & ~kHigh;
  const uint64_t capitals = (low7 + (0x80 - 'A') * kOnes) & ~(low7 + (0x7F - 'Z') * kOnes);
  return bytes | ((capitals & ~bytes & kHigh) >> 2);
}

namespace word_bytes {

// Words are read by these loads: 8 or 4 bytes, or the first, middle and last of 1 to 3, each
// lower-cased when Fold.
template <bool Fold>
inline uint64_t Load8(const char* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, 8);
  return Fold ? LowerAsciiEight(v) : v;
}
template <bool Fold>
inline uint64_t Load4(const char* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return Fold ? LowerAsciiEight(v) : v;
}
template <bool Fold>
inline uint64_t Load1To3(const char* p, std::size_t n) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const uint64_t v =
      u[0] | (static_cast<uint64_t>(u[n / 2]) << 8) | (static_cast<uint64_t>(u[n - 1]) << 16);
  return Fold ? LowerAsciiEight(v) : v;
}

}  // namespace word_bytes

// A hash of the bytes of a word (lower-cased first when Fold), eight at a time; short words,
// the common case, take one step of two overlapping loads.
template <bool Fold = false>
inline uint64_t WordHash(std::string_view word) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const char* p = word.data();
  std::size_t n = word.size();
  uint64_t h = n * kMul;
  auto mix = [&h](uint64_t chunk) {
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  for (; n > 8; p += 8, n -= 8) mix(word_bytes::Load8<Fold>(p));
  uint64_t tail = 0;
  if (n >= 4) {
    tail = word_bytes::Load4<Fold>(p) | (word_bytes::Load4<Fold>(p + n - 4) << 32);
  } else if (n > 0) {
    tail = word_bytes::Load1To3<Fold>(p, n);
  }
  mix(tail);
  return h * kMul ^ (h >> 29);
}

// Whether n bytes at a and b are equal (letter case ignored when Fold); words of up to 16
// bytes by overlapping loads.
template <bool Fold = false>
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  if (n > 16) {
    if (!Fold) return std::memcmp(a, b, n) == 0;
    for (; n > 8; a += 8, b += 8, n -= 8)
      if (word_bytes::Load8<true>(a) != word_bytes::Load8<true>(b)) return false;
  }
  if (n >= 8)
    return ((word_bytes::Load8<Fold>(a) ^ word_bytes::Load8<Fold>(b)) |
            (word_bytes::Load8<Fold>(a + n - 8) ^ word_bytes::Load8<Fold>(b + n - 8))) == 0;
  if (n >= 4)
    return ((word_bytes::Load4<Fold>(a) ^ word_bytes::Load4<Fold>(b)) |
            (word_bytes::Load4<Fold>(a + n - 4) ^ word_bytes::Load4<Fold>(b + n - 4))) == 0;
  return n == 0 || word_bytes::Load1To3<Fold>(a, n) == word_bytes::Load1To3<Fold>(b, n);
}

// A word lower-cased into room of its own, on the stack for the names of a source.
class FoldedWord {
 public:
  explicit FoldedWord(std::string_view word) : size_(word.size()) {
    char* key = small_;
    if (size_ > sizeof small_) {
      large_.resize(size_);
      key = large_.data();
    }
    for (std::size_t i = 0; i < size_; ++i) {
      const char c = word[i];
      key[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    data_ = key;
  }
  FoldedWord(const FoldedWord&) = delete;
  FoldedWord& operator=(const FoldedWord&) = delete;
  std::string_view view() const { return {data_, size_}; }

 private:
  char small_[64];
  std::string large_;
  const char* data_ = nullptr;
  std::size_t size_;
};

template <typename Value>
class WordTable {
 public:
  void Clear() {
    slots_.clear();
    text_.clear();
    size_ = 0;
  }
  std::size_t Size() const { return size_; }
  // Room for count words without growing.
  void Reserve(std::size_t count) {
    std::size_t wanted = 32;
    while (wanted < count * 2 + 2) wanted *= 2;
    if (wanted <= slots_.size()) return;
    if (size_ == 0) {
      slots_.assign(wanted, Slot{});
      return;
    }
    while (slots_.size() < wanted) Grow();
  }

  // The value of word; nullptr when it is not in the table. hash: WordHash(word).
  const Value* Find(std::string_view word, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t at = SlotOf(word, hash);
    return slots_[at].length == 0 ? nullptr : &slots_[at].value;
  }

  // Find and Insert for a table of lower-cased words, given a word in any letter case: its
  // ASCII capitals are lower-cased first.
  const Value* FindFolded(std::string_view word) const {
    FoldedWord folded(word);
    return Find(folded.view(), WordHash(folded.view()));
  }
  std::pair<Value*, bool> InsertFolded(std::string_view word) {
    FoldedWord folded(word);
    return Insert(folded.view(), WordHash(folded.view()));
  }

  // The value of word, added as Value{} when it was not there (then `second` is true). The
  // pointer is valid until the next Insert or Clear.
  std::pair<Value*, bool> Insert(std::string_view word, uint64_t hash) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t at = SlotOf(word, hash);
    Slot& slot = slots_[at];
    if (slot.length != 0) return {&slot.value, false};
    slot.offset = text_.size();
    slot.length = static_cast<uint32_t>(word.size()) + 1;
    slot.hash = static_cast<uint32_t>(hash);
    text_.append(word);
    ++size_;
    return {&slot.value, true};
  }

 private:
  // length is the word's length plus one, 0 for a free slot: a word may be empty. Words are
  // shorter than 4 GB (the scanner's stay under 2 GB).
  struct Slot {
    std::size_t offset = 0;
    uint32_t length = 0;
    uint32_t hash = 0;
    Value value{};
  };

  // The slot holding word, or the free slot where it belongs. At most half the slots are
  // used, so the probe ends.
  std::size_t SlotOf(std::string_view word, uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash);
    const auto length = static_cast<uint32_t>(word.size()) + 1;
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.length == 0) return at;
      if (slot.hash == tag && slot.length == length &&
          SameBytes(text_.data() + slot.offset, word.data(), word.size()))
        return at;
    }
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 32 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
      if (slot.length == 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].length != 0) at = (at + 1) & mask;
      slots_[at] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;
  std::string text_;  // the words, one after the other
  std::size_t size_ = 0;
};

// A word table in parts chosen by the words' hashes, so that several threads can fill it at
// once, each its own parts; a look-up goes to the one part a word can be in.
template <typename Value, int Parts>
class PartedWordTable {
 public:
  static constexpr int kParts = Parts;
  // The part of a word of this WordHash: from its upper half, since a part's slots use the
  // lower.
  static int PartOf(uint64_t hash) { return static_cast<int>((hash >> 32) % Parts); }

  void Clear() {
    for (WordTable<Value>& part : parts_) part.Clear();
  }
  WordTable<Value>& Part(int k) { return parts_[static_cast<std::size_t>(k)]; }
  const Value* FindFolded(std::string_view word) const {
    FoldedWord folded(word);
    const uint64_t hash = WordHash(folded.view());
    return parts_[static_cast<std::size_t>(PartOf(hash))].Find(folded.view(), hash);
  }

 private:
  std::array<WordTable<Value>, Parts> parts_;
};

}  // namespace vexilo
