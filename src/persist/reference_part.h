// The reference part of an analysis file, read whole into memory: per file its procedures'
// callees, the files it uses, and who references its identifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/string_map.h"
#include "persist/anl_items.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::persist {

class ReferencePart {
 public:
  // Reads from after "#START REFS" to "#END REFS"; false on any damage (error in reader).
  bool Read(ItemReader& reader);
  // Read with the files' pieces parsed on up to `threads` worker threads; the same result,
  // since a piece that does not read whole on its own is read again in turn.
  bool ReadOnThreads(ItemReader& reader, int threads);
  // Resolves the paths and names against the tables after phase 1, with up to `threads`
  // threads.
  void Resolve(const Analysis& analysis, int threads = 1);

  bool HasSection(int32_t fileIdx) const { return sectionOf_.count(fileIdx) != 0; }

  // The listed files as saved, each with its stamp (" SIZE NANOS", empty when it could not
  // be read); a part of an older writer has none.
  struct ListedFile {
    std::string_view path, stamp;
  };
  bool HasListed() const { return hasListed_; }
  const std::vector<ListedFile>& Listed() const { return listed_; }
  // What was glued to the pseudo-section's name: the part's checksum.
  std::string_view ListedTrailer() const { return listedTrailer_; }
  // Calls and file uses of the file, and its references to identifiers of any file.
  void Apply(Analysis& analysis, int32_t fileIdx) const;

 private:
  // Names and paths are views into the reader's text, which outlives the part.
  struct Callee {
    std::string_view name, path;
  };
  struct ProcRefs {
    std::string_view name;
    std::vector<Callee> callees;
  };
  struct IdentRefs {
    std::string_view name;
    std::vector<std::string_view> paths;
  };
  struct Section {
    std::string_view path;
    std::vector<ProcRefs> procs;
    bool hasUses = false;
    std::vector<std::string_view> uses;
    std::vector<IdentRefs> idents;
  };
  struct IdentUse {
    int32_t ident;
    int32_t declaringFile;
  };

  static bool ReadSection(ItemReader& reader, Section& section);
  // Where the pieces of the part lie, each up to the end of its "#END FILE" line.
  static std::vector<std::size_t> PieceEnds(std::string_view text, std::size_t start);
  bool ReadPieces(ItemReader& reader, std::size_t start, const std::vector<std::size_t>& ends,
                  int threads);
  bool ReadListed(ItemReader& reader);
  struct CachedPath {
    std::string_view path;
    int32_t fileIdx = 0;
  };
  using PathCache = std::vector<CachedPath>;
  // key: room for the lower-cased name, one per thread.
  int32_t FindProcOf(int32_t fileIdx, std::string_view name, std::string& key) const;
  // FindFile through a small cache: the part names the same few paths over and over. With
  // several threads each has its own cache and FindFile is asked under findLock.
  int32_t FileOf(const Analysis& analysis, std::string_view path, PathCache& cache,
                 std::mutex* findLock = nullptr) const;
  int32_t FindCallee(const Analysis& analysis, int32_t fileIdx, std::string_view name,
                     std::string& key) const;
  // The calls of the sections that are applied, resolved on up to `threads` threads once
  // every procedure index is built.
  void ResolveCalls(const Analysis& analysis, int threads);

  std::vector<Section> sections_;
  // The readers of the pieces read on threads: the strings they decoded, which views point
  // into.
  std::vector<std::unique_ptr<ItemReader>> pieceReaders_;
  bool hasListed_ = false;
  std::vector<ListedFile> listed_;
  std::string_view listedTrailer_;
  std::unordered_map<int32_t, std::size_t> sectionOf_;             // file -> its section
  std::unordered_map<int32_t, std::vector<IdentUse>> usesByFile_;  // referencing file -> uses
  // Per file, lower-cased procedure name -> its first procedure: the file's run for a source
  // file, its DLL procedures for a library (which has no FirstProc).
  std::vector<StringMap<int32_t>> procsByFile_;
  // A procedure's calls as phase 2 recorded them: each callee with its file.
  struct ResolvedCall {
    int32_t callee = 0, file = 0;
  };
  struct ResolvedProc {
    int32_t proc = 0;
    std::vector<ResolvedCall> calls;
  };
  std::vector<std::vector<ResolvedProc>> resolvedProcs_;  // by section
  static constexpr std::size_t kCachedPaths = 256;
  mutable PathCache pathCache_;  // the caller's, by a hash of the path's end
};

}  // namespace vexilo::persist
