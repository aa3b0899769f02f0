// The engine's only ways out: the main window's display operations, message boxes, the
// stop request and the yield. The window, the console program and the tests implement it.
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

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  virtual MessageAnswer ShowMessage(const Message& message) = 0;
  // A problem the window shows no box for (a listed file that cannot be read); the console
  // program prints it.
  virtual void ShowNotice(const std::string& /*text*/) {}

  // File list: one row per Files entry, its item data the entry's index.
  virtual void AddFileRow(const std::string& /*row*/, int /*fileIdx*/) {}
  virtual void AppendToFileRow(int /*fileIdx*/, const std::string& /*suffix*/) {}
  virtual void SelectFirstFileRow() {}
  virtual void ClearFileList() {}
  virtual void SetCounter(Counter /*counter*/, long long /*value*/) {}
  virtual void ResetCounters() {}
  virtual void ShowBinaryCounterInRed() {}
  virtual void SetProjectTitle(const std::string& /*title*/) {}

  // Procedure list: row k - 1 is procedure k.
  virtual void ClearProcList() {}
  virtual void AddProcRow(const std::string& /*row*/) {}

  // The run's frame: the window's running state, its title, the icon of the icon form, the
  // controls enabled once phase 1 has ended, and the end of the run ("Ready!" when
  // completed, "User Break" when stopped).
  virtual void SetBusy(bool /*busy*/) {}
  virtual std::string AskProjectFile(const FileDialogRequest& /*request*/) { return {}; }
  virtual void BeginRun() {}
  virtual void ShowProjectPath(const std::string& /*path*/) {}
  virtual void ProjectFileRead() {}
  virtual void ShowProjectIcon(int /*formFileIdx*/) {}
  virtual void PhaseOneCompleted() {}
  virtual void FinishRun(bool /*completed*/) {}
  // The file a phase is working on.
  virtual void FileStarted(int /*fileIdx*/) {}
  virtual void RemoveFileRow(int /*fileIdx*/) {}

  virtual void SetPhaseText(const std::string& /*text*/) {}
  virtual void SetProgress(long long /*done*/, long long /*total*/) {}

  // Tested at the designed points; must stay cheap.
  virtual bool StopRequested() { return false; }
  // Called once per line or record; a window processes pending events now and then.
  virtual void Yield() {}
};

// A host that shows nothing and answers every message with OK.
class SilentHost : public EngineHost {
 public:
  MessageAnswer ShowMessage(const Message&) override { return MessageAnswer::Ok; }
};

}  // namespace vexilo
