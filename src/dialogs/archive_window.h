// "Pack Project Files": the project's files as a packing list the user adjusts and adds to,
// written to a list file that ARJ or a ZIP archiver is started on. The window does not wait
// for the archiver; a watch reports its failure. Tests answer the file dialogs through
// their queues.
#pragma once

#include <QDialog>

#include "engine/analysis.h"
#include "report/report_output.h"
#include "tools/archive_command.h"
#include "tools/archive_packer.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vexilo::settings {
class SettingsFile;
}

namespace vexilo::dialogs {

class ArchiveWindow : public QDialog {
  Q_OBJECT

 public:
  // settings may be null (then the list file names files as they are on disk); messages and
  // the archiver's failure are shown over owner, which outlives the window.
  ArchiveWindow(const Analysis& analysis, const settings::SettingsFile* settings, QWidget* owner);

  // The "Add files..." command for a list of chosen paths.
  void AddFiles(const std::vector<std::string>& paths);

 private:
  void BuildControls();
  void ShowEntries();
  void ReadSelection();
  void AskAddFiles();
  // A save dialog's chosen host path; empty when cancelled.
  std::string AskSaveName(const QString& title, const report::OutputFileType& type);
  void SelectListFile();
  void ListFilesOnly();
  void Pack(tools::Archiver archiver);
  // Writes the list file; its name, or empty when nothing was selected or it failed (the
  // failure shown).
  std::string WriteList(bool* failed);
  void ShowProblem(const std::string& text);

  const Analysis& analysis_;
  const settings::SettingsFile* settings_;
  QWidget* owner_;
  tools::PackingList list_;
  std::string listFile_;  // empty: a temporary file
  QListWidget* fileList_ = nullptr;
  QLineEdit* arjCommand_ = nullptr;
  QLineEdit* zipCommand_ = nullptr;
  QLabel* listFileLabel_ = nullptr;
  QPushButton* listFilesOnly_ = nullptr;
};

}  // namespace vexilo::dialogs
