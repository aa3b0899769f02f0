// The analysis state: every table, counter and the project record, with the operations that
// are the only writers of the counters and relation lists. One object, owned by the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/chunked_table.h"
#include "engine/companion/lookup_tables.h"
#include "engine/host.h"
#include "engine/records.h"
#include "engine/string_map.h"
#include "engine/text_chains.h"
#include "engine/word_table.h"
#include "platform/host_files.h"

namespace vexilo {

namespace query {
struct Caches;
}
class SavedAnalysis;

class Analysis {
 public:
  Analysis(EngineHost& host, const platform::HostFiles& files);

  EngineHost& host() { return *host_; }
  const platform::HostFiles& files() const { return *files_; }

  // Tables; entry 0 of each is never used.
  std::vector<FileRecord> Files;
  std::vector<ProcRecord> Procs;
  ChunkedTable<IdentRecord> Idents;
  std::vector<ControlRecord> Controls;
  std::vector<DeclareRecord> Declares;
  std::vector<LocalNameRecord> LocalNames;
  std::vector<PublicProcEntry> PublicProcs;
  ProjectRecord Project;

  int32_t NumFiles = 0;
  int32_t NumProcs = 0;
  int32_t NumIdents = 0;
  int32_t NumCtrls = 0;
  int32_t NumDeclares = 0;
  int32_t NumLocals = 0;
  int32_t NumPublicProcs = 0;
  int32_t ProcCap = 0;
  int32_t IdentCap = 0;
  int32_t PublicProcCap = 0;

  // The project icon is still the program's own: no icon form, or its icon could not be
  // loaded. Set by whoever shows the icon form's icon (the driver's ShowProjectIcon hook).
  bool HasDefaultIcon = true;
  int AnalysisPhase = 0;
  bool AnalysisRunning = false;
  bool AnalysisCompleted = false;
  std::string ProjectPath;
  int64_t TotalBytes = 0;
  int64_t TotalLines = 0;
  // The threads a run reads files on; 0: one per core, 1: all on the caller's thread.
  int Jobs = 0;
  // Declares of this run that found Files full, so their library had no entry for them.
  int32_t DroppedDeclares = 0;

  LookupTables Lookups;
  int32_t KeywordTable = 0;

  void ResetProject();
  // Empties the records for the scan of one file into these tables, keeping their room; Files,
  // the host and the file layer stay. For tables that stand apart from the project's.
  void ClearRecords();
  // After ClearRecords: the tables' room shrinks back to what a new project starts with.
  void ReleaseRecordRoom();
  // Room, not records, for the procedures, locals and public procedures that sourceBytes of
  // sources hold in a usual project: tables grown a step at a time as a big project is merged
  // are copied again and again. The room a table has already is kept.
  void ReserveRecordRoom(int64_t sourceBytes);
  // Unloads the keyword look-up table of phase 2, when loaded.
  void ReleaseLookupTables();
  // A saved analysis a run is done with, freed on a thread of its own: freeing its text and
  // parts took a millisecond or more at the end of every reopen. The next release, and the
  // end of the tables, wait for it.
  void ReleaseLater(std::unique_ptr<SavedAnalysis> saved);

  // The table sizes at one moment, to take back every record added after it (a section of
  // an analysis file that turned out to be damaged).
  struct Marks {
    int32_t files, procs, idents, ctrls, declares, locals, publicProcs;
    int64_t totalBytes, totalLines;
  };
  Marks Mark() const;
  void RollBack(const Marks& marks);

  // Record creation; the new record is the last entry of its table.
  void AddFile(const std::string& path);
  void AddIdent(int32_t fileIdx, std::string_view keyword, std::string_view name,
                std::string_view extra, std::string_view typeName);
  // The same for a name known to be the first of its kind in its file (letter case ignored),
  // so the check for one declared before is left out.
  void AddFirstIdent(int32_t fileIdx, std::string_view keyword, std::string_view name,
                     std::string_view extra, std::string_view typeName);
  // An identifier scanned into other tables, with its texts and flags.
  void AddScannedIdent(const IdentRecord& scanned);
  void AddControl(int32_t fileIdx, std::string_view className, std::string_view name);
  // A file's controls made elsewhere, in order, as AddControl and a move of each would add.
  void AddFileControls(int32_t fileIdx, std::vector<ControlRecord>& records);
  void AddDeclare(std::string_view aliasName, std::string_view declText, const ProcRecord& proc);
  void AddLocal(std::string_view name, int32_t procIdx);
  // A local scanned into other tables (its name stored already) for procedure procIdx.
  void AddScannedLocal(std::string_view name, int32_t procIdx);
  // Locals scanned into other tables for procedures firstProc, firstProc + 1, ...:
  // counts[k] of the names, in order, for the k-th; as many AddLocal calls, at once. The
  // names are texts of `texts`, which the tables' pool takes over.
  void AddScannedLocals(int32_t firstProc, const std::vector<int32_t>& counts,
                        const std::vector<LocalNameRecord>& names, TextPool&& texts);
  void AddPublicProc(const ProcRecord& proc);
  // The Files entry of a library a Declare names: the last entry with exactly that path, or
  // a new entry marked IsLibrary; 0 when Files is full (counted in DroppedDeclares).
  int32_t LibraryFile(const std::string& path);
  // Where a library name was found on the search path during this run (the search touches
  // many directories, and a project declares from the same few libraries again and again).
  const std::string* CachedLibraryPath(std::string_view lib) const;
  void CacheLibraryPath(std::string_view lib, std::string path);
  // A new, empty procedure record at NumProcs + 1 (the table grows if it must).
  ProcRecord& AddProc();
  // The record made elsewhere, moved in at NumProcs + 1.
  ProcRecord& AddProc(ProcRecord&& record);
  // A file's procedures made elsewhere, moved in from NumProcs + 1 in order with fileIdx as
  // their file, as AddProc one by one, and AddPublicProc for each public one, would: the
  // first of them is the file's declarations when the file has no procedure yet.
  // publicNames[k] is the trimmed name of the k-th public one.
  void AddFileProcs(int32_t fileIdx, std::vector<ProcRecord>& records,
                    std::vector<std::string>& publicNames);
  // The growth step of phase 1 and the analysis file reader: within 2 of the capacity.
  void GrowProcsIfNearFull();
  void SetProcCap(int32_t cap);

