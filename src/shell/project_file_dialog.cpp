/*
 * Answers a request for a project file name from a process-wide queue first, and shows a modal Qt
 * file dialog only when that queue is empty. Each request is counted before either route is taken,
 * and both routes return the name in the file system's encoding.
 */
#include "shell/project_file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <deque>

#include "browse/output_format_dialog.h"

namespace vexilo::shell {
namespace {

struct DialogRecord {
  std::deque<QString> queued;
  int asked = 0;
};

DialogRecord& Record() {
  static DialogRecord record;
  return record;
}

}  // namespace

std::string AskProjectFileName(QWidget* parent, const FileDialogRequest& request) {
  DialogRecord& record = Record();
  ++record.asked;
  if (!record.queued.empty()) {
    // Copied before pop_front, which destroys the element that front() refers to.
    const QString name = record.queued.front();
    record.queued.pop_front();
    return QFile::encodeName(name).toStdString();
  }
  QFileDialog dialog(parent, QString::fromStdString(request.title), QDir::currentPath());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(browse::NameFiltersOf(request.filter.c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void QueueProjectFileName(const QString& fileName) {
  Record().queued.push_back(fileName);
}

int ProjectFileDialogCount() {
  return Record().asked;
}

void ClearProjectFileDialogRecord() {
  Record().queued.clear();
  Record().asked = 0;
}

}  // namespace vexilo::shell
