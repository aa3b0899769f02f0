// Reading and applying the reference part.
#include "persist/reference_part.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/analysis.h"
#include "engine/kept_threads.h"
#include "engine/phase2/dead_code.h"
#include "engine/query/file_procs.h"
#include "engine/spin_wait.h"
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

// The state of a resolution from BeginResolve on, kept with its threads until the part goes.
// The threads hold on to the part, which therefore stays where it is until they are joined.
struct ReferencePart::Resolving {
  static constexpr int32_t kStretch = 4096;
  std::vector<std::size_t> applied, byCalls;
  std::vector<std::vector<int32_t>> libraryProcs;
  std::vector<IdentRun> identRuns;
  std::vector<std::vector<IdentUse>> identUses;
  FilePairs referenced;
  std::vector<int32_t> declaringFiles;
  std::atomic<int32_t> nextFile{1};
  std::atomic<std::size_t> nextStretch{0}, nextIdents{0}, nextCalls{0};
  std::atomic<bool> groupTaken{false};
  // Set when the part goes before FinishResolve: the threads then stop at half way.
  std::atomic<bool> abandoned{false};
  // Half way is when every job of the first half is done and the caller has come to
  // FinishResolve: counted down from their number and one for the caller. Whoever counts the
  // last runs `between` and lets the others go on. Counting jobs rather than threads, no
  // thread waits for one that never started.
  std::atomic<int64_t> beforeHalfway{1};
  std::atomic<bool> halfway{false};
  std::function<void()> between;
  // The first half's jobs left: once none is, the calls into no library need nothing more,
  // and are resolved while the caller sorts. A section with a call into a library waits, in
  // `deferred`, for half way; every member that put one there looks there again after it.
  std::atomic<int64_t> firstHalfLeft{0};
  std::atomic<bool> firstHalfDone{false};
  std::mutex deferredMutex;
  std::vector<std::size_t> deferred;  // positions in byCalls
  // What each member of the pool does, the caller (member 0) too. While the caller sorts the
  // public procedures only half the members take first-half work, so that the sort's own
  // threads keep their processors; the others sleep until the caller comes.
  std::function<void(int member)> work;
  int firstHalfMembers = 0;
  std::atomic<bool> callerCame{false};
  // Kept on after the resolution for ApplyAhead, which follows it at once in a reopen of an
  // unchanged project.
  KeptThreads pool;
  bool finished = false;

  explicit Resolving(int32_t numFiles) : referenced(numFiles) {}
  Resolving(const Resolving&) = delete;
  Resolving& operator=(const Resolving&) = delete;
  ~Resolving() {
    if (!finished) {
      abandoned = true;
      callerCame = true;
      callerCame.notify_all();
      CountDown();
    }
    pool.Release();
  }
  void CountDown() {
    if (--beforeHalfway != 0) return;
    between();
    halfway = true;
    halfway.notify_all();
  }
  void FirstHalfJobDone() {
    if (--firstHalfLeft == 0) {
      firstHalfDone = true;
      firstHalfDone.notify_all();
    }
    CountDown();
  }
  // The other members' last jobs of the first half end within moments: waited for spinning.
  void WaitForFirstHalf() const {
    if (!SpinUntil([this] { return firstHalfDone.load(); }, std::chrono::milliseconds(2)))
      firstHalfDone.wait(false);
  }
  void WaitForHalfway() const { halfway.wait(false); }
  bool TakeDeferred(std::size_t* k) {
    const std::lock_guard<std::mutex> lock(deferredMutex);
    if (deferred.empty()) return false;
    *k = deferred.back();
    deferred.pop_back();
    return true;
  }
};

