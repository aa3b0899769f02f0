// Counting the uses of each local name in its procedure's body: the lines phase 2 reads, the
// words its identifier scanner finds, less the names a Dim, Static, ReDim or Const line
// declares (a ReDim of a local declares it again; it does not use it).
#include "engine/query/unused_locals.h"

#include <algorithm>
#include <string_view>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/source_reader.h"
#include "engine/phase1/statement_tokens.h"
#include "engine/query/caches.h"
#include "engine/query/event_procs.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// The word the identifier scanner finds in a stored local name, lower-cased: a name stored
// with what its declaration line had after it ("x:") is still used as "x".
std::string KeyOf(std::string_view stored) {
  return ToLowerAscii(NextIdentView(&stored));
}

// How phase 1 reads a parameter list: the first word of each item, after a ByVal.
int CountParams(std::string_view header) {
  while (true) {
    const std::string_view token = NextToken(&header);
    if (token.empty()) return 0;
    if (token == "(") break;
  }
  int count = 0;
  while (true) {
    std::string_view token = NextToken(&header);
    if (token.empty() || token == ")") return count;
    if (EqualsIgnoreCase(token, "byval")) token = NextToken(&header);
    if (token.empty()) return count;
    ++count;
    while (true) {
      token = NextToken(&header);
      if (token.empty()) return count;
      if (token == ",") break;
    }
  }
}

// The names a local declaration line declares, as phase 1 reads its list; none for other
// lines.
std::vector<std::string_view> DeclaredNames(std::string_view line) {
  std::vector<std::string_view> names;
  std::string_view statement = TrimLeft(line);
  if (!StartsWithIgnoreCase("redim ", statement) && !StartsWithIgnoreCase("static ", statement) &&
      !StartsWithIgnoreCase("dim ", statement) && !StartsWithIgnoreCase("const ", statement))
    return names;
  NextToken(&statement);
  while (true) {
    const std::string_view name = NextToken(&statement);
    if (name.empty()) return names;
    names.push_back(name);
    while (true) {
      const std::string_view token = NextToken(&statement);
      if (token.empty()) return names;
      if (token == ",") break;
    }
  }
}

// One procedure while its body is read: its names (the first entry of each) and their uses.
class BodyCount {
 public:
  BodyCount(const Analysis& a, int32_t procIdx) : a_(a), proc_(procIdx) {
    const ProcRecord& proc = a.Procs[procIdx];
    if (proc.FirstLocal == 0) return;
    const int32_t stored = static_cast<int32_t>(a.LocalNames.size()) - 1;
    for (int32_t k = proc.FirstLocal; k <= proc.LastLocal && k <= std::min(a.NumLocals, stored);
         ++k) {
      std::string key = KeyOf(a.LocalNames[k].Name);
      if (key.empty() || Find(key) >= 0) continue;
      entries_.push_back({std::move(key), k, 0});
    }
  }

  void Header(std::string_view line) {
    params_ = CountParams(line);
    headerSeen_ = true;
  }

  void Body(std::string_view line) {
    if (entries_.empty()) return;
    std::string_view rest = line;
    while (true) {
      const std::string_view word = NextIdentView(&rest);
      if (word.empty()) break;
      const int at = Find(ToLowerAscii(word));
      if (at >= 0) ++entries_[at].uses;
    }
    for (std::string_view name : DeclaredNames(line)) {
      const int at = Find(KeyOf(name));
      if (at >= 0) --entries_[at].uses;
    }
  }

  UnusedLocals Result() const {
    UnusedLocals result;
    const ProcRecord& proc = a_.Procs[proc_];
    const bool event = IsEventProc(a_, proc_);
    for (const Entry& entry : entries_) {
      if (entry.uses > 0) continue;
      const bool parameter = headerSeen_ && entry.local < proc.FirstLocal + params_;
      if (parameter && event) continue;
      std::string_view name = a_.LocalNames[entry.local].Name;
      result.names.push_back({std::string(NextIdentView(&name)), parameter});
    }
    return result;
  }

