// Reading and applying the reference part.
#include "persist/reference_part.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/analysis.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"

namespace vexilo::persist {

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

std::vector<std::size_t> ReferencePart::PieceEnds(std::string_view text, std::size_t start) {
  const std::string_view endFile(kEndFile);
  std::vector<std::size_t> ends;
  std::size_t at = start;
  while (at < text.size()) {
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    const std::size_t lfAt = lf ? static_cast<const char*>(lf) - text.data() : text.size();
    const std::size_t lineEnd = lfAt > at && text[lfAt - 1] == '\r' ? lfAt - 1 : lfAt;
    if (text.substr(at, lineEnd - at) == endFile) ends.push_back(lf ? lfAt + 1 : text.size());
    at = lf ? lfAt + 1 : text.size();
  }
  return ends;
}

bool ReferencePart::ReadOnThreads(ItemReader& reader, int threads) {
  const std::size_t start = reader.Position();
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
    ProcRefs proc{name, {}};
    std::string_view callee;
    while (reader.NameOrMarker(kEndToProcs, &callee)) {
      const std::string_view path = reader.String();
      proc.callees.push_back({callee, path});
    }
    section.procs.push_back(std::move(proc));
  }
  if (!reader.ok()) return false;
  while (reader.NameOrMarker(kEndFile, &name)) {
    IdentRefs ident{name, {}};
    std::string_view path;
    while (reader.NameOrMarker(kEndIdent, &path)) ident.paths.push_back(path);
    section.idents.push_back(std::move(ident));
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
int32_t ReferencePart::FileOf(const Analysis& a, std::string_view path, PathCache& cache,
                              std::mutex* findLock) const {
  if (cache.empty()) cache.assign(kCachedPaths, {});
  uint32_t hash = static_cast<uint32_t>(path.size());
  const std::size_t tail = path.size() < 12 ? path.size() : 12;
  for (std::size_t k = path.size() - tail; k < path.size(); ++k)
    hash = hash * 31 + static_cast<unsigned char>(path[k]);
  CachedPath& cached = cache[hash % kCachedPaths];
  if (cached.path.data() == nullptr || cached.path != path) {
    cached.path = path;
    if (findLock) {
      const std::lock_guard<std::mutex> lock(*findLock);
      cached.fileIdx = a.FindFile(path);
    } else {
      cached.fileIdx = a.FindFile(path);
    }
  }
  return cached.fileIdx;
}

void ReferencePart::Resolve(const Analysis& a, int threads) {
  // Each file's procedure index is its own: workers build them while this thread resolves
  // the identifiers, which only reads the tables as well.
  procsByFile_.assign(a.NumFiles + 1, {});
  std::atomic<int32_t> nextFile{1};
  const auto indexProcs = [this, &a, &nextFile] {
    for (int32_t f; (f = nextFile++) <= a.NumFiles;) {
      for (const int32_t p : query::ProcsOfFile(a, f))
        procsByFile_[f].emplace(ToLowerAscii(a.Procs[p].Name), p);
    }
  };
  std::vector<std::thread> workers;
  for (int w = 1; w < threads; ++w) workers.emplace_back(indexProcs);
  // The files are all listed by now; a cached path stands for the same file from here on.
  pathCache_.assign(kCachedPaths, {});
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const int32_t fi = a.FindFile(sections_[s].path);
    if (fi == 0 || !sectionOf_.emplace(fi, s).second) continue;
    for (const IdentRefs& ident : sections_[s].idents) {
      const int32_t id = a.FindIdent(ident.name, fi);
      if (id == 0) continue;
      for (const std::string_view path : ident.paths)
        if (const int32_t rf = FileOf(a, path, pathCache_)) usesByFile_[rf].push_back({id, fi});
    }
  }
  indexProcs();
  for (std::thread& worker : workers) worker.join();
  // Library files have no FirstProc: their procedures are found by name.
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsDLL && proc.FileIdx > 0 && proc.FileIdx <= a.NumFiles &&
        a.Files[proc.FileIdx].FirstProc == 0)
      procsByFile_[proc.FileIdx].emplace(ToLowerAscii(proc.Name), p);
  }
  ResolveCalls(a, threads);
}

