// Comparing the saved analysis with the one of the sources now.
#include "engine/query/analysis_changes.h"

#include <map>
#include <utility>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"
#include "engine/string_map.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// Paths and names are matched as the program matches them: letter case ignored, stored
// names without trailing blanks; either slash separates directories.
std::string PathKey(std::string_view path) {
  std::string key = ToLowerAscii(path);
  for (char& c : key)
    if (c == '\\') c = '/';
  return key;
}

// Each file's key. The saved paths are as the saving run found them, from its own current
// directory: the leading directories that turn most saved paths of project files into
// paths of now (found from files of the same name) are swapped for the ones of now.
class FileKeys {
 public:
  FileKeys(const Analysis& saved, const Analysis& now);
  const std::string& Saved(int32_t f) const { return saved_[f]; }
  const std::string& Now(int32_t f) const { return now_[f]; }
  const std::vector<std::string>& saved() const { return saved_; }
  const std::vector<std::string>& now() const { return now_; }

 private:
  std::vector<std::string> saved_, now_;  // by Files index
};

// Not from the root nor from a drive ("C:/WINDOWS/SYSTEM/CMDIALOG.VBX").
bool IsRelative(std::string_view path) {
  return !path.starts_with('/') && !(path.size() >= 2 && path[1] == ':');
}

// The lengths of a's and b's leading directories once their longest common tail of whole
// path parts is taken off.
std::pair<std::size_t, std::size_t> LeadingParts(std::string_view a, std::string_view b) {
  std::size_t i = a.size(), j = b.size();
  std::size_t lastI = i, lastJ = j;
  while (i > 0 && j > 0 && a[i - 1] == b[j - 1]) {
    --i;
    --j;
    if (a[i] == '/') {
      lastI = i + 1;
      lastJ = j + 1;
    }
  }
  if ((i == 0 || a[i - 1] == '/') && (j == 0 || b[j - 1] == '/')) return {i, j};
  return {lastI, lastJ};
}

FileKeys::FileKeys(const Analysis& saved, const Analysis& now) {
  now_.assign(static_cast<std::size_t>(now.NumFiles) + 1, std::string());
  for (int32_t f = 1; f <= now.NumFiles; ++f) now_[f] = PathKey(now.Files[f].Path);
  std::multimap<std::string, std::string> nowByName;
  for (int32_t f = 1; f <= now.NumFiles; ++f)
    if (!now.Files[f].IsLibrary) nowByName.emplace(PathKey(FileNameOnly(now_[f])), now_[f]);
  std::map<std::pair<std::string, std::string>, int> votes;
  for (int32_t f = 1; f <= saved.NumFiles; ++f) {
    if (saved.Files[f].IsLibrary) continue;
    const std::string path = PathKey(saved.Files[f].Path);
    const auto [first, last] = nowByName.equal_range(PathKey(FileNameOnly(path)));
    for (auto it = first; it != last; ++it) {
      const auto [i, j] = LeadingParts(path, it->second);
      ++votes[{path.substr(0, i), it->second.substr(0, j)}];
    }
  }
  int best = 0;
  std::string from, to;
  for (const auto& [swap, count] : votes) {
    if (count <= best) continue;
    best = count;
    std::tie(from, to) = swap;
  }
  saved_.assign(static_cast<std::size_t>(saved.NumFiles) + 1, std::string());
  for (int32_t f = 1; f <= saved.NumFiles; ++f) {
    const std::string path = PathKey(saved.Files[f].Path);
    // A library is found on the search path, not beside the project.
    const bool swapped =
        !saved.Files[f].IsLibrary && (from.empty() ? IsRelative(path) : path.starts_with(from));
    saved_[f] = swapped ? to + path.substr(from.size()) : path;
  }
}

// A procedure's or identifier's key: its file's and its name.
std::string MemberKey(const std::vector<std::string>& fileKeys, int32_t f, std::string_view name) {
  return fileKeys[f] + '\n' + ToLowerAscii(TrimTrailingSpaces(name));
}

