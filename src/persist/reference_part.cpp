// Reading and applying the reference part.
#include "persist/reference_part.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"

namespace vexilo::persist {

struct ReferencePart::Ahead {
  std::string_view text;
  std::size_t start = 0;
  // Its own reader over the whole text, so positions and views are those of the caller's.
  std::unique_ptr<ItemReader> reader;
  ReferencePart part;
  bool read = false;
  std::thread thread;

  Ahead(std::string_view whole, std::size_t from)
      : text(whole),
        start(from),
        reader(std::make_unique<ItemReader>(whole, ItemReader::Borrow{})) {
    reader->Seek(from);
  }
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;
  ~Ahead() {
    if (thread.joinable()) thread.join();
  }
};

ReferencePart::ReferencePart() = default;
ReferencePart::~ReferencePart() = default;
ReferencePart::ReferencePart(ReferencePart&&) noexcept = default;
ReferencePart& ReferencePart::operator=(ReferencePart&&) noexcept = default;

void ReferencePart::StartReading(std::string_view text, std::size_t start, int threads) {
  ahead_ = std::make_unique<Ahead>(text, start);
  Ahead& ahead = *ahead_;
  ahead.thread = std::thread(
      [&ahead, threads] { ahead.read = ahead.part.ReadOnThreads(*ahead.reader, threads); });
}

// Takes over what was read ahead, the reader whose strings its views may point into with it,
// and leaves the caller's reader where that one stopped.
bool ReferencePart::FinishReading(ItemReader& reader) {
  const std::unique_ptr<Ahead> ahead = std::move(ahead_);
  ahead->thread.join();
  reader.Seek(ahead->reader->Position());
  if (!ahead->reader->ok()) reader.Fail(ahead->reader->error().c_str());
  *this = std::move(ahead->part);
  pieceReaders_.push_back(std::move(ahead->reader));
  return ahead->read;
}

bool ReferencePart::Read(ItemReader& reader) {
  std::string_view path;
  while (reader.NameOrMarker(kEndRefs, &path)) {
    if (path == kListedSection && !hasListed_) {
      listedTrailer_ = reader.Trailer();
      if (!ReadListed(reader)) return false;
      continue;
    }
    Section section;
    section.path = path;
    if (!ReadSection(reader, section)) return false;
    sections_.push_back(std::move(section));
  }
  return reader.ok();
}

// A line that is "#END FILE": the marker at a line's start, its line end right after it (CR LF,
// LF, or the end of the text, where a lone CR is a line end as well).
std::vector<std::size_t> ReferencePart::PieceEnds(std::string_view text, std::size_t start) {
  const std::string_view endFile(kEndFile);
  std::vector<std::size_t> ends;
  for (std::size_t at = start; (at = text.find(endFile, at)) != std::string_view::npos;) {
    std::size_t after = at + endFile.size();
    if (at != start && text[at - 1] != '\n') {
      at = after;
      continue;
    }
    if (after < text.size() && text[after] == '\r') ++after;
    if (after == text.size()) {
      ends.push_back(after);
    } else if (text[after] == '\n') {
      ends.push_back(after + 1);
    }
    at = after;
  }
  return ends;
}

bool ReferencePart::ReadOnThreads(ItemReader& reader, int threads) {
  const std::size_t start = reader.Position();
  if (ahead_ && ahead_->start == start && ahead_->text.data() == reader.Text().data() &&
      ahead_->text.size() == reader.Text().size())
    return FinishReading(reader);
  ahead_.reset();  // begun elsewhere: of no use
  const std::vector<std::size_t> ends = PieceEnds(reader.Text(), start);
  if (threads <= 1 || ends.size() <= 1) return Read(reader);
  return ReadPieces(reader, start, ends, threads);
}

// Every piece is read on the threads by a reader of its own over the file's text; the run of pieces
// that read whole from the first on is taken, since Read would have read them the same way, and
// Read goes on from the first of the others (the listed files among them).
bool ReferencePart::ReadPieces(ItemReader& reader, std::size_t start,
                               const std::vector<std::size_t>& ends, int threads) {
  const std::string_view text = reader.Text();
  const std::size_t count = ends.size();
  std::vector<Section> pieces(count);
  std::vector<char> read(count, 0);
  pieceReaders_.resize(count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k; (k = next++) < count;) {
      const std::size_t from = k == 0 ? start : ends[k - 1];
      auto piece =
          std::make_unique<ItemReader>(text.substr(from, ends[k] - from), ItemReader::Borrow{});
      std::string_view path;
      if (piece->NameOrMarker(kEndRefs, &path) && path != kListedSection) {
        pieces[k].path = path;
        read[k] = ReadSection(*piece, pieces[k]) && piece->ok() &&
                  piece->Position() == piece->Text().size();
      }
      pieceReaders_[k] = std::move(piece);
    }
  };
  std::vector<std::thread> workers;
  const std::size_t useful = std::min(static_cast<std::size_t>(threads), count);
  for (std::size_t w = 0; w < useful; ++w) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  std::size_t k = 0;
  for (; k < count && read[k]; ++k) sections_.push_back(std::move(pieces[k]));
  pieceReaders_.resize(k);
  reader.Seek(k == 0 ? start : ends[k - 1]);
  return Read(reader);
}

