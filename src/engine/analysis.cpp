// Table operations: record creation, relations, look-ups and the reset of a new project.
#include "engine/analysis.h"

#include <algorithm>

#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

constexpr int32_t kInitialProcCap = 100;
constexpr int32_t kInitialIdentCap = 50;
constexpr int32_t kInitialPublicProcCap = 50;

std::string NameKey(std::string_view name) {
  return ToLowerAscii(TrimTrailingSpaces(name));
}

// NameKey into a buffer that keeps its capacity between look-ups.
void NameKeyInto(std::string& key, std::string_view name) {
  key.assign(TrimTrailingSpaces(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
}

}  // namespace

Analysis::Analysis(EngineHost& host, const platform::HostFiles& files)
    : host_(&host), files_(&files) {
  ResetProject();
}

void Analysis::ResetProject() {
  NumFiles = NumProcs = NumDeclares = NumCtrls = NumLocals = NumPublicProcs = NumIdents = 0;
  ProcCap = kInitialProcCap;
  IdentCap = kInitialIdentCap;
  PublicProcCap = kInitialPublicProcCap;
  Files.assign(kMaxFiles + 1, FileRecord{});
  Procs.assign(ProcCap + 1, ProcRecord{});
  Idents.assign(IdentCap + 1, IdentRecord{});
  PublicProcs.assign(PublicProcCap + 1, PublicProcEntry{});
  Declares.assign(1, DeclareRecord{});
  Controls.assign(1, ControlRecord{});
  LocalNames.assign(1, LocalNameRecord{});
  Project = ProjectRecord{};
  TotalBytes = TotalLines = 0;
  AnalysisPhase = 0;
  HasDefaultIcon = true;
  identsByName_.Clear();
  textPool_ = std::make_shared<TextPool>();
  filesByPath_.clear();
  publicProcCache_.clear();
  publicProcsIndexed_ = false;
  libraryPaths_.clear();
  DroppedDeclares = 0;
  files_->ForgetSpellings();
  BumpGeneration();
  host_->ResetCounters();
}

void Analysis::ReleaseLookupTables() {
  Lookups.Unload(KeywordTable);
  KeywordTable = 0;
}

Analysis::Marks Analysis::Mark() const {
  return Marks{NumFiles,  NumProcs,       NumIdents,  NumCtrls,  NumDeclares,
               NumLocals, NumPublicProcs, TotalBytes, TotalLines};
}

void Analysis::RollBack(const Marks& m) {
  for (int32_t f = NumFiles; f > m.files; --f) {
    host_->FileUnlisted(f);
    const auto indexed = filesByPath_.find(NameKey(Files[f].Path));
    if (indexed != filesByPath_.end() && indexed->second == f) filesByPath_.erase(indexed);
    Files[f] = FileRecord{};
  }
  publicProcCache_.clear();
  publicProcsIndexed_ = false;
  BumpGeneration();
  NumFiles = m.files;
  host_->SetCounter(Counter::AllFiles, NumFiles);
  for (int32_t p = m.procs + 1; p <= NumProcs; ++p) Procs[p] = ProcRecord{};
  NumProcs = m.procs;
  for (int32_t i = NumIdents; i > m.idents; --i) {
    identsByName_.RemoveLast(i, Idents[i].Name(), IdentNameOf());
    Idents[i] = IdentRecord{};
  }
  NumIdents = m.idents;
  NumCtrls = m.ctrls;
  Controls.resize(NumCtrls + 1);
  NumDeclares = m.declares;
  Declares.resize(NumDeclares + 1);
  NumLocals = m.locals;
  LocalNames.resize(NumLocals + 1);
  for (int32_t p = m.publicProcs + 1; p <= NumPublicProcs; ++p) PublicProcs[p] = PublicProcEntry{};
  NumPublicProcs = m.publicProcs;
  TotalBytes = m.totalBytes;
  TotalLines = m.totalLines;
}

void Analysis::AddFile(const std::string& path) {
  if (NumFiles < kMaxFiles) {
    ++NumFiles;
    Files[NumFiles] = FileRecord{};
    Files[NumFiles].Path = path;
    filesByPath_.emplace(NameKey(path), NumFiles);
    host_->FileListed(NumFiles);
  }
  host_->SetCounter(Counter::AllFiles, NumFiles);
}

void Analysis::AddIdent(int32_t fileIdx, std::string_view keyword, std::string_view name,
                        std::string_view extra, std::string_view typeName) {
  // A second module-level declaration of a name in one file is a duplicate definition,
  // which Visual Basic refuses: the first one stands, and a line declaring one name
  // millions of times takes no more room than one.
  const std::string stored = FixedText(name, kNameLength);
  if (DeclaredInFile(stored, fileIdx)) return;
  if (NumIdents >= IdentCap) {
    IdentCap += kTableGrowth;
    Idents.resize(IdentCap + 1);
  }
  ++NumIdents;
  IdentRecord& ident = Idents[NumIdents];
  ident = IdentRecord{};
  ident.texts = textPool_->AddIdentTexts(stored, FixedText(typeName, kNameLength),
                                         FixedText(extra, kExtraLength));
  ident.FileIdx = fileIdx;
  const std::string kw = ToLowerAscii(TrimRight(keyword));
  ident.IsGlobal = kw == "global" || kw == "global const";
  ident.IsConst = kw == "global const" || kw == "const";
  if (fileIdx > 0 && fileIdx <= NumFiles) {
    FileRecord& file = Files[fileIdx];
    if (file.IdentCount == 0) file.FirstIdent = NumIdents;
    ++file.IdentCount;
  }
  ReindexIdentName(NumIdents);
}

void Analysis::ReindexIdentName(int32_t identIdx) {
  identsByName_.Add(identIdx, Idents[identIdx].Name(), IdentNameOf());
}

void Analysis::AddControl(int32_t fileIdx, std::string_view className, std::string_view name) {
  ++NumCtrls;
  Controls.emplace_back();
  ControlRecord& control = Controls[NumCtrls];
  control.ClassName = std::string(className);
  control.Name = std::string(name);
  control.FullName = FixedText(name, kFullNameLength);
  if (fileIdx > 0 && fileIdx <= NumFiles) {
    FileRecord& file = Files[fileIdx];
    if (file.FirstCtrl == 0) file.FirstCtrl = NumCtrls;
    file.LastCtrl = NumCtrls;
  }
}

void Analysis::AddDeclare(std::string_view aliasName, std::string_view declText,
                          const ProcRecord& proc) {
  ++NumDeclares;
  Declares.emplace_back();
  DeclareRecord& decl = Declares[NumDeclares];
  decl.Proc = proc;
  decl.DeclText = std::string(declText);
  decl.AliasName =
      FixedText(aliasName.empty() ? std::string_view(proc.Name) : aliasName, kNameLength);
}

void Analysis::AddLocal(std::string_view name, int32_t procIdx) {
  ++NumLocals;
  LocalNames.push_back(LocalNameRecord{FixedText(name, kNameLength)});
  if (procIdx > 0 && procIdx <= NumProcs) {
    ProcRecord& proc = Procs[procIdx];
    if (proc.FirstLocal == 0) proc.FirstLocal = NumLocals;
    proc.LastLocal = NumLocals;
  }
}

void Analysis::AddPublicProc(const ProcRecord& proc) {
  if (NumPublicProcs >= PublicProcCap) {
    PublicProcCap += kTableGrowth;
    PublicProcs.resize(PublicProcCap + 1);
  }
  ++NumPublicProcs;
  publicProcCache_.clear();
  publicProcsIndexed_ = false;
  PublicProcs[NumPublicProcs].Name = std::string(TrimTrailingSpaces(proc.Name));
  PublicProcs[NumPublicProcs].ProcIdx = NumProcs;
}

int32_t Analysis::LibraryFile(const std::string& path) {
  for (int32_t i = NumFiles; i >= 1; --i)
    if (Files[i].Path == path) return i;
  if (NumFiles >= kMaxFiles) {
    ++DroppedDeclares;
    return 0;
  }
  AddFile(path);
  Files[NumFiles].IsLibrary = true;
  return NumFiles;
}

const std::string* Analysis::CachedLibraryPath(std::string_view lib) const {
  const auto found = libraryPaths_.find(lib);
  return found == libraryPaths_.end() ? nullptr : &found->second;
}

void Analysis::CacheLibraryPath(std::string_view lib, std::string path) {
  libraryPaths_.insert_or_assign(std::string(lib), std::move(path));
}

ProcRecord& Analysis::AddProc() {
  if (NumProcs + 1 > ProcCap) SetProcCap(NumProcs + 1 + kTableGrowth);
  ++NumProcs;
  BumpGeneration();
  Procs[NumProcs] = ProcRecord{};
  return Procs[NumProcs];
}

void Analysis::GrowProcsIfNearFull() {
  if (NumProcs >= ProcCap - 2) SetProcCap(ProcCap + kTableGrowth);
}

void Analysis::SetProcCap(int32_t cap) {
  ProcCap = std::max(cap, NumProcs);
  Procs.resize(ProcCap + 1);
}

void Analysis::AddCall(int32_t caller, int32_t callee) {
  if (caller == callee || caller <= 0 || caller > NumProcs) return;
  if (Procs[caller].Calls.AddUnique(callee)) BumpGeneration();
}

void Analysis::AddFileUse(int32_t user, int32_t used) {
  if (user == used || user <= 0 || used <= 0 || user > NumFiles || used > NumFiles) return;
  Files[user].Needs.AddUnique(used);
  Files[used].NeededBy.AddUnique(user);
}

void Analysis::AddIdentRef(int32_t identIdx, int32_t fileIdx) {
  if (identIdx <= 0 || identIdx > NumIdents) return;
  Idents[identIdx].RefFiles.AddUnique(fileIdx);
}

int32_t Analysis::FindFile(std::string_view path) const {
  NameKeyInto(key_, path);
  const auto found = filesByPath_.find(key_);
  return found == filesByPath_.end() ? 0 : found->second;
}

int32_t Analysis::FindProc(int32_t fileIdx, std::string_view name) const {
  if (fileIdx <= 0 || fileIdx > NumFiles) return 0;
  // Stored names carry no trailing blanks.
  const std::string_view wanted = TrimTrailingSpaces(name);
  for (const int32_t k : query::ProcsOfFile(*this, fileIdx))
    if (EqualsIgnoreCase(Procs[k].Name, wanted)) return k;
  return 0;
}

int32_t Analysis::FindIdent(std::string_view name, int32_t fileIdx) const {
  const auto nameOf = IdentNameOf();
  for (int32_t k = identsByName_.First(TrimTrailingSpaces(name), nameOf); k != 0;
       k = identsByName_.Next(k, nameOf))
    if (Idents[k].FileIdx == fileIdx || Idents[k].IsGlobal) return k;
  return 0;
}

bool Analysis::DeclaredInFile(std::string_view name, int32_t fileIdx) const {
  const auto nameOf = IdentNameOf();
  for (int32_t k = identsByName_.First(name, nameOf); k != 0; k = identsByName_.Next(k, nameOf))
    if (Idents[k].FileIdx == fileIdx) return true;
  return false;
}

int32_t Analysis::FindLocal(std::string_view name, int32_t procIdx) const {
  if (procIdx <= 0 || procIdx > NumProcs) return 0;
  const ProcRecord& proc = Procs[procIdx];
  if (proc.FirstLocal == 0) return 0;
  const std::string_view wanted = TrimTrailingSpaces(name);
  for (int32_t k = proc.FirstLocal; k <= proc.LastLocal && k <= NumLocals; ++k)
    if (EqualsIgnoreCase(LocalNames[k].Name, wanted)) return k;
  return 0;
}

// Phase 2 asks for the same unresolved words again and again; each answer is kept until the
// table changes.
int32_t Analysis::FindPublicProc(std::string_view name) const {
  NameKeyInto(key_, name);
  if (const auto cached = publicProcCache_.find(key_); cached != publicProcCache_.end())
    return cached->second;
  const int32_t found = SearchPublicProcs(name);
  publicProcCache_.emplace(key_, found);
  return found;
}

int32_t Analysis::LookupPublicProc(std::string_view name) const {
  if (!publicProcsIndexed_) return SearchPublicProcs(name);
  // Folded on the stack: key_ is shared.
  name = TrimTrailingSpaces(name);
  char folded[64];
  if (name.size() > sizeof folded) return SearchPublicProcs(name);
  for (std::size_t i = 0; i < name.size(); ++i)
    folded[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
  const std::string_view key(folded, name.size());
  const int32_t* found = publicProcIndex_.Find(key, WordHash(key));
  return found == nullptr ? 0 : *found;
}

// Binary search over the sorted names. The first step is the largest power of two not above
// the entry count, so that the last entry is reachable for every table size.
int32_t Analysis::SearchPublicProcs(std::string_view name) const {
  const int32_t n = NumPublicProcs;
  if (n == 0) return 0;
  int32_t s = 1;
  while (s * 2 <= n) s *= 2;
  int32_t k = s;
  const std::string_view wanted = TrimTrailingSpaces(name);
  while (true) {
    const int order = CompareIgnoreCase(PublicProcs[k].Name, wanted);
    if (order == 0) return PublicProcs[k].ProcIdx;
    if (order > 0) {
      s /= 2;
      k -= s;
    } else {
      do s /= 2;
      while (k + s > n);
      k += s;
    }
    if (s == 0) return 0;
  }
}

int32_t Analysis::NextProcLine(int32_t procIdx) const {
  if (procIdx <= 0 || procIdx >= NumProcs) return 0;
  if (Procs[procIdx + 1].FileIdx != Procs[procIdx].FileIdx) return 0;
  return Procs[procIdx + 1].DeclLine;
}

void Analysis::SortPublicProcs(int32_t lo, int32_t hi) {
  lo = std::max(lo, 1);
  hi = std::min(hi, NumPublicProcs);
  if (lo >= hi) return;
  host_->Yield();
  publicProcCache_.clear();
  publicProcsIndexed_ = false;
  // Stable, so that equal names keep their order of registration; the lower-cased keys are
  // made once and the sort moves indexes, not names.
  std::vector<std::string> keys;
  std::vector<int32_t> order;
  keys.reserve(hi - lo + 1);
  order.reserve(hi - lo + 1);
  for (int32_t i = lo; i <= hi; ++i) {
    keys.push_back(NameKey(PublicProcs[i].Name));
    order.push_back(i - lo);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  std::vector<PublicProcEntry> sorted;
  sorted.reserve(order.size());
  for (int32_t k : order) sorted.push_back(std::move(PublicProcs[lo + k]));
  std::move(sorted.begin(), sorted.end(), PublicProcs.begin() + lo);
  IndexPublicProcs();
  host_->Yield();
}

// Each name's answer is the binary search's, so that a name held twice gives the same
// procedure either way.
void Analysis::IndexPublicProcs() {
  publicProcIndex_.Clear();
  for (int32_t k = 1; k <= NumPublicProcs; ++k) {
    NameKeyInto(key_, PublicProcs[k].Name);
    const auto [found, added] = publicProcIndex_.Insert(key_, WordHash(key_));
    if (added) *found = SearchPublicProcs(key_);
  }
  publicProcsIndexed_ = true;
}

}  // namespace vexilo
