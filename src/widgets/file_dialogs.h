// The file dialogs: "Open Project" and the save-as dialog of report files. Tests queue the
// answers instead of showing them.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "engine/host.h"
#include "report/report_output.h"

class QFileDialog;
class QWidget;

namespace vexilo::widgets {

// The chosen file as a host path, or "" when cancelled. The dialog starts in the current
// directory; the request's filter is "description|patterns|...". A typed name is matched
// ignoring case.
std::string AskProjectFileName(QWidget* parent, const FileDialogRequest& request);
// `path` when it exists, else the existing file it names ignoring letter case (each
// component), else `path` unchanged.
QString ExistingIgnoringCase(const QString& path);
// The folder of the project file (a host path as the analysis holds it) where the save-as
// dialogs start; empty without a project.
QString ProjectFolder(const std::string& projectPath);

// Tests: the next dialog returns `fileName` ("" for a cancel) without showing.
void QueueProjectFileName(const QString& fileName);
// How many times the dialog was asked for (shown or answered from the queue).
int ProjectFileDialogCount();
void ClearProjectFileDialogRecord();

// What the save-as dialog was configured with, for tests.
struct SaveAsRequest {
  QString title;
  QStringList nameFilters;
  QString defaultSuffix;
  bool overwritePrompt = false;
  QString directory;  // where the dialog starts
};

class SaveAsDialog {
 public:
  // Title, the type's filter and default extension, the overwrite prompt only for Write (text
  // and RTF reports are appended), an empty file name.
  static void Configure(QFileDialog& dialog, const QString& title, report::OutputFormat format);
  // The chosen file, or "" when cancelled. A queued file name is taken without showing it.
  // The dialog starts in the folder last chosen from the same startDirectory, else in
  // startDirectory (the project's folder), else in the current directory.
  static QString Ask(QWidget* parent, const QString& title, report::OutputFormat format,
                     const QString& startDirectory = QString());
  // The same for a file that is no report (a generated module): its own filter, default
  // extension and overwrite prompt.
  static void Configure(QFileDialog& dialog, const QString& title,
                        const report::OutputFileType& type);
  static QString Ask(QWidget* parent, const QString& title, const report::OutputFileType& type,
                     const QString& startDirectory = QString());

  // Tests: the next Ask returns `fileName` ("" for a cancel).
  static void QueueFileName(const QString& fileName);
  static void ClearFileNames();
  // Tests: the next Ask starts in its startDirectory again.
  static void ForgetLastFolder();
  // The configuration of the last Ask.
  static const SaveAsRequest& LastRequest();
};

// The open dialog that adds existing files to a tool's list: the chosen files as host paths,
// several at once when `multiple`, none when cancelled. It starts in startDirectory, else the
// current directory. A queued answer is taken without showing it.
std::vector<std::string> AskFilesToOpen(QWidget* parent, const QString& title, const char* filter,
                                        bool multiple, const QString& startDirectory = QString());
// Tests: the next AskFilesToOpen returns `files` (none for a cancel).
void QueueFilesToOpen(const QStringList& files);
void ClearFilesToOpen();
// The titles of the open dialogs asked for since the last clear, in order.
const QStringList& AskedOpenDialogs();

// "Text file (*.txt)|*.txt" as the file dialog's name filters.
QStringList NameFiltersOf(const char* filter);

}  // namespace vexilo::widgets