bool ReferencePart::ReadSection(ItemReader& reader, Section& section) {
  std::string_view name;
  while (reader.NameOrMarker(kEndProcRefs, &name)) {
    if (name == kFileUses) {
      section.hasUses = true;
      std::string_view path;
      while (reader.NameOrMarker(kEndToProcs, &path)) section.uses.push_back(path);
      continue;
    }
    ProcRefs proc{name, static_cast<uint32_t>(section.callees.size()), 0};
    std::string_view callee;
    while (reader.NameOrMarker(kEndToProcs, &callee)) {
      const std::string_view path = reader.String();
      section.callees.push_back({callee, path});
    }
    proc.callees = static_cast<uint32_t>(section.callees.size()) - proc.firstCallee;
    section.procs.push_back(proc);
  }
  if (!reader.ok()) return false;
  while (reader.NameOrMarker(kEndFile, &name)) {
    IdentRefs ident{name, static_cast<uint32_t>(section.identPaths.size()), 0};
    std::string_view path;
    while (reader.NameOrMarker(kEndIdent, &path)) section.identPaths.push_back(path);
    ident.paths = static_cast<uint32_t>(section.identPaths.size()) - ident.firstPath;
    section.idents.push_back(ident);
  }
  return reader.ok();
}

// "#END PROCREFS", the pseudo-identifier with the listed files, "#END FILE".
bool ReferencePart::ReadListed(ItemReader& reader) {
  hasListed_ = true;
  std::string_view name;
  if (reader.NameOrMarker(kEndProcRefs, &name) || !reader.ok()) return false;
  if (!reader.NameOrMarker(kEndFile, &name) || name != kListedIdent) return false;
  std::string_view path;
  while (reader.NameOrMarker(kEndIdent, &path)) listed_.push_back({path, reader.Trailer()});
  if (!reader.ok()) return false;
  return !reader.NameOrMarker(kEndFile, &name) && reader.ok();
}

// Paths differ mostly in their last letters, so those pick the slot; a path that meets
// another in its slot is looked up again.
int32_t ReferencePart::FileOf(const Analysis& a, std::string_view path, PathCache& cache) {
  if (cache.slots.empty()) cache.slots.assign(kCachedPaths, {});
  uint32_t hash = static_cast<uint32_t>(path.size());
  const std::size_t tail = path.size() < 12 ? path.size() : 12;
  for (std::size_t k = path.size() - tail; k < path.size(); ++k)
    hash = hash * 31 + static_cast<unsigned char>(path[k]);
  CachedPath& cached = cache.slots[hash % kCachedPaths];
  if (cached.path.data() == nullptr || cached.path != path) {
    cached.path = path;
    cached.fileIdx = a.FindFile(path, cache.key);
  }
  return cached.fileIdx;
}

void ReferencePart::LibraryProcsIn(const Analysis& a, int32_t first, int32_t last,
                                   std::vector<int32_t>& procs) {
  for (int32_t p = first; p <= last; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsDLL && proc.FileIdx > 0 && proc.FileIdx <= a.NumFiles &&
        a.Files[proc.FileIdx].FirstProc == 0)
      procs.push_back(p);
  }
}

