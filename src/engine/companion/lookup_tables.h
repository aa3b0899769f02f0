// The companion library's string look-up tables: a word list loaded from a file or built in
// memory, searched by hashing. Handles are small positive numbers; 0 means "not loaded".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexilo {

class LookupTables {
 public:
  LookupTables();
  ~LookupTables();

  // Loads one word a line (CR LF, LF or CR line ends); 0 when the file cannot be read.
  int32_t Load(const std::string& hostPath);
  // Builds a table from the given lines, line k being entry k (0-based).
  int32_t Build(const std::vector<std::string>& lines);
  // The same from `count` lines that `line(k)` gives one at a time (each view is copied
  // before the next is asked for).
  int32_t Build(int32_t count, const std::function<std::string_view(int32_t)>& line);
  // 0-based line number of the first entry equal to word; -1 when absent.
  int32_t Find(int32_t handle, std::string_view word) const;
  // The next line number after previous (-1 = from the start) whose entry equals word; -1
  // when none.
  int32_t FindNext(int32_t handle, std::string_view word, int32_t previous) const;
  void Unload(int32_t handle);

 private:
  struct Table;
  const Table* Get(int32_t handle) const;

  std::vector<std::unique_ptr<Table>> tables_;  // handle k is tables_[k - 1]
};

}  // namespace vexilo