bool IsProjectFile(const Analysis& a, int32_t f) {
  return !a.Files[f].IsLibrary;
}

// Key -> the first entry with that key.
template <typename KeyOf>
StringMap<int32_t> IndexBy(int32_t count, KeyOf keyOf) {
  StringMap<int32_t> index;
  for (int32_t k = 1; k <= count; ++k)
    if (std::string key = keyOf(k); !key.empty()) index.emplace(std::move(key), k);
  return index;
}

int32_t Lookup(const StringMap<int32_t>& index, const std::string& key) {
  const auto found = index.find(key);
  return found == index.end() ? 0 : found->second;
}

void CompareFiles(const Analysis& saved, const Analysis& now, const FileKeys& keys,
                  const FileChangedTest& changed, AnalysisChanges& c) {
  const StringMap<int32_t> savedFiles = IndexBy(saved.NumFiles, [&](int32_t f) {
    return IsProjectFile(saved, f) ? keys.Saved(f) : std::string();
  });
  const StringMap<int32_t> nowFiles = IndexBy(
      now.NumFiles, [&](int32_t f) { return IsProjectFile(now, f) ? keys.Now(f) : std::string(); });
  for (int32_t f = 1; f <= now.NumFiles; ++f) {
    if (!IsProjectFile(now, f)) continue;
    const int32_t s = Lookup(savedFiles, keys.Now(f));
    if (s == 0)
      c.filesAdded.push_back(FileNameOf(now, f));
    else if (changed(s, f))
      c.filesChanged.push_back(FileNameOf(now, f));
  }
  for (int32_t f = 1; f <= saved.NumFiles; ++f)
    if (IsProjectFile(saved, f) && Lookup(nowFiles, keys.Saved(f)) == 0)
      c.filesRemoved.push_back(FileNameOf(saved, f));
}

// The declaring file of each DLL procedure, by Procs index (0 for other procedures): they are
// appended after phase 1 grouped by library in Files order, within one in declaration order.
std::vector<int32_t> DeclaringFiles(const Analysis& a) {
  std::vector<int32_t> order;
  for (int32_t f = 1; IsFileIndex(a, f); ++f) {
    if (!a.Files[f].IsLibrary) continue;
    for (int32_t d = 1; d <= a.NumDeclares; ++d)
      if (a.Declares[d].Proc.FileIdx == f) order.push_back(a.Declares[d].FileIdx);
  }
  std::vector<int32_t> declaring(static_cast<std::size_t>(a.NumProcs) + 1, 0);
  std::size_t next = 0;
  for (int32_t p = 1; IsProcIndex(a, p); ++p)
    if (a.Procs[p].IsDLL && next < order.size()) declaring[p] = order[next++];
  return declaring;
}

// One side's procedures: a DLL procedure is known by its declaring file too, since forms
// may each declare the same one.
struct ProcSide {
  const Analysis& a;
  const std::vector<std::string>& fileKeys;
  std::vector<int32_t> declaring;

  ProcSide(const Analysis& analysis, const std::vector<std::string>& keys)
      : a(analysis), fileKeys(keys), declaring(DeclaringFiles(analysis)) {}

  std::string Key(int32_t p) const {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsDeclarations || !IsFileIndex(a, proc.FileIdx)) return {};
    const int32_t decl = declaring[p];
    const std::string prefix = IsFileIndex(a, decl) ? fileKeys[decl] + '\n' : std::string();
    return prefix + MemberKey(fileKeys, proc.FileIdx, proc.Name);
  }
  // As the problem report names them: "FORM.FRM (USER)" for a DLL procedure.
  ChangedItem Item(int32_t p) const {
    const ProcRecord& proc = a.Procs[p];
    std::string file = FileNameOf(a, proc.FileIdx);
    if (proc.IsDLL && IsFileIndex(a, declaring[p]))
      file = FileNameOf(a, declaring[p]) + " (" + file + ")";
    return {std::move(file), std::string(TrimTrailingSpaces(proc.Name))};
  }
};