// The stretches in table order: each library's procedures go in as the table holds them.
void ReferencePart::IndexLibraryProcs(const Analysis& a,
                                      const std::vector<std::vector<int32_t>>& stretches) {
  std::vector<int32_t> counts(procTables_.size(), 0);
  for (const std::vector<int32_t>& procs : stretches)
    for (const int32_t p : procs) ++counts[a.Procs[p].FileIdx];
  for (std::size_t f = 1; f < counts.size(); ++f)
    if (counts[f] != 0) procTables_[f].Reserve(static_cast<std::size_t>(counts[f]));
  for (const std::vector<int32_t>& procs : stretches)
    for (const int32_t p : procs) IndexProc(a, procTables_[a.Procs[p].FileIdx], p);
}

// The first procedure of a name keeps its slot, as the first one FindProc meets.
void ReferencePart::IndexProc(const Analysis& a, ProcTable& table, int32_t procIdx) {
  const auto [proc, added] = table.InsertFolded(a.Procs[procIdx].Name);
  if (added) *proc = procIdx;
}

// FindProc through the tables built by Resolve.
int32_t ReferencePart::FindProcOf(int32_t fileIdx, std::string_view name) const {
  if (fileIdx <= 0 || static_cast<std::size_t>(fileIdx) >= procTables_.size()) return 0;
  const int32_t* proc = procTables_[fileIdx].FindFolded(TrimTrailingSpaces(name));
  return proc ? *proc : 0;
}

// A library may hold the same procedure twice (two forms declaring it); phase 2 reached it
// through the public procedures, so the same search picks the same one here.
int32_t ReferencePart::FindCallee(const Analysis& a, int32_t fileIdx, std::string_view name) const {
  if (fileIdx > 0 && fileIdx <= a.NumFiles && a.Files[fileIdx].IsLibrary) {
    const int32_t k = a.FindPublicProc(name);
    if (k != 0 && a.Procs[k].FileIdx == fileIdx) return k;
  }
  return FindProcOf(fileIdx, name);
}

