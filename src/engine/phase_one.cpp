// Sequencing phase 1 and its completion.
#include "engine/phase_one.h"

#include "engine/analysis.h"
#include "engine/library_procs.h"
#include "engine/path_utils.h"
#include "engine/phase1/source_scanner.h"

namespace vexilo {
namespace {

void ShowPhaseOneCounters(Analysis& a, long long sourceFiles, long long textFiles,
                          long long binaryFiles) {
  EngineHost& host = a.host();
  host.SetCounter(Counter::SourceFiles, sourceFiles);
  host.SetCounter(Counter::TextFiles, textFiles);
  host.SetCounter(Counter::BinaryFiles, binaryFiles);
  host.SetCounter(Counter::SourceLines, a.TotalLines);
  host.SetCounter(Counter::SourceSize, a.TotalBytes / 1024);
  host.SetCounter(Counter::Procedures, a.NumProcs);
  host.SetCounter(Counter::GlobalProcedures, a.NumPublicProcs);
}

}  // namespace

// A stop leaves before the completion steps, so the library procedures, the procedure list, the
// sort and AnalysisPhase 1 come only after every listed file is scanned.
bool RunPhaseOne(Analysis& a) {
  EngineHost& host = a.host();
  host.SetPhaseText("1/2");
  // Library entries that Declare statements add during the loop are not scanned.
  const int32_t listed = a.NumFiles;
  host.SetProgress(0, listed);
  long long sourceFiles = 0, textFiles = 0, binaryFiles = 0;
  for (int32_t i = 1; i <= listed; ++i) {
    host.SetProgress(i, listed);
    ScanFile(a, i);
    // Looked up after ScanFile, since scanning can add file entries and the flags tested below
    // must be those the scan left.
    const FileRecord& file = a.Files[i];
    if (file.IsBasic) {
      ++sourceFiles;
      ++(file.IsBinary ? binaryFiles : textFiles);
    }
    ShowPhaseOneCounters(a, sourceFiles, textFiles, binaryFiles);
    // Tested after the counters are shown, so they include the file just scanned.
    if (host.StopRequested()) return false;
  }
  // Must precede FillProcList, which walks up to NumProcs as it stands then.
  AppendLibraryProcs(a);
  FillProcList(a);
  a.SortPublicProcs(1, a.NumPublicProcs);
  a.AnalysisPhase = 1;
  host.SetPhaseText("2/2");
  host.SetProgress(0, a.TotalBytes);
  return true;
}

void FillProcList(Analysis& a) {
  a.host().ClearProcList();
  for (int32_t i = 1; i <= a.NumProcs; ++i) {
    const ProcRecord& proc = a.Procs[i];
    std::string row;
    // Procedures with FileIdx 1, 1, 2 give name, blank, name; the first is compared with entry 0.
    // An index above NumFiles has no file record to read, so its row stays unnamed.
    if (proc.FileIdx > a.Procs[i - 1].FileIdx && proc.FileIdx <= a.NumFiles)
      row = FileNameOnly(a.Files[proc.FileIdx].Path);
    row += "\t" + proc.Name;
    a.host().AddProcRow(row);
  }
}

}  // namespace vexilo