// Everything here only reads the tables, and every thread has its own key and path cache. The
// threads first build the procedure tables and resolve the identifiers, then resolve the calls:
// one pool for both halves. Only the calls into a library need the public procedures sorted
// (a library's procedure is found among them) and the libraries' procedures indexed, so all
// but those go on while the caller sorts.
void ReferencePart::BeginResolve(const Analysis& a, int threads) {
  const int workers = std::max(threads, 1);
  resolving_ = std::make_unique<Resolving>(a.NumFiles);
  Resolving& r = *resolving_;
  // The files are all listed by now; a cached path stands for the same file from here on.
  sectionOfFile_.assign(static_cast<std::size_t>(a.NumFiles) + 1, -1);
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const int32_t fi = a.FindFile(sections_[s].path);
    if (fi == 0 || sectionOfFile_[fi] >= 0) continue;
    sectionOfFile_[fi] = static_cast<int32_t>(s);
    sections_[s].file = fi;
    r.applied.push_back(s);
  }
  // The sections with the most calls first, so that no thread is left with a big one at the end.
  r.byCalls = r.applied;
  std::stable_sort(r.byCalls.begin(), r.byCalls.end(), [this](std::size_t x, std::size_t y) {
    return sections_[x].callees.size() > sections_[y].callees.size();
  });
  procTables_.assign(static_cast<std::size_t>(a.NumFiles) + 1, {});
  r.libraryProcs.resize((a.NumProcs + Resolving::kStretch - 1) / Resolving::kStretch);
  r.identRuns = IdentRuns(r.applied);
  r.identUses.resize(r.identRuns.size());
  r.declaringFiles.reserve(r.applied.size());
  for (const std::size_t s : r.applied) r.declaringFiles.push_back(sections_[s].file);
  r.between = [this, &a, &r] {
    if (!r.abandoned) IndexLibraryProcs(a, r.libraryProcs);
  };
  const int64_t firstHalfJobs = a.NumFiles + static_cast<int64_t>(r.libraryProcs.size()) +
                                static_cast<int64_t>(r.identRuns.size());
  r.firstHalfLeft = firstHalfJobs;
  r.firstHalfDone = firstHalfJobs == 0;
  r.beforeHalfway = 1 + firstHalfJobs;
  const auto firstHalf = [this, &a, &r](PathCache& cache) {
    for (int32_t f; (f = r.nextFile++) <= a.NumFiles; r.FirstHalfJobDone()) {
      const query::ProcRange procs = query::ProcsOfFile(a, f);
      if (procs.empty()) continue;
      procTables_[f].Reserve(procs.size());
      for (const int32_t p : procs) IndexProc(a, procTables_[f], p);
    }
    for (std::size_t k; (k = r.nextStretch++) < r.libraryProcs.size(); r.FirstHalfJobDone()) {
      const auto first = static_cast<int32_t>(k) * Resolving::kStretch + 1;
      LibraryProcsIn(a, first, std::min(a.NumProcs, first + Resolving::kStretch - 1),
                     r.libraryProcs[k]);
    }
    for (std::size_t k; (k = r.nextIdents++) < r.identRuns.size(); r.FirstHalfJobDone()) {
      ResolveIdents(a, r.identRuns[k], cache, r.identUses[k]);
      for (const IdentUse& use : r.identUses[k])
        r.referenced.Mark(use.declaringFile, use.referencingFile);
    }
  };
  r.firstHalfMembers = workers / 2;
  r.work = [this, &a, &r, firstHalf](int member) {
    PathCache cache;
    if (member > r.firstHalfMembers) r.callerCame.wait(false);
    firstHalf(cache);
    r.WaitForFirstHalf();
    if (r.abandoned) return;
    // The calls need only which files reference which: the references grouped by file are
    // for applying, and the first thread here groups them while the others go on.
    if (!r.groupTaken.exchange(true)) GroupIdentUses(a.NumFiles, r.identUses);
    // A stamp for each try at a section: a second try finds the first one's in seenFiles.
    const auto count = r.byCalls.size();
    std::vector<uint32_t> seenFiles(static_cast<std::size_t>(a.NumFiles) + 1, 0);
    bool deferredAny = false;
    for (std::size_t k; !r.abandoned && (k = r.nextCalls++) < count;) {
      Section& section = sections_[r.byCalls[k]];
      const bool libraries = r.halfway;
      if (ResolveCalls(a, section, cache, r.declaringFiles, r.referenced, seenFiles,
                       static_cast<uint32_t>(k + 1), libraries))
        continue;
      const std::lock_guard<std::mutex> lock(r.deferredMutex);
      r.deferred.push_back(k);
      deferredAny = true;
    }
    r.WaitForHalfway();
    if (r.abandoned || !deferredAny) return;
    for (std::size_t k; r.TakeDeferred(&k);)
      ResolveCalls(a, sections_[r.byCalls[k]], cache, r.declaringFiles, r.referenced, seenFiles,
                   static_cast<uint32_t>(count + k + 1), true);
  };
  r.pool.Start(
      workers - 1, [&r](int member) { r.work(member); }, std::chrono::milliseconds(3));
}

// The caller is the pool's last member: it takes what is left of the first half, then its
// share of the calls.
void ReferencePart::FinishResolve() {
  if (!resolving_) return;
  resolving_->callerCame = true;
  resolving_->callerCame.notify_all();
  resolving_->CountDown();  // the public procedures are sorted
  resolving_->work(0);
  resolving_->pool.WaitFirstDone();
  resolving_->finished = true;
}

