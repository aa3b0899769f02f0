// Record layouts of the analysis tables. Tables are 1-based; index 0 means "none".
// Fixed-length text fields are stored cut to their length and without trailing blanks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/text_pool.h"

namespace vexilo {

inline constexpr int kMaxFiles = 250;
inline constexpr int kMaxCalls = 50;
inline constexpr int kMaxNeeds = 50;
inline constexpr int kMaxNeededBy = 200;
inline constexpr int kMaxRefFiles = 50;
inline constexpr int kTableGrowth = 50;

inline constexpr std::size_t kNameLength = 40;      // procedure, identifier, local names
inline constexpr std::size_t kFullNameLength = 48;  // control full names
inline constexpr std::size_t kExtraLength = 60;     // identifier value or bounds text

// The entries of a relation list in a fixed array: adding never allocates.
template <int Capacity>
using FixedRelationItems = std::array<int32_t, Capacity + 1>;

template <std::size_t N>
void PutRelationItem(std::array<int32_t, N>& items, int at, int32_t value) {
  items[at] = value;
}

// The relations of one record: the entries 1..count of items, each at most once, at most
// Capacity of them; adding beyond that is dropped.
template <int Capacity, typename Items>
struct RelationListOf {
  Items items{};  // entries 1..count used
  int Count() const { return count; }
  int32_t Item(int k) const { return items[k]; }
  int count = 0;

  bool Contains(int32_t value) const {
    for (int i = 1; i <= count; ++i)
      if (items[i] == value) return true;
    return false;
  }
  // Appends unless present or full; returns whether it was added.
  bool AddUnique(int32_t value) {
    if (count >= Capacity || Contains(value)) return false;
    PutRelationItem(items, ++count, value);
    return true;
  }
};

// A relation list in a fixed array, for the tables of files and procedures.
template <int Capacity>
using RelationList = RelationListOf<Capacity, FixedRelationItems<Capacity>>;
// A relation list for a table with many records and few relations each: one pointer wide,
// and no block at all while empty. The block holds the room, the count, then the entries.
template <int Capacity>
class SparseRelationList {
 public:
  SparseRelationList() = default;
  SparseRelationList(const SparseRelationList& other) { *this = other; }
  SparseRelationList(SparseRelationList&&) noexcept = default;
  SparseRelationList& operator=(const SparseRelationList& other) {
    if (this == &other) return *this;
    data_.reset();
    if (other.data_) {
      const std::size_t n = static_cast<std::size_t>(other.data_[0]) + 2;
      data_ = std::make_unique<int32_t[]>(n);
      std::copy(other.data_.get(), other.data_.get() + n, data_.get());
    }
    return *this;
  }
  SparseRelationList& operator=(SparseRelationList&&) noexcept = default;

  int Count() const { return data_ ? data_[1] : 0; }
  // Entry k, from 1 to Count().
  int32_t Item(int k) const { return data_[k + 1]; }
  // The entries as an array indexed from 1 to Count(); null while empty.
  const int32_t* Entries() const { return data_ ? data_.get() + 1 : nullptr; }
  bool Contains(int32_t value) const {
    for (int k = 1; k <= Count(); ++k)
      if (Item(k) == value) return true;
    return false;
  }
  // Appends unless present or full; returns whether it was added.
  bool AddUnique(int32_t value) {
    const int count = Count();
    if (count >= Capacity || Contains(value)) return false;
    const int room = data_ ? data_[0] : 0;
    if (count == room) {
      const int grown = std::min(Capacity, room == 0 ? 2 : room * 2);
      auto bigger = std::make_unique<int32_t[]>(static_cast<std::size_t>(grown) + 2);
      if (data_) std::copy(data_.get() + 2, data_.get() + 2 + count, bigger.get() + 2);
      bigger[0] = grown;
      bigger[1] = count;
      data_ = std::move(bigger);
    }
    data_[count + 2] = value;
    data_[1] = count + 1;
    return true;
  }

 private:
  std::unique_ptr<int32_t[]> data_;
};

struct FileRecord {
  std::string Path;
  int32_t FirstProc = 0;
  RelationList<kMaxNeededBy> NeededBy;
  RelationList<kMaxNeeds> Needs;
  bool IsBasic = false;
  bool IsLibrary = false;
  bool IsForm = false;
  int32_t FirstCtrl = 0;
  int32_t LastCtrl = 0;
  bool HasOptionExplicit = false;
  bool IsMinimizable = false;
  bool IsMDIChild = false;
  bool IsMDIForm = false;
  bool InTree = false;
  std::string FormName;
  bool IsBinary = false;
  float Version = 0;
  int32_t FirstIdent = 0;
  int32_t IdentCount = 0;
  bool Unchanged = false;
  int32_t CodeLines = 0;
};

struct ProcRecord {
  std::string Name;  // text(40)
  int32_t DeclLine = 0;
  int64_t CommentPos = 0;
  int32_t CommentLines = 0;
  int32_t CodeLines = 0;
  int32_t FileIdx = 0;
  bool IsPublic = false;
  bool IsFunction = false;
  bool IsDeclarations = false;
  bool IsDLL = false;
  SparseRelationList<kMaxCalls> Calls;
  int32_t FirstLocal = 0;
  int32_t LastLocal = 0;
  int32_t Decisions = 0;
  bool IsAlive = false;
  bool InTree = false;
};

// Its texts live in the tables' pool: a project can declare millions of variables.
// Millions of these may be held: the three texts share one block of the pool, and the
// record is three words.
struct IdentRecord {
  PooledText Name() const { return texts.Name(); }      // text(40)
  PooledText TypeName() const { return texts.Type(); }  // text(40)
  PooledText Extra() const { return texts.Extra(); }    // text(60)

  PooledIdentTexts texts;
  SparseRelationList<kMaxRefFiles> RefFiles;
  int32_t FileIdx = 0;
  bool IsConst = false;
  bool IsGlobal = false;
  bool IsAlive = false;
};

static_assert(sizeof(IdentRecord) <= 3 * sizeof(void*), "identifier records stay three words");

struct ControlRecord {
  std::string Name;
  std::string FullName;  // text(48)
  std::string ClassName;
  int32_t Index = 0;
  bool IsArray = false;
  int32_t Level = 0;
  std::string FrxFile;
  int64_t FrxOffset = 0;
  std::string FrxProperty;
};

struct DeclareRecord {
  std::string AliasName;  // text(40)
  ProcRecord Proc;
  int32_t FileIdx = 0;
  std::string DeclText;
};

// Its name lives in the tables' pool: a project can hold hundreds of thousands of locals, and
// a record of one pointer is added, moved and rolled back as plain bytes.
struct LocalNameRecord {
  PooledText Name;  // text(40)
};

struct PublicProcEntry {
  std::string Name;
  int32_t ProcIdx = 0;
};

struct ProjectRecord {
  std::string Title;
  bool HasTitle = false;
  std::string IconForm;
};

}  // namespace vexilo
