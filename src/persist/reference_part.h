// The reference part of an analysis file, read whole into memory: per file its procedures'
// callees, the files it uses, and who references its identifiers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/word_table.h"
#include "persist/anl_items.h"

namespace vexilo {
class Analysis;
class CallGathering;
}  // namespace vexilo

namespace vexilo::persist {

class ReferencePart {
 public:
  ReferencePart();
  ~ReferencePart();
  ReferencePart(ReferencePart&&) noexcept;
  ReferencePart& operator=(ReferencePart&&) noexcept;

  // Reads from after "#START REFS" to "#END REFS"; false on any damage (error in reader).
  bool Read(ItemReader& reader);
  // Read with the files' pieces parsed on up to `threads` worker threads; the same result,
  // since a piece that does not read whole on its own is read again in turn.
  bool ReadOnThreads(ItemReader& reader, int threads);
  // Begins what ReadOnThreads does on a thread of its own, over `text` from `start` (just
  // after the "#START REFS" line), while the caller goes on; the text must outlive the part.
  // A later ReadOnThreads with a reader over the same text at that place waits for it and
  // ends as it would have ended itself: the same result, the reader at the same place with
  // the same error.
  void StartReading(std::string_view text, std::size_t start, int threads);
  bool ReadingAhead() const { return ahead_ != nullptr; }
  // Resolves the paths and names against the tables after phase 1, with up to `threads`
  // threads.
  void Resolve(const Analysis& analysis, int threads = 1) {
    BeginResolve(analysis, threads);
    FinishResolve();
  }
  // Resolve in two calls, so that the caller may sort the public procedures in between: only
  // reading the tables, threads make what needs no sorted public procedures meanwhile. The
  // analysis must outlive the part or FinishResolve, and the part must not be moved between.
  void BeginResolve(const Analysis& analysis, int threads);
  void FinishResolve();

  bool HasSection(int32_t fileIdx) const {
    return fileIdx > 0 && static_cast<std::size_t>(fileIdx) < sectionOfFile_.size() &&
           sectionOfFile_[fileIdx] >= 0;
  }

  // The listed files as saved, each with its stamp (" SIZE NANOS", empty when it could not
  // be read); a part of an older writer has none.
  struct ListedFile {
    std::string_view path, stamp;
  };
  bool HasListed() const { return hasListed_; }
  const std::vector<ListedFile>& Listed() const { return listed_; }
  // What was glued to the pseudo-section's name: the part's checksum.
  std::string_view ListedTrailer() const { return listedTrailer_; }
  // Calls and file uses of the file, and its references to identifiers of any file; only
  // the file uses once ApplyAhead has run.
  void Apply(Analysis& analysis, int32_t fileIdx) const;
  // When every file with a section is applied and none is read again: the calls and the
  // identifier references of all of them at once, on up to `threads` threads, with the
  // lists as Apply in file order makes them. Bumps the generation once if a call was added.
  // With a gathering, each file's calls for the dead-code walk are gathered once they are in.
  void ApplyAhead(Analysis& analysis, int threads, CallGathering* gathering = nullptr);

 private:
  // Names and paths are views into the reader's text, which outlives the part. A section keeps
  // its lists in a few flat vectors: each procedure and identifier holds its run of them.
  struct Callee {
    std::string_view name, path;
  };
  struct ProcRefs {
    std::string_view name;
    uint32_t firstCallee = 0, callees = 0;
  };
  struct IdentRefs {
    std::string_view name;
    uint32_t firstPath = 0, paths = 0;
  };
  // An identifier of the section's file that a file references.
  struct IdentUse {
    int32_t ident = 0, declaringFile = 0, referencingFile = 0;
  };
  // A procedure's calls as phase 2 recorded them, a run of the section's resolved callees.
  struct ResolvedProc {
    int32_t proc = 0;
    uint32_t firstCall = 0, calls = 0;
  };
  struct Section {
    std::string_view path;
    std::vector<ProcRefs> procs;
    std::vector<Callee> callees;
    bool hasUses = false;
    std::vector<std::string_view> uses;
    std::vector<IdentRefs> idents;
    std::vector<std::string_view> identPaths;
    // Made by Resolve when the section is the one applied for its file (the first of it).
    int32_t file = 0;
    std::vector<ResolvedProc> resolved;
    std::vector<int32_t> calls;
    // The files Apply adds to the file's uses, in the order a fresh run meets them, each once.
    std::vector<int32_t> usedFiles;
  };

  static bool ReadSection(ItemReader& reader, Section& section);
  struct Ahead;
  bool FinishReading(ItemReader& reader);
  // Where the pieces of the part lie, each up to the end of its "#END FILE" line.
  static std::vector<std::size_t> PieceEnds(std::string_view text, std::size_t start);
  bool ReadPieces(ItemReader& reader, std::size_t start, const std::vector<std::size_t>& ends,
                  int threads);
  bool ReadListed(ItemReader& reader);
  struct CachedPath {
    std::string_view path;
    int32_t fileIdx = 0;
  };
  // FindFile through a small cache of each thread's own: the part names the same few paths
  // over and over.
  struct PathCache {
    std::vector<CachedPath> slots;
    std::string key;
  };
  static int32_t FileOf(const Analysis& analysis, std::string_view path, PathCache& cache);

