// The real main window for tests: settings in a temporary directory, printed reports to PDF
// files in another, message boxes and file dialogs answered unseen and recorded; and fake
// browsing windows that record what the navigator is asked to show.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "browse/navigator.h"
#include "desktop/command_line.h"
#include "desktop/main_window.h"
#include "platform/host_files.h"
#include "settings/settings.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"

namespace vexilo::testing {

class WindowUnderTest {
 public:
  WindowUnderTest()
      : files_(platform::HostEnvironment::FromProcess()),
        settings_(files_, SettingsEnvironmentIn(configDir_.path())) {
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
    widgets::ClearProjectFileDialogRecord();
    Make();
  }
  ~WindowUnderTest() { widgets::SetAutoAnswerMessages(false); }

  // A new window over the same settings file (as the next start of the program).
  void Make() {
    window_.reset();
    window_ = std::make_unique<desktop::MainWindow>(
        files_, settings_,
        desktop::PrinterChoice{dialogs::QtPrinter::Target::PdfFile, pdfDir_.path()});
  }

  // Start-up with these command-line words, relative paths taken from the directory the
  // program is started in (the current directory unless one is set); then the start project
  // is opened (or the dialog asked) as the program does.
  void Start(const std::vector<std::string>& words, bool openProject = true) {
    const std::string startDir = startDir_.empty() ? QDir::currentPath().toStdString() : startDir_;
    window_->StartUp(desktop::ParseCommandLine(words, files_, startDir));
    if (openProject) window_->OpenStartProject();
  }
  void SetStartDirectory(const std::string& dir) { startDir_ = dir; }

  desktop::MainWindow& window() { return *window_; }
  settings::SettingsFile& settings() { return settings_; }
  const platform::HostFiles& files() const { return files_; }
  QString configDir() const { return configDir_.path(); }
  QString pdfDir() const { return pdfDir_.path(); }

  static settings::SettingsEnvironment SettingsEnvironmentIn(const QString& dir) {
    settings::SettingsEnvironment env;
    env.configHome = dir.toStdString();
    return env;
  }

 private:
  QTemporaryDir configDir_;
  QTemporaryDir pdfDir_;
  platform::HostFiles files_;
  settings::SettingsFile settings_;
  std::unique_ptr<desktop::MainWindow> window_;
  std::string startDir_;
};

// Registers a fake window for each of `kinds` (every kind when empty) while it lives and
// keeps every request in the order made.
class RecordingWindows {
 public:
  struct Shown {
    browse::WindowKind kind;
    browse::ShowRequest request;
  };

  explicit RecordingWindows(browse::Navigator& navigator,
                            std::vector<browse::WindowKind> kinds = {})
      : navigator_(navigator), kinds_(std::move(kinds)) {
    if (kinds_.empty())
      for (std::size_t k = 0; k < browse::kWindowKindCount; ++k)
        kinds_.push_back(static_cast<browse::WindowKind>(k));
    for (browse::WindowKind kind : kinds_)
      navigator_.Register(kind, [this, kind](const browse::ShowRequest& request) {
        shown.push_back({kind, request});
      });
  }
  ~RecordingWindows() {
    for (browse::WindowKind kind : kinds_) navigator_.Unregister(kind);
  }
  RecordingWindows(const RecordingWindows&) = delete;
  RecordingWindows& operator=(const RecordingWindows&) = delete;

  std::vector<Shown> shown;

 private:
  browse::Navigator& navigator_;
  std::vector<browse::WindowKind> kinds_;
};

}  // namespace vexilo::testing