// Everything here only reads the tables, and every thread has its own key and path cache. The
// threads first build the procedure tables and resolve the identifiers, then, once the library
// procedures are in and the references are grouped by file, resolve the calls: one pool for
// both halves.
void ReferencePart::Resolve(const Analysis& a, int threads) {
  // The files are all listed by now; a cached path stands for the same file from here on.
  sectionOfFile_.assign(static_cast<std::size_t>(a.NumFiles) + 1, -1);
  std::vector<std::size_t> applied;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const int32_t fi = a.FindFile(sections_[s].path);
    if (fi == 0 || sectionOfFile_[fi] >= 0) continue;
    sectionOfFile_[fi] = static_cast<int32_t>(s);
    sections_[s].file = fi;
    applied.push_back(s);
  }
  // The sections with the most calls first, so that no thread is left with a big one at the end.
  std::vector<std::size_t> byCalls = applied;
  std::stable_sort(byCalls.begin(), byCalls.end(), [this](std::size_t x, std::size_t y) {
    return sections_[x].callees.size() > sections_[y].callees.size();
  });
  procTables_.assign(static_cast<std::size_t>(a.NumFiles) + 1, {});
  constexpr int32_t kStretch = 4096;
  std::vector<std::vector<int32_t>> libraryProcs((a.NumProcs + kStretch - 1) / kStretch);

  std::atomic<int32_t> nextFile{1};
  std::atomic<std::size_t> nextStretch{0}, nextIdents{0}, nextCalls{0};
  const int workers = std::max(threads, 1);
  // Run once, by the last thread to arrive, between the two halves of the work.
  const auto between = [&]() noexcept {
    IndexLibraryProcs(a, libraryProcs);
    GroupIdentUses(a.NumFiles);
  };
  std::barrier halfway(workers, between);
  const auto work = [&] {
    for (int32_t f; (f = nextFile++) <= a.NumFiles;) {
      const query::ProcRange procs = query::ProcsOfFile(a, f);
      if (procs.empty()) continue;
      procTables_[f].Reserve(procs.size());
      for (const int32_t p : procs) IndexProc(a, procTables_[f], p);
    }
    for (std::size_t k; (k = nextStretch++) < libraryProcs.size();) {
      const auto first = static_cast<int32_t>(k) * kStretch + 1;
      LibraryProcsIn(a, first, std::min(a.NumProcs, first + kStretch - 1), libraryProcs[k]);
    }
    PathCache cache;
    for (std::size_t k; (k = nextIdents++) < applied.size();)
      ResolveIdents(a, sections_[applied[k]], cache);
    halfway.arrive_and_wait();
    std::vector<uint32_t> seenFiles(static_cast<std::size_t>(a.NumFiles) + 1, 0);
    for (std::size_t k; (k = nextCalls++) < byCalls.size();)
      ResolveCalls(a, sections_[byCalls[k]], cache, seenFiles, static_cast<uint32_t>(k + 1));
  };
  std::vector<std::thread> pool;
  for (int w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

void ReferencePart::ResolveIdents(const Analysis& a, Section& section, PathCache& cache) const {
  section.identUses.reserve(section.identPaths.size());
  for (const IdentRefs& ident : section.idents) {
    const int32_t id = a.FindIdent(ident.name, section.file);
    if (id == 0) continue;
    for (uint32_t k = ident.firstPath; k < ident.firstPath + ident.paths; ++k)
      if (const int32_t rf = FileOf(a, section.identPaths[k], cache))
        section.identUses.push_back({id, section.file, rf});
  }
}

// A stable counting sort: each file's run holds its references in section order.
void ReferencePart::GroupIdentUses(int32_t numFiles) {
  identUsesFrom_.assign(static_cast<std::size_t>(numFiles) + 2, 0);
  for (const Section& section : sections_)
    for (const IdentUse& use : section.identUses) ++identUsesFrom_[use.referencingFile + 1];
  for (std::size_t f = 1; f < identUsesFrom_.size(); ++f)
    identUsesFrom_[f] += identUsesFrom_[f - 1];
  identUsesByFile_.resize(identUsesFrom_.back());
  std::vector<uint32_t> next(identUsesFrom_.begin(), identUsesFrom_.end() - 1);
  for (Section& section : sections_) {
    for (const IdentUse& use : section.identUses)
      identUsesByFile_[next[use.referencingFile]++] = {use.ident, use.declaringFile};
    section.identUses = {};
  }
}

// The files a fresh run adds to the file's uses come in this order: its saved uses, the file
// of each call, the declaring file of each identifier it references. Adding one again changes
// nothing, so each is kept at its first place only, as is a file's use of itself, which is
// never added.
void ReferencePart::ResolveCalls(const Analysis& a, Section& section, PathCache& cache,
                                 std::vector<uint32_t>& seenFiles, uint32_t stamp) const {
  const int32_t fi = section.file;
  seenFiles[fi] = stamp;
  const auto use = [&section, &seenFiles, stamp](int32_t used) {
    if (used > 0 && static_cast<std::size_t>(used) < seenFiles.size() && seenFiles[used] != stamp) {
      seenFiles[used] = stamp;
      section.usedFiles.push_back(used);
    }
  };
  for (const std::string_view path : section.uses) use(FileOf(a, path, cache));
  section.calls.reserve(section.callees.size());
  for (const ProcRefs& procRefs : section.procs) {
    const int32_t p = FindProcOf(fi, procRefs.name);
    if (p == 0) continue;
    ResolvedProc proc{p, static_cast<uint32_t>(section.calls.size()), 0};
    for (uint32_t k = procRefs.firstCallee; k < procRefs.firstCallee + procRefs.callees; ++k) {
      const Callee& callee = section.callees[k];
      const int32_t cf = FileOf(a, callee.path, cache);
      if (const int32_t cp = FindCallee(a, cf, callee.name)) {
        section.calls.push_back(cp);
        use(cf);
      }
    }
    proc.calls = static_cast<uint32_t>(section.calls.size()) - proc.firstCall;
    if (proc.calls != 0) section.resolved.push_back(proc);
  }
  for (uint32_t k = identUsesFrom_[fi]; k < identUsesFrom_[fi + 1]; ++k)
    use(identUsesByFile_[k].declaringFile);
}

// In a fresh run a file's uses and references are recorded while that file is read; applying
// them at the file's own place keeps every relation list in the same order. Calls, file uses
// and identifier references are lists of different tables, so each is applied in a run.
void ReferencePart::Apply(Analysis& a, int32_t fi) const {
  if (!HasSection(fi)) return;
  const Section& section = sections_[sectionOfFile_[fi]];
  for (const int32_t used : section.usedFiles) a.AddFileUse(fi, used);
  if (appliedAhead_) return;
  for (const ResolvedProc& proc : section.resolved)
    for (uint32_t k = proc.firstCall; k < proc.firstCall + proc.calls; ++k)
      a.AddCall(proc.proc, section.calls[k]);
  for (uint32_t k = identUsesFrom_[fi]; k < identUsesFrom_[fi + 1]; ++k) {
    const IdentRef& use = identUsesByFile_[k];
    a.Idents[use.ident].IsAlive = true;
    a.AddIdentRef(use.ident, fi);
  }
}

// Without the bump of the generation, which is the whole analysis's: ApplyAhead bumps it once.
bool ReferencePart::ApplyCallsOf(Analysis& a, const Section& section) const {
  bool added = false;
  for (const ResolvedProc& proc : section.resolved)
    for (uint32_t k = proc.firstCall; k < proc.firstCall + proc.calls; ++k)
      if (a.AddCallKeepingGeneration(proc.proc, section.calls[k])) added = true;
  return added;
}

void ReferencePart::ApplyIdentRefs(Analysis& a, const FileRef* from, const FileRef* to) {
  for (const FileRef* ref = from; ref != to; ++ref) {
    a.Idents[ref->ident].IsAlive = true;
    a.AddIdentRef(ref->ident, ref->referencingFile);
  }
}

// A procedure's calls come from its own file's section alone, so the files are shared out as
// they are. An identifier's referencing files must go in in file order: meanwhile the first
// thread to start sorts the references, grouped by referencing file, once more, stably, into
// stretches of identifiers, and each stretch is then applied by one thread. The calls and the
// identifiers are records of different tables, and no two threads write the same record.
void ReferencePart::ApplyAhead(Analysis& a, int threads) {
  appliedAhead_ = true;
  const auto workers = static_cast<std::size_t>(std::max(threads, 1));
  const auto numFiles = static_cast<std::size_t>(a.NumFiles);
  // Stretches of 2^shift identifiers, about four for each thread.
  int shift = 0;
  while ((static_cast<std::size_t>(a.NumIdents) >> shift) >= workers * 4) ++shift;
  const std::size_t stretches = (static_cast<std::size_t>(a.NumIdents) >> shift) + 1;
  std::vector<uint32_t> stretchFrom(stretches + 1, 0);
  std::unique_ptr<FileRef[]> byIdent;
  std::atomic<bool> sortTaken{false}, sorted{false};
  std::atomic<std::size_t> nextFile{0}, nextStretch{0};
  std::vector<char> added(workers, 0);
  const auto sort = [&] {
    if (identUsesFrom_.size() == numFiles + 2) {
      for (std::size_t f = 1; f <= numFiles; ++f)
        if (HasSection(static_cast<int32_t>(f)))
          for (uint32_t k = identUsesFrom_[f]; k < identUsesFrom_[f + 1]; ++k)
            ++stretchFrom[(static_cast<std::size_t>(identUsesByFile_[k].ident) >> shift) + 1];
      for (std::size_t s = 1; s <= stretches; ++s) stretchFrom[s] += stretchFrom[s - 1];
      byIdent = std::make_unique_for_overwrite<FileRef[]>(stretchFrom[stretches]);
      std::vector<uint32_t> next(stretchFrom.begin(), stretchFrom.end() - 1);
      for (std::size_t f = 1; f <= numFiles; ++f)
        if (HasSection(static_cast<int32_t>(f)))
          for (uint32_t k = identUsesFrom_[f]; k < identUsesFrom_[f + 1]; ++k) {
            const int32_t ident = identUsesByFile_[k].ident;
            byIdent[next[static_cast<std::size_t>(ident) >> shift]++] = {ident,
                                                                         static_cast<int32_t>(f)};
          }
    }
    sorted = true;
    sorted.notify_all();
  };
  const auto work = [&](std::size_t w) {
    if (!sortTaken.exchange(true)) sort();
    for (std::size_t f; (f = ++nextFile) <= numFiles;) {
      const auto fi = static_cast<int32_t>(f);
      if (HasSection(fi) && ApplyCallsOf(a, sections_[sectionOfFile_[fi]])) added[w] = 1;
    }
    sorted.wait(false);
    for (std::size_t s; (s = nextStretch++) < stretches;)
      ApplyIdentRefs(a, byIdent.get() + stretchFrom[s], byIdent.get() + stretchFrom[s + 1]);
  };
  std::vector<std::thread> pool;
  for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work, w);
  work(0);
  for (std::thread& thread : pool) thread.join();
  if (std::find(added.begin(), added.end(), 1) != added.end()) a.BumpGeneration();
}

}  // namespace vexilo::persist