// In section order, each section cut where its runs pass kRunPaths referencing paths.
std::vector<ReferencePart::IdentRun> ReferencePart::IdentRuns(
    const std::vector<std::size_t>& applied) const {
  constexpr uint32_t kRunPaths = 4096;
  std::vector<IdentRun> runs;
  for (const std::size_t s : applied) {
    const std::vector<IdentRefs>& idents = sections_[s].idents;
    const auto count = static_cast<uint32_t>(idents.size());
    for (uint32_t first = 0, paths = 0, k = 0; k < count; ++k) {
      paths += idents[k].paths;
      if (paths >= kRunPaths || k + 1 == count) {
        runs.push_back({s, first, k + 1});
        first = k + 1;
        paths = 0;
      }
    }
  }
  return runs;
}

void ReferencePart::ResolveIdents(const Analysis& a, const IdentRun& run, PathCache& cache,
                                  std::vector<IdentUse>& uses) const {
  const Section& section = sections_[run.section];
  for (uint32_t i = run.first; i < run.last; ++i) {
    const IdentRefs& ident = section.idents[i];
    const int32_t id = a.FindIdent(ident.name, section.file);
    if (id == 0) continue;
    for (uint32_t k = ident.firstPath; k < ident.firstPath + ident.paths; ++k)
      if (const int32_t rf = FileOf(a, section.identPaths[k], cache))
        uses.push_back({id, section.file, rf});
  }
}

// A stable counting sort: each file's run holds its references in the order of the runs,
// which is section order.
void ReferencePart::GroupIdentUses(int32_t numFiles, std::vector<std::vector<IdentUse>>& runs) {
  identUsesFrom_.assign(static_cast<std::size_t>(numFiles) + 2, 0);
  for (const std::vector<IdentUse>& run : runs)
    for (const IdentUse& use : run) ++identUsesFrom_[use.referencingFile + 1];
  for (std::size_t f = 1; f < identUsesFrom_.size(); ++f)
    identUsesFrom_[f] += identUsesFrom_[f - 1];
  identUsesByFile_.resize(identUsesFrom_.back());
  std::vector<uint32_t> next(identUsesFrom_.begin(), identUsesFrom_.end() - 1);
  for (std::vector<IdentUse>& run : runs) {
    for (const IdentUse& use : run)
      identUsesByFile_[next[use.referencingFile]++] = {use.ident, use.declaringFile};
    run = {};
  }
}

// The files a fresh run adds to the file's uses come in this order: its saved uses, the file
// of each call, the declaring file of each identifier it references. Adding one again changes
// nothing, so each is kept at its first place only, as is a file's use of itself, which is
// never added.
bool ReferencePart::ResolveCalls(const Analysis& a, Section& section, PathCache& cache,
                                 const std::vector<int32_t>& declaringFiles,
                                 const FilePairs& referenced, std::vector<uint32_t>& seenFiles,
                                 uint32_t stamp, bool libraries) const {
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
      if (!libraries && cf > 0 && cf <= a.NumFiles && a.Files[cf].IsLibrary) {
        section.resolved.clear();
        section.calls.clear();
        section.usedFiles.clear();
        return false;
      }
      if (const int32_t cp = FindCallee(a, cf, callee.name)) {
        section.calls.push_back(cp);
        use(cf);
      }
    }
    proc.calls = static_cast<uint32_t>(section.calls.size()) - proc.firstCall;
    if (proc.calls != 0) section.resolved.push_back(proc);
  }
  // The declaring files of its references in section order, as grouped by file they stand.
  for (const int32_t declaring : declaringFiles)
    if (referenced.Marked(declaring, fi)) use(declaring);
  return true;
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
void ReferencePart::ApplyAhead(Analysis& a, int threads, CallGathering* gathering) {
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
      // The file's calls are all in: the dead-code walk's share of them is taken now.
      if (gathering) {
        const query::ProcRange procs = query::ProcsOfFile(a, fi);
        gathering->Gather(a, fi, procs.first(), procs.first() + procs.size());
      }
    }
    sorted.wait(false);
    for (std::size_t s; (s = nextStretch++) < stretches;)
      ApplyIdentRefs(a, byIdent.get() + stretchFrom[s], byIdent.get() + stretchFrom[s + 1]);
  };
  if (resolving_ && resolving_->finished && resolving_->pool.count() > 0) {
    // The resolution's threads, still at hand.
    added.assign(std::max(workers, static_cast<std::size_t>(resolving_->pool.count()) + 1), 0);
    const std::function<void(int)> shared = [&work](int member) {
      work(static_cast<std::size_t>(member));
    };
    resolving_->pool.Then(shared);
    // They stay awake a moment longer, for the threads the run starts next, and are let go
    // with the part.
  } else {
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work, w);
    work(0);
    for (std::thread& thread : pool) thread.join();
  }
  if (std::find(added.begin(), added.end(), 1) != added.end()) a.BumpGeneration();
}

}  // namespace vexilo::persist
