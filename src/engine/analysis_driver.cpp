// Sequencing an analysis run.
#include "engine/analysis_driver.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/analysis.h"
#include "engine/library_procs.h"
#include "engine/ordered_jobs.h"
#include "engine/path_utils.h"
#include "engine/phase1/parallel_scan.h"
#include "engine/phase1/source_scanner.h"
#include "engine/phase2/dead_code.h"
#include "engine/phase2/parallel_references.h"
#include "engine/phase2/reference_analysis.h"
#include "engine/project_file.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

struct FileCounts {
  long long source = 0, text = 0, binary = 0;
};

void ShowPhaseOneCounters(Analysis& a, const FileCounts& counts) {
  EngineHost& host = a.host();
  host.SetCounter(Counter::SourceFiles, counts.source);
  host.SetCounter(Counter::TextFiles, counts.text);
  host.SetCounter(Counter::BinaryFiles, counts.binary);
  host.SetCounter(Counter::SourceLines, a.TotalLines);
  host.SetCounter(Counter::SourceSize, a.TotalBytes / 1024);
  host.SetCounter(Counter::Procedures, a.NumProcs);
  host.SetCounter(Counter::GlobalProcedures, a.NumPublicProcs);
}

// Phase 1 over the entries the project file gave; library entries added meanwhile are not
// scanned. Without an analysis file the files are scanned on worker threads when the run has
// more than one (with one, whether a file's saved section is used depends on the files
// before it, so each is scanned in its turn). False when stopped.
bool PhaseOne(Analysis& a, SavedAnalysis* saved) {
  EngineHost& host = a.host();
  const int32_t listed = a.NumFiles;
  std::unique_ptr<ParallelScan> parallel;
  if (!saved && RunThreads(a.Jobs) > 1 && listed > 1) {
    std::vector<int64_t> sizes = ListedFileSizes(a, listed);
    int64_t bytes = 0;
    for (const int64_t size : sizes) bytes += size;
    const int threads = UsefulThreads(a.Jobs, listed, bytes);
    if (threads > 1)
      parallel = std::make_unique<ParallelScan>(a, listed, threads, std::move(sizes));
  }
  FileCounts counts;
  for (int32_t i = 1; i <= listed; ++i) {
    if (saved) saved->MatchSection(a, i);
    host.SetProgress(i, listed);
    host.FileStarted(i);
    bool read = true;
    if (parallel) {
      if (!parallel->MergeNext(i, &read)) return false;
    } else if (!a.Files[i].Unchanged || !saved->LoadFileSection(a, i)) {
      read = ScanFile(a, i);
    }
    const FileRecord& file = a.Files[i];
    if (file.IsBasic) {
      ++counts.source;
      // A file that could not be read is neither: it counts as not found.
      if (!read)
        host.FileNotRead(i);
      else
        ++(file.IsBinary ? counts.binary : counts.text);
    }
    ShowPhaseOneCounters(a, counts);
    if (host.StopRequested()) return false;
  }
  return true;
}

void ShowProjectIcon(Analysis& a) {
  if (a.Project.IconForm.empty()) return;
  for (int32_t i = 1; i <= a.NumFiles; ++i) {
    const FileRecord& file = a.Files[i];
    if (file.IsForm && EqualsIgnoreCase(TrimTrailingSpaces(file.FormName), a.Project.IconForm)) {
      a.host().ShowProjectIcon(i);
      return;
    }
  }
}

// With the saved analysis when phase 2 follows, whose references are begun meanwhile.
void CompletePhaseOne(Analysis& a, SavedAnalysis* saved) {
  ShowProjectIcon(a);
  if (a.DroppedDeclares > 0)
    a.host().ShowNotice(
        std::to_string(a.DroppedDeclares) +
        (a.DroppedDeclares == 1 ? " Declare statement was" : " Declare statements were") +
        " ignored: the project has " + std::to_string(kMaxFiles) +
        " files already, so their libraries have no entry.");
  AppendLibraryProcs(a);
  a.host().ProcsListed();
  if (saved) saved->BeginReferences(a);
  a.SortPublicProcs(1, a.NumPublicProcs);
  a.AnalysisPhase = 1;
  a.host().PhaseOneCompleted();
  a.host().SetPhaseText("2/2");
  a.host().SetProgress(0, a.TotalBytes);
}