// Only reads the tables: FindFile, the one lookup that uses a scratch key of the tables, is
// asked under a lock, and every thread has its own key and path cache.
void ReferencePart::ResolveCalls(const Analysis& a, int threads) {
  resolvedProcs_.assign(sections_.size(), {});
  std::vector<std::pair<std::size_t, int32_t>> applied;  // section, its file
  applied.reserve(sectionOf_.size());
  for (const auto& [fi, s] : sectionOf_) applied.emplace_back(s, fi);
  std::atomic<std::size_t> next{0};
  std::mutex findLock;
  std::mutex* const lock = threads > 1 ? &findLock : nullptr;
  const auto work = [this, &a, &applied, &next, lock] {
    std::string key;
    PathCache cache;
    for (std::size_t k; (k = next++) < applied.size();) {
      const auto [s, fi] = applied[k];
      std::vector<ResolvedProc>& resolved = resolvedProcs_[s];
      resolved.reserve(sections_[s].procs.size());
      for (const ProcRefs& procRefs : sections_[s].procs) {
        const int32_t p = FindProcOf(fi, procRefs.name, key);
        if (p == 0) continue;
        ResolvedProc proc{p, {}};
        proc.calls.reserve(procRefs.callees.size());
        for (const Callee& callee : procRefs.callees) {
          const int32_t cf = FileOf(a, callee.path, cache, lock);
          if (const int32_t cp = FindCallee(a, cf, callee.name, key))
            proc.calls.push_back({cp, cf});
        }
        resolved.push_back(std::move(proc));
      }
    }
  };
  std::vector<std::thread> workers;
  const std::size_t useful = std::min(static_cast<std::size_t>(std::max(threads, 1)),
                                      std::max<std::size_t>(applied.size(), 1));
  for (std::size_t w = 1; w < useful; ++w) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

// A library may hold the same procedure twice (two forms declaring it); phase 2 reached it
// through the public procedures, so the same search picks the same one here.
int32_t ReferencePart::FindCallee(const Analysis& a, int32_t fileIdx, std::string_view name,
                                  std::string& key) const {
  if (fileIdx > 0 && fileIdx <= a.NumFiles && a.Files[fileIdx].IsLibrary) {
    const int32_t k = a.FindPublicProc(name);
    if (k != 0 && a.Procs[k].FileIdx == fileIdx) return k;
  }
  return FindProcOf(fileIdx, name, key);
}

// FindProc through the index built by Resolve.
int32_t ReferencePart::FindProcOf(int32_t fileIdx, std::string_view name, std::string& key) const {
  if (fileIdx <= 0 || static_cast<std::size_t>(fileIdx) >= procsByFile_.size()) return 0;
  key.assign(TrimTrailingSpaces(name));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  const auto found = procsByFile_[fileIdx].find(key);
  return found == procsByFile_[fileIdx].end() ? 0 : found->second;
}

// In a fresh run a file's uses and references are recorded while that file is read; applying
// them at the file's own place keeps every relation list in the same order.
void ReferencePart::Apply(Analysis& a, int32_t fi) const {
  const auto at = sectionOf_.find(fi);
  if (at == sectionOf_.end()) return;
  const Section& section = sections_[at->second];
  for (const std::string_view path : section.uses)
    if (const int32_t used = FileOf(a, path, pathCache_)) a.AddFileUse(fi, used);
  for (const ResolvedProc& proc : resolvedProcs_[at->second]) {
    for (const ResolvedCall& call : proc.calls) {
      a.AddCall(proc.proc, call.callee);
      a.AddFileUse(fi, call.file);
    }
  }
  if (const auto uses = usesByFile_.find(fi); uses != usesByFile_.end()) {
    for (const IdentUse& use : uses->second) {
      a.Idents[use.ident].IsAlive = true;
      a.AddFileUse(fi, use.declaringFile);
      a.AddIdentRef(use.ident, fi);
    }
  }
}

}  // namespace vexilo::persist
