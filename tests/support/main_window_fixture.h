// The real main window for tests: settings in a temporary directory, printed reports to PDF
// files in another, message boxes and file dialogs answered unseen and recorded.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/project_file_dialog.h"
#include "shell/settings/settings.h"

namespace vexilo::testing {

class WindowUnderTest {
 public:
  WindowUnderTest()
      : files_(platform::HostEnvironment::FromProcess()),
        settings_(files_, SettingsEnvironmentIn(configDir_.path())) {
    shell::ClearMessageRecord();
    shell::SetAutoAnswerMessages(true);
    shell::ClearProjectFileDialogRecord();
    Make();
  }
  ~WindowUnderTest() { shell::SetAutoAnswerMessages(false); }

  // A new window over the same settings file (as the next start of the program).
  void Make() {
    window_.reset();
    window_ = std::make_unique<shell::MainWindow>(
        files_, settings_,
        shell::PrinterChoice{browse::QtPrinter::Target::PdfFile, pdfDir_.path()});
  }

  // Start-up with these command-line words, relative paths taken from the current directory;
  // then the start project is opened (or the dialog asked) as the program does.
  void Start(const std::vector<std::string>& words, bool openProject = true) {
    window_->StartUp(shell::ParseCommandLine(words, files_, QDir::currentPath().toStdString()));
    if (openProject) window_->OpenStartProject();
  }

  shell::MainWindow& window() { return *window_; }
  shell::SettingsFile& settings() { return settings_; }
  const platform::HostFiles& files() const { return files_; }
  QString configDir() const { return configDir_.path(); }
  QString pdfDir() const { return pdfDir_.path(); }

  static shell::SettingsEnvironment SettingsEnvironmentIn(const QString& dir) {
    shell::SettingsEnvironment env;
    env.configHome = dir.toStdString();
    return env;
  }

 private:
  QTemporaryDir configDir_;
  QTemporaryDir pdfDir_;
  platform::HostFiles files_;
  shell::SettingsFile settings_;
  std::unique_ptr<shell::MainWindow> window_;
};

}  // namespace vexilo::testing
