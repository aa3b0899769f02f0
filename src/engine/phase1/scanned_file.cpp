// A file scanned into tables of its own, and its merge into the project's tables.
#include "engine/phase1/scanned_file.h"

#include <algorithm>

#include "engine/phase1/declare_statement.h"
#include "engine/phase1/source_scanner.h"

namespace vexilo {

// Tables made with a file layer forget its remembered spellings, so the project's layer is
// copied in only once the tables stand.
ScannedFile::ScannedFile(const platform::HostFiles& files)
    : files_(files.environment()), tables_(host_, files_) {
  files_ = files;
}

void ScannedFile::Scan(int32_t fileIdx, const FileRecord& listed, int32_t numFiles,
                       const std::atomic<bool>* stop) {
  host_.events.clear();
  tables_.ClearRecords();
  tables_.Files[static_cast<std::size_t>(fileIdx_)] = FileRecord{};
  fileIdx_ = fileIdx;
  tables_.NumFiles = numFiles;
  tables_.Files[static_cast<std::size_t>(fileIdx)] = listed;
  deferrals_.redimLocals.clear();
  deferrals_.stop = stop;
  read_ = ScanFile(tables_, fileIdx, &deferrals_);
}

// Small scans keep their room for the next file.
void ScannedFile::Release() {
  constexpr int64_t kBigScan = 1 << 20;
  if (tables_.TotalBytes < kBigScan) return;
  tables_.ClearRecords();
  tables_.ReleaseRecordRoom();
}

void ScannedFile::RecordingHost::Replay(EngineHost& host, int32_t fileIdx) const {
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Notice:
        host.ShowNotice(e.text);
        break;
      case Event::Kind::KindKnown:
        host.FileKindKnown(fileIdx, e.binary);
        break;
      case Event::Kind::BinaryFound:
        host.BinaryFileFound();
        break;
    }
  }
}

// Procedures in their order, each with its locals, their texts moved; a ReDim name is kept
// only when no identifier of that name is visible in the file now, as the scan on the
// project's tables decides at the line (every identifier of the file is declared before its
// first procedure).
void ScannedFile::MergeProcsAndLocals(Analysis& a) {
  std::size_t nextRedim = 0;
  for (int32_t p = 1; p <= tables_.NumProcs; ++p) {
    ProcRecord& scanned = tables_.Procs[p];
    const int32_t firstLocal = scanned.FirstLocal, lastLocal = scanned.LastLocal;
    ProcRecord& proc = a.AddProc();
    proc = std::move(scanned);
    proc.FirstLocal = proc.LastLocal = 0;
    if (proc.IsPublic) a.AddPublicProc(proc);
    for (int32_t k = firstLocal; k != 0 && k <= lastLocal; ++k) {
      const std::string_view name = tables_.LocalNames[k].Name;
      while (nextRedim < deferrals_.redimLocals.size() && deferrals_.redimLocals[nextRedim] < k)
        ++nextRedim;
      const bool redim =
          nextRedim < deferrals_.redimLocals.size() && deferrals_.redimLocals[nextRedim] == k;
      if (redim && a.FindIdent(name, fileIdx_) != 0) continue;
      a.AddScannedLocal(name, a.NumProcs);
    }
    a.GrowProcsIfNearFull();
  }
}

bool ScannedFile::MergeInto(Analysis& a) {
  const Analysis& t = tables_;
  host_.Replay(a.host(), fileIdx_);
  a.TotalBytes += t.TotalBytes;
  a.TotalLines += t.TotalLines;

  FileRecord& file = a.Files[static_cast<std::size_t>(fileIdx_)];
  file = t.Files[static_cast<std::size_t>(fileIdx_)];
  if (t.NumProcs > 0) file.FirstProc += a.NumProcs;
  if (t.NumCtrls > 0) {
    file.FirstCtrl += a.NumCtrls;
    file.LastCtrl += a.NumCtrls;
  }
  if (t.NumIdents > 0) file.IdentCount = 0;  // counted again as they are added

  for (int32_t c = 1; c <= t.NumCtrls; ++c) a.Controls.push_back(t.Controls[c]);
  a.NumCtrls += t.NumCtrls;
  for (int32_t k = 1; k <= t.NumIdents; ++k) a.AddScannedIdent(t.Idents[k]);
  MergeProcsAndLocals(a);
  for (int32_t d = 1; d <= t.NumDeclares; ++d) AddScannedDeclare(a, t.Declares[d]);
  return read_;
}

}  // namespace vexilo
