// The engine's only ways out, in the analysis' own terms: what the run did to the tables,
// its counters and progress, message boxes, the stop request and the yield. The window, the console
// program and the tests implement it.
#pragma once

#include <string>

#include "platform/version.h"

namespace vexilo {

inline constexpr const char* kProgramTitle = kProgramShortVersion;

enum class MessageIcon { None, Information, Exclamation, Stop };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

struct Message {
  std::string text;
  MessageIcon icon = MessageIcon::None;
  std::string title = kProgramTitle;
  MessageButtons buttons = MessageButtons::Ok;
};

// The "Open Project" file dialog.
struct FileDialogRequest {
  std::string title;
  std::string defaultExt;
  std::string filter;  // "description|patterns|description|patterns"
};

// Number labels of the main window that the engine writes.
enum class Counter {
  AllFiles,
  SourceFiles,
  TextFiles,
  BinaryFiles,
  SourceLines,
  SourceSize,
  Procedures,
  GlobalProcedures,
};

// How a run ended.
enum class RunEnd {
  Completed,  // both phases (or the phases asked for) ran through
  Stopped,    // the user stopped it; the tables keep what was filled
  NotOpened,  // the project file could not be read
};

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  virtual MessageAnswer ShowMessage(const Message& message) = 0;
  // A problem the window shows no box for (a listed file that cannot be read); the console
  // program prints it.
  virtual void ShowNotice(const std::string& /*text*/) {}

  // Files: entry fileIdx was added (AddFile), or taken back (what a damaged section of an
  // analysis file added); a listed Basic file turned out to be saved as text or binary
  // (phase 1 read it, or its section of the analysis file was loaded).
  virtual void FileListed(int /*fileIdx*/) {}
  virtual void FileUnlisted(int /*fileIdx*/) {}
  virtual void FileKindKnown(int /*fileIdx*/, bool /*binary*/) {}
  // A listed Basic file could not be read (missing, or not a readable file): it counts as
  // neither text nor binary.
  virtual void FileNotRead(int /*fileIdx*/) {}
  // The first binary file of a run or more; BinaryFiles counts them.
  virtual void BinaryFileFound() {}
  virtual void SetCounter(Counter /*counter*/, long long /*value*/) {}
  virtual void ResetCounters() {}
  // The project file's Title setting (empty without one).
  virtual void SetProjectTitle(const std::string& /*title*/) {}
  // The tables of the previous project no longer count: a new run begins.
  virtual void ProjectClosed() {}
  // Phase 1 has ended with these procedures: Procs holds every record, library procedures
  // appended, in its final order.
  virtual void ProcsListed() {}

  // The run's frame: the window's running state, its title, the project file read (Files
  // holds its entries), the icon of the icon form, the controls enabled once phase 1 has
  // ended, and the end of the run: completed, stopped by the user, or the project could not
  // be opened.
  virtual void SetBusy(bool /*busy*/) {}
  virtual std::string AskProjectFile(const FileDialogRequest& /*request*/) { return {}; }
  virtual void BeginRun() {}
  virtual void ShowProjectPath(const std::string& /*path*/) {}
  virtual void ProjectFileRead() {}
  virtual void ShowProjectIcon(int /*formFileIdx*/) {}
  virtual void PhaseOneCompleted() {}
  virtual void FinishRun(RunEnd /*end*/) {}
  // The file a phase is working on.
  virtual void FileStarted(int /*fileIdx*/) {}

  virtual void SetPhaseText(const std::string& /*text*/) {}
  virtual void SetProgress(long long /*done*/, long long /*total*/) {}

  // Tested at the designed points; must stay cheap.
  virtual bool StopRequested() { return false; }
  // Called once per line or record; a window processes pending events now and then.
  virtual void Yield() {}
  // Called every few milliseconds while the run waits for files read on worker threads; a
  // window processes pending events as often as it would while lines are read.
  virtual void YieldWhileWaiting() { Yield(); }
};

// A host that shows nothing and answers every message with OK.
class SilentHost : public EngineHost {
 public:
  MessageAnswer ShowMessage(const Message&) override { return MessageAnswer::Ok; }
};

}  // namespace vexilo
