// Record layouts of the analysis tables. Tables are 1-based; index 0 means "none".
// Fixed-length text fields are stored cut to their length and without trailing blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// A relation list: a fixed array with a count, so adding never allocates.
template <int Capacity>
struct RelationList {
  std::array<int32_t, Capacity + 1> items{};  // entries 1..count used
  int count = 0;

  bool Contains(int32_t value) const {
    for (int i = 1; i <= count; ++i)
      if (items[i] == value) return true;
    return false;
  }
  // Appends unless present or full; returns whether it was added.
  bool AddUnique(int32_t value) {
    if (count >= Capacity || Contains(value)) return false;
    items[++count] = value;
    return true;
  }
};

// A relation list for a table with many records and few relations each: it takes no room
// beyond its header until the first entry is added.
template <int Capacity>
struct SparseRelationList {
  std::vector<int32_t> items;  // entries 1..count used once anything was added
  int count = 0;

  bool Contains(int32_t value) const {
    for (int i = 1; i <= count; ++i)
      if (items[i] == value) return true;
    return false;
  }
  // Appends unless present or full; returns whether it was added.
  bool AddUnique(int32_t value) {
    if (count >= Capacity || Contains(value)) return false;
    if (items.empty()) items.push_back(0);
    items.push_back(value);
    ++count;
    return true;
  }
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
  RelationList<kMaxCalls> Calls;
  int32_t FirstLocal = 0;
  int32_t LastLocal = 0;
  int32_t Decisions = 0;
  bool IsAlive = false;
  bool InTree = false;
};

// Its texts live in the tables' pool: a project can declare millions of variables.
struct IdentRecord {
  PooledText Name;      // text(40)
  PooledText TypeName;  // text(40)
  PooledText Extra;     // text(60)
  SparseRelationList<kMaxRefFiles> RefFiles;
  int32_t FileIdx = 0;
  int32_t SortIndex = 0;
  bool IsConst = false;
  bool IsGlobal = false;
  bool IsAlive = false;
};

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

struct LocalNameRecord {
  std::string Name;  // text(40)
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