  // Per file, lower-cased procedure name -> its first procedure: the file's run for a source
  // file, its DLL procedures for a library (which has no FirstProc). A look-up compares with
  // the table's own copy of the names, not with the procedure records, which lie far apart.
  using ProcTable = WordTable<int32_t>;
  static void IndexProc(const Analysis& analysis, ProcTable& table, int32_t procIdx);
  // The procedures of library files, which have no FirstProc, in a stretch of the table.
  static void LibraryProcsIn(const Analysis& analysis, int32_t first, int32_t last,
                             std::vector<int32_t>& procs);
  void IndexLibraryProcs(const Analysis& analysis,
                         const std::vector<std::vector<int32_t>>& stretches);
  int32_t FindProcOf(int32_t fileIdx, std::string_view name) const;
  int32_t FindCallee(const Analysis& analysis, int32_t fileIdx, std::string_view name) const;

  // A run of an applied section's identifiers, whose references Resolve makes in one go: a
  // module of globals can have tens of thousands, more than a thread's fair share.
  struct IdentRun {
    std::size_t section = 0;
    uint32_t first = 0, last = 0;  // [first, last) of the section's idents
  };
  std::vector<IdentRun> IdentRuns(const std::vector<std::size_t>& applied) const;
  // The work of Resolve on a section that is applied: its identifiers' references, then its
  // calls and the files it uses, once the procedure tables and the references by file stand.
  void ResolveIdents(const Analysis& analysis, const IdentRun& run, PathCache& cache,
                     std::vector<IdentUse>& uses) const;
  // Which files reference identifiers of which, marked from any thread.
  class FilePairs {
   public:
    explicit FilePairs(int32_t numFiles)
        : side_(static_cast<std::size_t>(numFiles) + 1),
          marks_(std::make_unique<std::atomic<uint8_t>[]>(side_ * side_)) {}
    void Mark(int32_t declaring, int32_t referencing) {
      marks_[Slot(declaring, referencing)].store(1, std::memory_order_relaxed);
    }
    bool Marked(int32_t declaring, int32_t referencing) const {
      return marks_[Slot(declaring, referencing)].load(std::memory_order_relaxed) != 0;
    }

   private:
    std::size_t Slot(int32_t declaring, int32_t referencing) const {
      return static_cast<std::size_t>(declaring) * side_ + static_cast<std::size_t>(referencing);
    }
    std::size_t side_;
    std::unique_ptr<std::atomic<uint8_t>[]> marks_;
  };
  // declaringFiles: the files of the applied sections in section order. Without libraries
  // (before the public procedures are sorted and the libraries' procedures indexed), a
  // section with a call into a library is left as it was, and false returned.
  bool ResolveCalls(const Analysis& analysis, Section& section, PathCache& cache,
                    const std::vector<int32_t>& declaringFiles, const FilePairs& referenced,
                    std::vector<uint32_t>& seenFiles, uint32_t stamp, bool libraries) const;
  // The identifier references grouped by referencing file, in the order of the runs.
  void GroupIdentUses(int32_t numFiles, std::vector<std::vector<IdentUse>>& runs);
  // The work of ApplyAhead: a section's calls, and the references to a stretch of
  // identifiers in file order; each touches records no other thread touches.
  bool ApplyCallsOf(Analysis& analysis, const Section& section) const;
  struct FileRef {
    int32_t ident, referencingFile;  // left unset: a table of them is written before it is read
  };
  static void ApplyIdentRefs(Analysis& analysis, const FileRef* from, const FileRef* to);

  std::unique_ptr<Ahead> ahead_;  // the reading begun by StartReading
  std::vector<Section> sections_;
  // The readers of the pieces read on threads: the strings they decoded, which views point
  // into.
  std::vector<std::unique_ptr<ItemReader>> pieceReaders_;
  bool hasListed_ = false;
  std::vector<ListedFile> listed_;
  std::string_view listedTrailer_;
  std::vector<int32_t> sectionOfFile_;  // by file: its section, -1 when none
  // The references to identifiers by referencing file: file f's run starts at
  // identUsesFrom_[f] and ends at identUsesFrom_[f + 1].
  struct IdentRef {
    int32_t ident = 0, declaringFile = 0;
  };
  std::vector<IdentRef> identUsesByFile_;
  std::vector<uint32_t> identUsesFrom_;
  std::vector<ProcTable> procTables_;  // by file
  bool appliedAhead_ = false;
  // Between BeginResolve and FinishResolve; last, so that it goes first, joining its threads
  // before what they read.
  struct Resolving;
  std::unique_ptr<Resolving> resolving_;
  static constexpr std::size_t kCachedPaths = 1024;
};

}  // namespace vexilo::persist