// Phase 2 in Files order: a file's references come from the analysis file when it has them,
// else from reading the file again, on worker threads when the run has more than one. False
// when stopped. When every call is in before the loop, the dead-code walk goes on meanwhile,
// in *marking.
bool PhaseTwo(Analysis& a, SavedAnalysis* saved, const platform::HostFiles& workerFiles,
              std::unique_ptr<AliveMarking>* marking) {
  const bool savedRefs = saved && saved->ReadReferences(a);
  LoadPhaseTwoTables(a);
  std::vector<int32_t> reread;
  for (int32_t i = 1; i <= a.NumFiles; ++i)
    if (!(savedRefs && saved->HasReferences(a, i))) reread.push_back(i);
  // With no file read again the order across files is the saved part's alone: the calls and
  // identifier references of all files go in at once, on threads, and the loop does the rest.
  if (savedRefs && reread.empty()) {
    if (const int ahead = UsefulThreads(a.Jobs, a.NumFiles, a.TotalBytes); ahead > 1) {
      auto gathering = std::make_unique<CallGathering>(a);
      saved->ApplyReferencesAhead(a, ahead, gathering.get());
      // The loop adds only file uses, and no procedure record changes until it ends.
      *marking = std::make_unique<AliveMarking>(a, std::move(gathering));
    }
  }
  const int threads = UsefulThreads(a.Jobs, static_cast<int64_t>(reread.size()), a.TotalBytes);
  std::unique_ptr<ParallelReferences> parallel;
  if (threads > 1)
    parallel = std::make_unique<ParallelReferences>(a, std::move(reread), threads, workerFiles);
  ReferenceMarks marks;
  if (!parallel) marks.Fit(a);
  ByteProgress progress;
  for (int32_t i = 1; i <= a.NumFiles; ++i) {
    a.host().FileStarted(i);
    if (savedRefs && saved->HasReferences(a, i)) {
      saved->ApplyReferences(a, i);
      // The size phase 1 read when it found the file unchanged: no second status read.
      platform::FileStat stat;
      if (const int64_t size = saved->UnchangedSize(i); size >= 0)
        progress.finished += size;
      else if (a.files().Stat(a.Files[i].Path, &stat))
        progress.finished += stat.size;
      a.host().SetProgress(progress.finished, a.TotalBytes);
    } else {
      // Decision counts loaded with the file's section are counted afresh.
      if (a.Files[i].Unchanged)
        for (const int32_t p : query::ProcsOfFile(a, i)) a.Procs[p].Decisions = 0;
      if (parallel ? !parallel->ApplyNext(i, progress) : !AnalyzeFileRefs(a, i, progress, marks))
        return false;
    }
    if (a.host().StopRequested()) return false;
  }
  return true;
}

OpenResult PhaseTwoAndDeadCode(Analysis& a, SavedAnalysis* saved,
                               const platform::HostFiles& workerFiles) {
  std::unique_ptr<AliveMarking> marking;
  if (!PhaseTwo(a, saved, workerFiles, &marking)) return OpenResult::Stopped;
  if (marking)
    marking->Finish(a);
  else
    MarkAlive(a);
  a.AnalysisPhase = 2;
  a.AnalysisCompleted = true;
  return OpenResult::Completed;
}

// The phases of one run, as far as depth asks.
OpenResult RunPhases(Analysis& a, SavedAnalysis* saved, RunDepth depth) {
  EngineHost& host = a.host();

  host.SetBusy(false);
  host.SetPhaseText("1/2");
  host.SetProgress(0, a.NumFiles);
  // Phase 2's workers copy the file layer as it stands before phase 1 searched the path for
  // libraries: the directories it listed then are of no use to them.
  std::unique_ptr<platform::HostFiles> workerFiles;
  if (RunThreads(a.Jobs) > 1) workerFiles = std::make_unique<platform::HostFiles>(a.files());
  if (!PhaseOne(a, saved)) return OpenResult::Stopped;
  CompletePhaseOne(a, depth == RunDepth::PhaseOne ? nullptr : saved);
  if (depth == RunDepth::PhaseOne) return OpenResult::Completed;
  return PhaseTwoAndDeadCode(a, saved, workerFiles ? *workerFiles : a.files());
}

}  // namespace

ChosenFiles ChooseProjectFiles(const std::string& path) {
  ChosenFiles chosen;
  if (FileExt(path).empty()) {
    chosen.projectPath = WithExtensionAsWritten(path, "mak");
  } else if (ToLowerAscii(FileExt(path)) == "anl") {
    chosen.analysisPath = path;
    chosen.projectPath = WithExtensionAsWritten(path, "mak");
  } else {
    chosen.projectPath = path;
  }
  return chosen;
}

OpenResult OpenProject(Analysis& a, const std::string& path, const SavedAnalysisOpener& opener,
                       RunDepth depth) {
  // The companion library is part of the program, so its presence check always succeeds.
  EngineHost& host = a.host();
  host.SetBusy(true);
  std::string chosen = path;
  if (chosen.empty()) {
    chosen =
        host.AskProjectFile({"Open Project", "*.mak", "Project files|*.mak;*.anl|All files|*.*"});
    host.Yield();
  }
  if (chosen.empty()) {
    host.SetBusy(false);
    return OpenResult::NotOpened;
  }
  const ChosenFiles files = ChooseProjectFiles(chosen);

  host.ProjectClosed();
  host.SetProgress(0, 1);
  a.ReleaseLookupTables();
  a.AnalysisRunning = true;
  a.BumpGeneration();
  a.AnalysisCompleted = false;
  host.BeginRun();
  host.Yield();
  a.ProjectPath = files.projectPath;
  host.ShowProjectPath(a.ProjectPath);

  OpenResult result = OpenResult::NotOpened;
  RunEnd end = RunEnd::NotOpened;
  if (ReadMakFile(a, a.ProjectPath)) {
    host.ProjectFileRead();
    std::unique_ptr<SavedAnalysis> saved;
    if (!files.analysisPath.empty() && opener) saved = opener(a, files.analysisPath);
    result = Analyze(a, saved.get(), depth);
    end = a.AnalysisCompleted ? RunEnd::Completed : RunEnd::Stopped;
    a.ReleaseLater(std::move(saved));
  }
  a.AnalysisRunning = false;
  a.BumpGeneration();
  host.FinishRun(end);
  host.SetBusy(false);
  return result;
}

OpenResult AnalyzePhaseTwo(Analysis& a) {
  a.BumpGeneration();
  const OpenResult result = PhaseTwoAndDeadCode(a, nullptr, a.files());
  a.BumpGeneration();
  return result;
}

OpenResult Analyze(Analysis& a, SavedAnalysis* saved, RunDepth depth) {
  a.BumpGeneration();
  const OpenResult result = RunPhases(a, saved, depth);
  a.BumpGeneration();
  return result;
}

}  // namespace vexilo