void CompareProcs(const Analysis& saved, const Analysis& now, const FileKeys& keys,
                  AnalysisChanges& c) {
  const ProcSide before(saved, keys.saved()), after(now, keys.now());
  auto savedKey = [&](int32_t p) { return before.Key(p); };
  auto nowKey = [&](int32_t p) { return after.Key(p); };
  const StringMap<int32_t> savedProcs = IndexBy(saved.NumProcs, savedKey);
  const StringMap<int32_t> nowProcs = IndexBy(now.NumProcs, nowKey);
  for (int32_t p = 1; p <= now.NumProcs; ++p) {
    const std::string key = nowKey(p);
    if (key.empty() || Lookup(nowProcs, key) != p) continue;
    const ChangedItem item = after.Item(p);
    const int32_t s = Lookup(savedProcs, key);
    if (s == 0) {
      c.procsAdded.push_back(item);
      continue;
    }
    if (saved.Procs[s].IsAlive && !now.Procs[p].IsAlive) c.procsDead.push_back(item);
    if (!saved.Procs[s].IsAlive && now.Procs[p].IsAlive) c.procsAlive.push_back(item);
    const int32_t was = ProcComplexity(saved, s);
    const int32_t is = ProcComplexity(now, p);
    if (is - was >= kComplexityStep) c.complexityUp.push_back({item.file, item.name, was, is});
    if (was - is >= kComplexityStep) c.complexityDown.push_back({item.file, item.name, was, is});
  }
  for (int32_t p = 1; p <= saved.NumProcs; ++p) {
    const std::string key = savedKey(p);
    if (!key.empty() && Lookup(savedProcs, key) == p && Lookup(nowProcs, key) == 0)
      c.procsRemoved.push_back(before.Item(p));
  }
}

std::string IdentKey(const Analysis& a, const std::vector<std::string>& fileKeys, int32_t i) {
  const IdentRecord& ident = a.Idents[i];
  return IsFileIndex(a, ident.FileIdx) ? MemberKey(fileKeys, ident.FileIdx, ident.Name())
                                       : std::string();
}

void CompareIdents(const Analysis& saved, const Analysis& now, const FileKeys& keys,
                   AnalysisChanges& c) {
  const StringMap<int32_t> savedIdents =
      IndexBy(saved.NumIdents, [&](int32_t i) { return IdentKey(saved, keys.saved(), i); });
  for (int32_t i = 1; i <= now.NumIdents; ++i) {
    const int32_t s = Lookup(savedIdents, IdentKey(now, keys.now(), i));
    if (s == 0) continue;
    const IdentRecord& ident = now.Idents[i];
    const bool wasAlive = saved.Idents[s].IsAlive;
    if (wasAlive == ident.IsAlive) continue;
    ChangedItem item{FileNameOf(now, ident.FileIdx), std::string(TrimTrailingSpaces(ident.Name())),
                     ident.IsConst};
    (wasAlive ? c.identsDead : c.identsAlive).push_back(std::move(item));
  }
}

}  // namespace

int32_t ProcComplexity(const Analysis& a, int32_t p) {
  const ProcRecord* proc = ProcAt(a, p);
  if (proc == nullptr || proc->IsDeclarations || proc->IsDLL) return 0;
  return proc->Decisions + 1;
}

AnalysisChanges CompareAnalyses(const Analysis& saved, const Analysis& now,
                                const FileChangedTest& changed) {
  AnalysisChanges changes;
  const FileKeys keys(saved, now);
  CompareFiles(saved, now, keys, changed, changes);
  CompareProcs(saved, now, keys, changes);
  CompareIdents(saved, now, keys, changes);
  return changes;
}

}  // namespace vexilo::query
