// Table operations: record creation, relations, look-ups and the reset of a new project.
#include "engine/analysis.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <thread>

#include "engine/ordered_jobs.h"
#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "engine/saved_analysis.h"
#include "engine/stable_order.h"
#include "engine/text_utils.h"
#include "engine/thread_team.h"

namespace vexilo {
namespace {

// Sorting the public procedures on more threads than this gains nothing: the merges, made in
// turn, cost as much as the parts.
constexpr int kMaxSortParts = 8;

// Tables count from 1: a capacity of 100 means 101 slots, slot 0 stays unused, and index 0 can
// mean "none" throughout.
constexpr int32_t kInitialProcCap = 100;
constexpr int32_t kInitialIdentCap = 50;
constexpr int32_t kInitialPublicProcCap = 50;

// The key form that filesByPath_ and the sort of public names use, so names differing only in
// ASCII case or trailing blanks are equal.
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

// Both objects are kept by address and must outlive the analysis; ResetProject already calls them,
// so the pointers have to be set first.
Analysis::Analysis(EngineHost& host, const platform::HostFiles& files)
    : host_(&host), files_(&files) {
  ResetProject();
}

void Analysis::ResetProject() {
  NumFiles = NumProcs = NumDeclares = NumCtrls = NumLocals = NumPublicProcs = NumIdents = 0;
  ProcCap = kInitialProcCap;
  IdentCap = kInitialIdentCap;
  PublicProcCap = kInitialPublicProcCap;
  // Allocated at full size at once, which is why AddFile never has to grow it.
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
  // Identifier and local texts live in the pool, so it is replaced together with the tables that
  // refer to it.
  textPool_ = std::make_shared<TextPool>();
  filesByPath_.clear();
  DropPublicProcIndex();
  libraryPaths_.clear();
  DroppedDeclares = 0;
  files_->ForgetSpellings();
  BumpGeneration();
  host_->ResetCounters();
}

// Drops the records but keeps the file list and the room of the big tables. Procs, Idents and
// PublicProcs keep stale contents above their zeroed counts; the adding methods overwrite a slot
// before it counts as used. File records, with their FirstProc and FirstIdent, are not touched
// here.
void Analysis::ClearRecords() {
  NumProcs = NumDeclares = NumCtrls = NumLocals = NumPublicProcs = NumIdents = 0;
  Declares.resize(1);
  Controls.resize(1);
  LocalNames.resize(1);
  identsByName_.Clear();
  textPool_ = std::make_shared<TextPool>();
  DropPublicProcIndex();
  TotalBytes = TotalLines = 0;
  DroppedDeclares = 0;
  BumpGeneration();
}

// Gives memory back rather than emptying tables: swapping with a fresh vector frees the old
// buffer, which a plain resize would keep. The counts are not reset here, so they must already be
// zero, as after ClearRecords.
void Analysis::ReleaseRecordRoom() {
  if (ProcCap > kInitialProcCap) {
    ProcCap = kInitialProcCap;
    std::vector<ProcRecord>(ProcCap + 1).swap(Procs);
  }
  if (IdentCap > kInitialIdentCap) {
    IdentCap = kInitialIdentCap;
    Idents = ChunkedTable<IdentRecord>{};
    Idents.resize(IdentCap + 1);
  }
  identsByName_ = TextChains<true>{};
  std::vector<LocalNameRecord>(1).swap(LocalNames);
  std::vector<ControlRecord>(1).swap(Controls);
  std::vector<DeclareRecord>(1).swap(Declares);
  PublicProcCap = kInitialPublicProcCap;
  std::vector<PublicProcEntry>(PublicProcCap + 1).swap(PublicProcs);
}

// Reserves capacity only; counts and the Cap fields stay as they are. For 10,485,760 bytes of
// source this asks for 10,240 procedures plus kTableGrowth, 40,960 locals and 6,826 public
// procedures.
void Analysis::ReserveRecordRoom(int64_t sourceBytes) {
  // A little above the densest projects measured: one procedure in about 1.3 kB of source,
  // one local in about 290 bytes, one public procedure in about 2 kB. Room that is never used is
  // never touched either.
  constexpr int64_t kBytesPerProc = 1024, kBytesPerLocal = 256, kBytesPerPublicProc = 1536;
  // A negative estimate counts as 0, which would otherwise turn into a huge unsigned size.
  const auto room = [](std::size_t now, int64_t wanted) {
    return std::max(now, static_cast<std::size_t>(std::max<int64_t>(wanted, 0)));
  };
  Procs.reserve(room(Procs.capacity(), sourceBytes / kBytesPerProc + kTableGrowth));
  LocalNames.reserve(room(LocalNames.capacity(), sourceBytes / kBytesPerLocal));
  PublicProcs.reserve(room(PublicProcs.capacity(), sourceBytes / kBytesPerPublicProc));
}

// Destroys a big analysis on a background thread so that the caller need not wait for it. At most
// one release runs at a time; passing null just waits for the previous one.
void Analysis::ReleaseLater(std::unique_ptr<SavedAnalysis> saved) {
  // Assigning to a std::thread that is still joinable would terminate the program, so the earlier
  // release has to be over first.
  release_.Wait();
  if (!saved) return;
  try {
    release_.thread = std::thread([released = std::move(saved)]() mutable { released.reset(); });
  } catch (const std::system_error&) {
    // No thread to be had: the lambda that held it is gone, and with it the analysis.
  }
}

void Analysis::ReleaseLookupTables() {
  Lookups.Unload(KeywordTable);
  KeywordTable = 0;
}

// The values are given by position, so their order must match the fields of Marks. RollBack takes
// the result to cut the tables back to this point.
Analysis::Marks Analysis::Mark() const {
  return Marks{NumFiles,  NumProcs,       NumIdents,  NumCtrls,  NumDeclares,
               NumLocals, NumPublicProcs, TotalBytes, TotalLines};
}

// Undoes additions by cutting each table back to its marked count, which works because records are
// only appended. Changes made meanwhile to records older than the mark, such as a file's
// IdentCount, are not reversed.
void Analysis::RollBack(const Marks& m) {
  for (int32_t f = NumFiles; f > m.files; --f) {
    host_->FileUnlisted(f);
    const auto indexed = filesByPath_.find(NameKey(Files[f].Path));
    // AddFile leaves an existing entry alone when a path comes twice. If files 3 and 7 share a
    // path, the entry says 3 and must survive the removal of 7.
    if (indexed != filesByPath_.end() && indexed->second == f) filesByPath_.erase(indexed);
    Files[f] = FileRecord{};
  }
  DropPublicProcIndex();
  BumpGeneration();
  NumFiles = m.files;
  host_->SetCounter(Counter::AllFiles, NumFiles);
  for (int32_t p = m.procs + 1; p <= NumProcs; ++p) Procs[p] = ProcRecord{};
  NumProcs = m.procs;
  // Runs from the newest down because RemoveLast takes off the last one added, and each record is
  // cleared only after its name has been used to find its chain.
  for (int32_t i = NumIdents; i > m.idents; --i) {
    identsByName_.RemoveLast(i, Idents[i].Name(), IdentNameOf());
    Idents[i] = IdentRecord{};
  }
  NumIdents = m.idents;
  NumCtrls = m.ctrls;
  // Controls, declares and locals have no spare slots: their size is exactly the count plus slot
  // 0, since new ones are appended at the end. The procedure and public tables keep their room and
  // are blanked instead.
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

// With kMaxFiles files listed, the path is dropped without a word; a caller that relies on
// NumFiles being the new file must check for room first, as LibraryFile does.
void Analysis::AddFile(const std::string& path) {
  if (NumFiles < kMaxFiles) {
    ++NumFiles;
    Files[NumFiles] = FileRecord{};
    Files[NumFiles].Path = path;
    // emplace keeps an entry that is already there, so FindFile answers with the first file listed
    // under a path.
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
  // Compares the stored form of the name, the one the index is built from.
  if (DeclaredInFile(stored, fileIdx)) return;
  AddNamedIdent(fileIdx, keyword, stored, extra, typeName);
}

// Skips the look-up for duplicates that AddIdent makes, so the caller must know that the name is
// new in this file.
void Analysis::AddFirstIdent(int32_t fileIdx, std::string_view keyword, std::string_view name,
                             std::string_view extra, std::string_view typeName) {
  AddNamedIdent(fileIdx, keyword, FixedText(name, kNameLength), extra, typeName);
}

void Analysis::AddNamedIdent(int32_t fileIdx, std::string_view keyword, std::string_view stored,
                             std::string_view extra, std::string_view typeName) {
  IdentRecord& ident = NewIdent(fileIdx);
  ident.texts = textPool_->AddIdentTexts(stored, FixedText(typeName, kNameLength),
                                         FixedText(extra, kExtraLength));
  const std::string kw = ToLowerAscii(TrimRight(keyword));
  // "Global Const" sets both flags, "Global" only IsGlobal, "Const" only IsConst, and other
  // keywords neither.
  ident.IsGlobal = kw == "global" || kw == "global const";
  ident.IsConst = kw == "global const" || kw == "const";
  // Must come after the texts are set, because the index reads the name from the record.
  ReindexIdentName(NumIdents);
}

// The scan that made it kept the file's names apart already.
void Analysis::AddScannedIdent(const IdentRecord& scanned) {
  IdentRecord& ident = NewIdent(scanned.FileIdx);
  // The texts are entered in this analysis's own pool instead of taking over the scanned record's
  // handle.
  ident.texts = textPool_->AddIdentTexts(scanned.Name(), scanned.TypeName(), scanned.Extra());
  ident.IsGlobal = scanned.IsGlobal;
  ident.IsConst = scanned.IsConst;
  ReindexIdentName(NumIdents);
}

// Makes an empty record and links it to its file; the caller still has to set the texts and then
// index the name.
IdentRecord& Analysis::NewIdent(int32_t fileIdx) {
  if (NumIdents >= IdentCap) {
    IdentCap += kTableGrowth;
    Idents.resize(IdentCap + 1);
  }
  ++NumIdents;
  IdentRecord& ident = Idents[NumIdents];
  ident = IdentRecord{};
  ident.FileIdx = fileIdx;
  if (fileIdx > 0 && fileIdx <= NumFiles) {
    FileRecord& file = Files[fileIdx];
    // FirstIdent and IdentCount describe an unbroken run only if the identifiers of a file are
    // added one after another.
    if (file.IdentCount == 0) file.FirstIdent = NumIdents;
    ++file.IdentCount;
  }
  return ident;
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
    // 0 means the file has no control yet. The first and last index span the file's controls, so
    // they have to be added without another file's in between.
    if (file.FirstCtrl == 0) file.FirstCtrl = NumCtrls;
    file.LastCtrl = NumCtrls;
  }
}

// Appends a whole file's controls in one go. With 12 controls present and 3 records, the file gets
// 13 to 15. The records are moved from, so the caller's vector holds only emptied ones afterwards.
void Analysis::AddFileControls(int32_t fileIdx, std::vector<ControlRecord>& records) {
  if (records.empty()) return;
  Controls.insert(Controls.end(), std::make_move_iterator(records.begin()),
                  std::make_move_iterator(records.end()));
  const int32_t first = NumCtrls + 1;
  NumCtrls += static_cast<int32_t>(records.size());
  if (fileIdx > 0 && fileIdx <= NumFiles) {
    FileRecord& file = Files[fileIdx];
    if (file.FirstCtrl == 0) file.FirstCtrl = first;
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
  // A declaration without an alias is known by its own name.
  decl.AliasName =
      FixedText(aliasName.empty() ? std::string_view(proc.Name) : aliasName, kNameLength);
}

// Stores the local even when procIdx is out of range; it then belongs to no procedure and
// FindLocal cannot reach it.
void Analysis::AddLocal(std::string_view name, int32_t procIdx) {
  ++NumLocals;
  LocalNames.push_back(LocalNameRecord{textPool_->Add(FixedTextView(name, kNameLength))});
  if (procIdx > 0 && procIdx <= NumProcs) {
    ProcRecord& proc = Procs[procIdx];
    if (proc.FirstLocal == 0) proc.FirstLocal = NumLocals;
    proc.LastLocal = NumLocals;
  }
}

// Unlike AddLocal it neither fits the name to kNameLength nor checks procIdx: both must already be
// right.
void Analysis::AddScannedLocal(std::string_view name, int32_t procIdx) {
  ++NumLocals;
  LocalNames.push_back(LocalNameRecord{textPool_->Add(name)});
  ProcRecord& proc = Procs[procIdx];
  if (proc.FirstLocal == 0) proc.FirstLocal = NumLocals;
  proc.LastLocal = NumLocals;
}

void Analysis::AddScannedLocals(int32_t firstProc, const std::vector<int32_t>& counts,
                                const std::vector<LocalNameRecord>& names, TextPool&& texts) {
  // The names refer to texts in the scan's pool, which therefore has to be taken over along with
  // them.
  textPool_->Adopt(std::move(texts));
  LocalNames.insert(LocalNames.end(), names.begin(), names.end());
  int32_t last = NumLocals;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    // counts[k] belongs to procedure firstProc + k. With 10 locals present and counts 2, 0, 3, the
    // first procedure gets 11 to 12, the second nothing, the third 13 to 15.
    if (counts[k] == 0) continue;
    const int32_t first = last + 1;
    last += counts[k];
    const int32_t procIdx = firstProc + static_cast<int32_t>(k);
    // Checked after last has moved on, so that skipping a procedure does not shift the ranges of
    // those after it.
    if (procIdx <= 0 || procIdx > NumProcs) continue;
    ProcRecord& proc = Procs[procIdx];
    if (proc.FirstLocal == 0) proc.FirstLocal = first;
    proc.LastLocal = last;
  }
  // Agrees with the ranges given out above only if the counts add up to the number of names.
  NumLocals += static_cast<int32_t>(names.size());
}

// The entry points at the newest procedure, NumProcs, so this must be called right after proc
// itself was added and before another one is.
void Analysis::AddPublicProc(const ProcRecord& proc) {
  if (NumPublicProcs >= PublicProcCap) {
    PublicProcCap += kTableGrowth;
    PublicProcs.resize(PublicProcCap + 1);
  }
  ++NumPublicProcs;
  DropPublicProcIndex();
  PublicProcs[NumPublicProcs].Name = std::string(TrimTrailingSpaces(proc.Name));
  PublicProcs[NumPublicProcs].ProcIdx = NumProcs;
}

// Compares paths exactly, case included, unlike FindFile. Returns 0 and counts a dropped declare
// when the file list is full.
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

// Null means that nothing was cached for this library; a cached empty path still gives a pointer.
// The pointer leads into the map and ends with ResetProject.
const std::string* Analysis::CachedLibraryPath(std::string_view lib) const {
  const auto found = libraryPaths_.find(lib);
  return found == libraryPaths_.end() ? nullptr : &found->second;
}

void Analysis::CacheLibraryPath(std::string_view lib, std::string path) {
  libraryPaths_.insert_or_assign(std::string(lib), std::move(path));
}

ProcRecord& Analysis::AddProc() {
  return AddProc(ProcRecord{});
}

// The returned reference holds only until the table is resized, which the next added procedure may
// cause. The file's FirstProc is left to the caller.
ProcRecord& Analysis::AddProc(ProcRecord&& record) {
  if (NumProcs + 1 > ProcCap) SetProcCap(NumProcs + 1 + kTableGrowth);
  ++NumProcs;
  BumpGeneration();
  Procs[NumProcs] = std::move(record);
  return Procs[NumProcs];
}

// Adds all procedures of one file at once. publicNames must hold one name for each record with
// IsPublic set, in the same order, because the two are paired by counting along.
void Analysis::AddFileProcs(int32_t fileIdx, std::vector<ProcRecord>& records,
                            std::vector<std::string>& publicNames) {
  if (records.empty()) return;
  const auto count = static_cast<int32_t>(records.size());
  const int32_t first = NumProcs + 1;
  // Moved in where the empty records past NumProcs stood, which are made again after them:
  // made first and then overwritten, every record would be written twice.
  for (ProcRecord& record : records) record.FileIdx = fileIdx;
  // Cuts off the spare slots so that the insert lands right after the last procedure: with 40 in
  // use the size becomes 41 and the new ones start at index 41.
  Procs.resize(static_cast<std::size_t>(first));
  Procs.insert(Procs.end(), std::make_move_iterator(records.begin()),
               std::make_move_iterator(records.end()));
  NumProcs += count;
  ProcCap = std::max(ProcCap, NumProcs + kTableGrowth);
  Procs.resize(static_cast<std::size_t>(ProcCap) + 1);
  BumpGeneration();
  // Only the file's first batch sets FirstProc and marks its first record as the declarations; a
  // later batch changes neither.
  if (fileIdx > 0 && fileIdx <= NumFiles && Files[fileIdx].FirstProc == 0) {
    Files[fileIdx].FirstProc = first;
    Procs[first].IsDeclarations = true;
  }
  if (publicNames.empty()) return;
  DropPublicProcIndex();
  // Spare slots go here too, or push_back would put the names behind them instead of right after
  // the last entry.
  PublicProcs.resize(static_cast<std::size_t>(NumPublicProcs) + 1);
  std::size_t nextPublic = 0;
  for (int32_t p = first; p <= NumProcs && nextPublic < publicNames.size(); ++p)
    if (Procs[p].IsPublic) PublicProcs.push_back({std::move(publicNames[nextPublic++]), p});
  NumPublicProcs = static_cast<int32_t>(PublicProcs.size()) - 1;
  PublicProcCap = std::max(PublicProcCap, NumPublicProcs);
  PublicProcs.resize(static_cast<std::size_t>(PublicProcCap) + 1);
}

// Grows ahead of need: with a capacity of 100 it acts from 98 procedures on. References into Procs
// are invalid afterwards.
void Analysis::GrowProcsIfNearFull() {
  if (NumProcs >= ProcCap - 2) SetProcCap(ProcCap + kTableGrowth);
}

void Analysis::SetProcCap(int32_t cap) {
  // Never falls below the procedures in use, so a small cap cannot cut off records.
  ProcCap = std::max(cap, NumProcs);
  Procs.resize(ProcCap + 1);
}

// The generation moves on only when the call list really changed; a repeated call leaves it alone.
void Analysis::AddCall(int32_t caller, int32_t callee) {
  if (AddCallKeepingGeneration(caller, callee)) BumpGeneration();
}

// A procedure calling itself is not recorded. The caller's index is checked, the callee's is not.
// On true, telling of the change is up to whoever called this.
bool Analysis::AddCallKeepingGeneration(int32_t caller, int32_t callee) {
  if (caller == callee || caller <= 0 || caller > NumProcs) return false;
  return Procs[caller].Calls.AddUnique(callee);
}

void Analysis::AddFileUse(int32_t user, int32_t used) {
  if (user == used || user <= 0 || used <= 0 || user > NumFiles || used > NumFiles) return;
  // Both directions are entered together so that Needs and NeededBy mirror each other.
  Files[user].Needs.AddUnique(used);
  Files[used].NeededBy.AddUnique(user);
}

void Analysis::AddIdentRef(int32_t identIdx, int32_t fileIdx) {
  if (identIdx <= 0 || identIdx > NumIdents) return;
  Idents[identIdx].RefFiles.AddUnique(fileIdx);
}

// Builds its key in the shared member key_, so threads searching at the same time need the other
// overload, each with a buffer of its own.
int32_t Analysis::FindFile(std::string_view path) const {
  return FindFile(path, key_);
}

int32_t Analysis::FindFile(std::string_view path, std::string& key) const {
  NameKeyInto(key, path);
  const auto found = filesByPath_.find(key);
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

// Takes the first entry in chain order that is in this file or global; the file's own declaration
// gets no preference over a global one.
int32_t Analysis::FindIdent(std::string_view name, int32_t fileIdx) const {
  const auto nameOf = IdentNameOf();
  for (int32_t k = identsByName_.First(TrimTrailingSpaces(name), nameOf); k != 0;
       k = identsByName_.Next(k, nameOf))
    if (Idents[k].FileIdx == fileIdx || Idents[k].IsGlobal) return k;
  return 0;
}

// Globals of other files do not count here, unlike in FindIdent.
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
  // The range is also held to NumLocals, because RollBack may have cut the table below an older
  // procedure's LastLocal.
  for (int32_t k = proc.FirstLocal; k <= proc.LastLocal && k <= NumLocals; ++k)
    if (EqualsIgnoreCase(LocalNames[k].Name, wanted)) return k;
  return 0;
}

// Phase 2 asks for the same unresolved words again and again, from several threads: once
// the table is sorted, each answer is one look-up in the index.
int32_t Analysis::FindPublicProc(std::string_view name) const {
  // Until the index exists the binary search answers, which is meaningful only on a sorted table.
  if (!publicProcsIndexed_) return SearchPublicProcs(name);
  const int32_t* found = publicProcIndex_.FindFolded(TrimTrailingSpaces(name));
  return found ? *found : 0;
}

void Analysis::DropPublicProcIndex() {
  // Nothing is indexed before the sort is done (phase 1 adds entry after entry).
  if (!publicProcsIndexed_) return;
  publicProcIndex_.Clear();
  publicProcsIndexed_ = false;
}

// Each name answers what the search gives for it; a name that is not in the table has no
// entry, and the search gives 0 for it. In a table sorted whole (sortedKeys: the lower-cased
// names in table order), a name that only one entry has is found at that entry, so only
// repeated names are searched.
void Analysis::IndexPublicProcs(const std::vector<std::string>* sortedKeys,
                                const std::vector<uint64_t>* hashes, int member, int members) {
  constexpr int kParts = decltype(publicProcIndex_)::kParts;
  // An even share plus about 3 percent and 8 more, since the hashes do not spread names quite
  // evenly.
  const auto share = static_cast<std::size_t>(NumPublicProcs / kParts + NumPublicProcs / 32 + 8);
  // Each member fills only the parts whose number leaves its own remainder, so no two threads
  // write to the same one. With 4 members, member 1 takes parts 1, 5, 9 and so on.
  for (int part = member; part < kParts; part += members) {
    publicProcIndex_.Part(part).Clear();
    publicProcIndex_.Part(part).Reserve(share);
  }
  std::string made;
  for (int32_t k = 1; k <= NumPublicProcs; ++k) {
    if (!sortedKeys) made = NameKey(PublicProcs[k].Name);
    const std::string& key = sortedKeys ? (*sortedKeys)[k - 1] : made;
    const uint64_t hash = hashes ? (*hashes)[k - 1] : WordHash(key);
    const int part = decltype(publicProcIndex_)::PartOf(hash);
    if (part % members != member) continue;
    const auto [value, added] = publicProcIndex_.Part(part).Insert(key, hash);
    // An earlier entry with this name has already stored the answer.
    if (!added) continue;
    // k counts from 1 but the keys from 0, so index k is the key of the next entry. Equal names
    // stand together, so comparing with that one is enough.
    const bool alone = sortedKeys && (k == NumPublicProcs || key != (*sortedKeys)[k]);
    const int32_t found = alone ? PublicProcs[k].ProcIdx : SearchPublicProcs(PublicProcs[k].Name);
    *value = found;
  }
}

// Binary search over the sorted names. The first step is the largest power of two not above
// the entry count, so that the last entry is reachable for every table size.
int32_t Analysis::SearchPublicProcs(std::string_view name) const {
  const int32_t n = NumPublicProcs;
  if (n == 0) return 0;
  int32_t s = 1;
  while (s * 2 <= n) s *= 2;
  // With 5 entries s starts at 4. For the fifth name, entry 4 is too low; step 2 would reach 6, so
  // step 1 leads to 5. Among equal names the first one probed wins, not necessarily the first in
  // the table.
  int32_t k = s;
  const std::string_view wanted = TrimTrailingSpaces(name);
  while (true) {
    const int order = CompareIgnoreCase(PublicProcs[k].Name, wanted);
    if (order == 0) return PublicProcs[k].ProcIdx;
    if (order > 0) {
      s /= 2;
      k -= s;
    } else {
      // Halves until the step stays inside the table; at the latest s becomes 0, which leaves k
      // where it is and ends the search.
      do s /= 2;
      while (k + s > n);
      k += s;
    }
    if (s == 0) return 0;
  }
}

// Gives 0 for the last procedure of a file as well as for a bad index, so the caller must take the
// file's end as the limit then.
int32_t Analysis::NextProcLine(int32_t procIdx) const {
  if (procIdx <= 0 || procIdx >= NumProcs) return 0;
  if (Procs[procIdx + 1].FileIdx != Procs[procIdx].FileIdx) return 0;
  return Procs[procIdx + 1].DeclLine;
}

void Analysis::SortPublicProcs(int32_t lo, int32_t hi) {
  lo = std::max(lo, 1);
  hi = std::min(hi, NumPublicProcs);
  // With fewer than two entries nothing is indexed, and FindPublicProc goes on using the binary
  // search.
  if (lo >= hi) return;
  host_->Yield();
  DropPublicProcIndex();
  // Stable, so that equal names keep their order of registration; the lower-cased keys are
  // made once and the sort moves indexes, not names. A big table is sorted by a team of
  // threads; the order is the one a sort on one thread gives.
  const auto count = static_cast<std::size_t>(hi - lo + 1);
  // Only a sort of the whole table puts all equal names side by side, which the shortcut in
  // IndexPublicProcs depends on.
  const bool whole = lo == 1 && hi == NumPublicProcs;
  std::vector<std::string> keys(count);
  StableOrder order(keys);
  std::vector<PublicProcEntry> sorted(count);
  // For the index: the keys in sorted order, and their hashes.
  std::vector<std::string> sortedKeys(whole ? count : 0);
  std::vector<uint64_t> hashes(whole ? count : 0);
  constexpr int64_t kPartFrom = 2048;
  // One member for each 2,048 entries: 10,000 names get up to 4, and 1,000 give 0, which is raised
  // to 1.
  const int members = static_cast<int>(std::clamp<int64_t>(
      static_cast<int64_t>(count) / kPartFrom, 1, std::min(RunThreads(Jobs), kMaxSortParts)));
  RunAsTeam(members, [&](int member, int team, ThreadTeam& sync) {
    // The shares meet without gap or overlap: 10 entries among 4 members split at 0, 2, 5, 7 and
    // 10.
    const std::size_t from = count * member / team, to = count * (member + 1) / team;
    for (std::size_t k = from; k < to; ++k) keys[k] = NameKey(PublicProcs[lo + k].Name);
    // Sorting compares keys made by other members, so all of them must be ready.
    sync.Sync();
    const std::vector<int32_t>& sortedOrder = order.Work(member, team, sync);
    // The order names each entry once, so no two members move from the same slot.
    for (std::size_t k = from; k < to; ++k) sorted[k] = std::move(PublicProcs[lo + sortedOrder[k]]);
    if (whole) {
      for (std::size_t k = from; k < to; ++k) {
        sortedKeys[k] = std::move(keys[sortedOrder[k]]);
        hashes[k] = WordHash(sortedKeys[k]);
      }
    }
    // Writing back earlier could overwrite entries that another member has yet to move out.
    sync.Sync();
    for (std::size_t k = from; k < to; ++k) PublicProcs[lo + k] = std::move(sorted[k]);
    if (!whole) return;
    // The index reads the whole sorted table.
    sync.Sync();
    IndexPublicProcs(&sortedKeys, &hashes, member, team);
  });
  // After a partial sort there are no whole-table keys, so each distinct name is searched, on this
  // thread alone.
  if (!whole) IndexPublicProcs(nullptr, nullptr, 0, 1);
  // Set only once every part is filled, because FindPublicProc trusts the index as soon as this is
  // true.
  publicProcsIndexed_ = true;
  host_->Yield();
}

}  // namespace vexilo
