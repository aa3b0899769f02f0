#include "widgets/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <deque>


namespace vexilo::widgets {
namespace {

struct DialogRecord {
  std::deque<QString> queued;
  int asked = 0;
};

DialogRecord& Record() {
  static DialogRecord record;
  return record;
}

std::deque<QString>& QueuedFileNames() {
  static std::deque<QString> names;
  return names;
}

SaveAsRequest& LastSaveAsRequest() {
  static SaveAsRequest request;
  return request;
}

}  // namespace

std::string AskProjectFileName(QWidget* parent, const FileDialogRequest& request) {
  DialogRecord& record = Record();
  ++record.asked;
  if (!record.queued.empty()) {
    const QString name = record.queued.front();
    record.queued.pop_front();
    return QFile::encodeName(name).toStdString();
  }
  QFileDialog dialog(parent, QString::fromStdString(request.title), QDir::currentPath());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(NameFiltersOf(request.filter.c_str()));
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

QStringList NameFiltersOf(const char* filter) {
  const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    // The dialog reads the patterns from the parentheses of the description.
    if (!description.contains(QLatin1Char('('))) {
      description += QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    filters << description;
  }
  return filters;
}

void SaveAsDialog::Configure(QFileDialog& dialog, const QString& title,
                             report::OutputFormat format) {
  const report::OutputFileType& type = report::FileTypeOf(format);
  dialog.setWindowTitle(title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(NameFiltersOf(type.filter));
  dialog.setDefaultSuffix(QString::fromLatin1(type.defaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !type.overwritePrompt);
  dialog.selectFile(QString());
}

QString SaveAsDialog::Ask(QWidget* parent, const QString& title, report::OutputFormat format) {
  QFileDialog dialog(parent);
  Configure(dialog, title, format);
  LastSaveAsRequest() = {dialog.windowTitle(), dialog.nameFilters(), dialog.defaultSuffix(),
                         !dialog.testOption(QFileDialog::DontConfirmOverwrite)};
  auto& names = QueuedFileNames();
  if (!names.empty()) {
    const QString name = names.front();
    names.pop_front();
    return name;
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void SaveAsDialog::QueueFileName(const QString& fileName) {
  QueuedFileNames().push_back(fileName);
}

void SaveAsDialog::ClearFileNames() {
  QueuedFileNames().clear();
}

const SaveAsRequest& SaveAsDialog::LastRequest() {
  return LastSaveAsRequest();
}

}  // namespace vexilo::widgets