 private:
  struct Entry {
    std::string key;
    int32_t local;
    int uses;
  };
  int Find(const std::string& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key == key) return static_cast<int>(i);
    return -1;
  }

  const Analysis& a_;
  int32_t proc_;
  std::vector<Entry> entries_;
  int params_ = 0;
  bool headerSeen_ = false;
};

// Reads the file's lines as phase 2 reads them and fills the answers of its body procedures.
void CountFile(const Analysis& a, int32_t fileIdx, Caches& caches) {
  caches.unusedFileDone[fileIdx] = 1;
  const ProcRange body = BodyProcsOfFile(a, fileIdx);
  const FileRecord& file = a.Files[fileIdx];
  if (body.empty() || !file.IsBasic || file.IsBinary) return;
  SourceReader reader;
  std::string error;
  if (!reader.Open(a.files(), file.Path, &error)) {
    for (const int32_t p : body) caches.unusedLocals[p] = UnusedLocals{false, error, 0, {}};
    return;
  }
  int32_t descriptionLines = 0;
  if (HasFormText(file)) {
    SkipFormText(reader);
    const int64_t afterDescription = reader.Position();
    reader.Seek(1);
    for (; reader.Position() < afterDescription && !reader.AtEnd(); ++descriptionLines)
      reader.ReadLine();
  }
  std::vector<BodyCount> counts;
  counts.reserve(static_cast<std::size_t>(body.size()));
  for (const int32_t p : body) counts.emplace_back(a, p);
  const int32_t first = body.first();
  const int32_t last = first + body.size() - 1;
  int32_t cur = first;
  int64_t lineNo = 0;
  // Lines before the first procedure's header are the declarations section's.
  while (!reader.AtEnd() && lineNo != a.Procs[first].DeclLine) {
    const std::string_view line = reader.ReadLine();
    if (++lineNo == a.Procs[first].DeclLine) counts[0].Header(line);
  }
  int32_t nextStart = a.NextProcLine(cur);
  while (!reader.AtEnd()) {
    const std::string_view line = TrimRight(reader.ReadLine());
    ++lineNo;
    if (line.empty() || line[0] == '\'') continue;
    if (lineNo == nextStart && cur < last) {
      ++cur;
      nextStart = a.NextProcLine(cur);
      counts[cur - first].Header(line);
    } else {
      counts[cur - first].Body(line);
    }
  }
  for (const int32_t p : body) {
    UnusedLocals& result = caches.unusedLocals[p];
    result = counts[p - first].Result();
    result.fileLine = a.Procs[p].DeclLine + descriptionLines;
  }
}

}  // namespace

const UnusedLocals& UnusedLocalsOf(const Analysis& a, int32_t procIdx) {
  static const UnusedLocals kNone;
  const ProcRecord* proc = ProcAt(a, procIdx);
  if (proc == nullptr || !IsFileIndex(a, proc->FileIdx)) return kNone;
  Caches& caches = CachesOf(a);
  if (caches.unusedLocals.empty()) {
    caches.unusedLocals.assign(static_cast<std::size_t>(a.NumProcs) + 1, UnusedLocals{});
    caches.unusedFileDone.assign(static_cast<std::size_t>(a.NumFiles) + 1, 0);
  }
  if (procIdx >= static_cast<int32_t>(caches.unusedLocals.size()) ||
      proc->FileIdx >= static_cast<int32_t>(caches.unusedFileDone.size()))
    return kNone;
  if (!caches.unusedFileDone[proc->FileIdx]) CountFile(a, proc->FileIdx, caches);
  return caches.unusedLocals[procIdx];
}

std::string UnusedNamesText(const UnusedLocals& unused) {
  if (!unused.read) return "unknown, the source could not be read (" + unused.error + ")";
  if (unused.names.empty()) return "None";
  std::string text;
  for (const UnusedName& name : unused.names) {
    if (!text.empty()) text += ", ";
    text += name.name;
  }
  return text;
}

std::string UnusedLine(const UnusedLocals& unused) {
  return std::string(kUnusedLabel) + " " + UnusedNamesText(unused);
}

}  // namespace vexilo::query