  // Relations; limits and duplicates are dropped silently.
  void AddCall(int32_t caller, int32_t callee);
  // The same without the generation's bump, for threads adding the calls of different callers
  // at once (the caller bumps it once after); true when the call was added.
  bool AddCallKeepingGeneration(int32_t caller, int32_t callee);
  void AddFileUse(int32_t user, int32_t used);
  void AddIdentRef(int32_t identIdx, int32_t fileIdx);

  // Look-ups; letter case ignored, stored names compared without trailing blanks.
  int32_t FindFile(std::string_view path) const;
  // The same with the caller's room for the key: safe from several threads at once.
  int32_t FindFile(std::string_view path, std::string& key) const;
  int32_t FindProc(int32_t fileIdx, std::string_view name) const;
  int32_t FindIdent(std::string_view name, int32_t fileIdx) const;
  int32_t FindLocal(std::string_view name, int32_t procIdx) const;
  int32_t FindPublicProc(std::string_view name) const;
  int32_t NextProcLine(int32_t procIdx) const;

  void SortPublicProcs(int32_t lo, int32_t hi);

  // Changes when a run begins and ends, when the tables are emptied or rolled back, and when
  // a procedure or a call is added: the query layer's caches, and windows that stay open
  // during a run, compare it to know that what they read may have changed.
  uint64_t Generation() const { return generation_; }
  void BumpGeneration() { ++generation_; }
  // The query layer's caches (engine/query/caches.h), made on first use.
  std::shared_ptr<query::Caches>& QueryCaches() const { return queryCaches_.caches; }

 private:
  // The next Idents entry, counted for its file; the table grows if it must.
  IdentRecord& NewIdent(int32_t fileIdx);
  void ReindexIdentName(int32_t identIdx);
  // Whether the file already has a module-level identifier of this (stored) name.
  bool DeclaredInFile(std::string_view name, int32_t fileIdx) const;
  // Entry k's text for identsByName_.
  auto IdentNameOf() const {
    return [this](int32_t k) -> std::string_view { return Idents[k].Name(); };
  }
  int32_t SearchPublicProcs(std::string_view name) const;
  // AddIdent after its check; stored: the name cut to length.
  void AddNamedIdent(int32_t fileIdx, std::string_view keyword, std::string_view stored,
                     std::string_view extra, std::string_view typeName);

  EngineHost* host_;
  const platform::HostFiles* files_;
  // The texts of Idents; shared by copies of the tables, renewed with a new project.
  std::shared_ptr<TextPool> textPool_;
  // The Idents entries of each name, letter case ignored, in table order, for FindIdent.
  TextChains<true> identsByName_;
  // Lower-cased path -> first Files entry, for FindFile.
  StringMap<int32_t> filesByPath_;
  // FindPublicProc's answer for each lower-cased name of PublicProcs, made when the table is
  // sorted and dropped when it changes. Phase 2 asks from several threads, so a look-up
  // never writes.
  // In parts, so that the team that sorts the table also fills the index.
  PartedWordTable<int32_t, 8> publicProcIndex_;  // lower-cased name -> its procedure
  bool publicProcsIndexed_ = false;
  void DropPublicProcIndex();
  // The index's parts that are member's of a team of members (all of it for 0 of 1).
  // sortedKeys, hashes: the lower-cased names in table order and their hashes, when the whole
  // table was just sorted; null otherwise.
  void IndexPublicProcs(const std::vector<std::string>* sortedKeys,
                        const std::vector<uint64_t>* hashes, int member, int members);
  StringMap<std::string> libraryPaths_;
  mutable std::string key_;
  // A copy of the tables starts without caches: they describe the tables they were made of.
  struct CacheSlot {
    std::shared_ptr<query::Caches> caches;
    CacheSlot() = default;
    CacheSlot(const CacheSlot&) {}
    CacheSlot& operator=(const CacheSlot&) {
      caches.reset();
      return *this;
    }
  };

  uint64_t generation_ = 0;
  mutable CacheSlot queryCaches_;
  // Not copied: the release belongs to the tables that started it.
  struct ReleaseSlot {
    std::thread thread;
    ReleaseSlot() = default;
    ReleaseSlot(const ReleaseSlot&) {}
    ReleaseSlot& operator=(const ReleaseSlot&) { return *this; }
    ~ReleaseSlot() { Wait(); }
    void Wait() {
      if (thread.joinable()) thread.join();
    }
  };
  ReleaseSlot release_;
};

}  // namespace vexilo
