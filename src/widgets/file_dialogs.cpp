// The file dialogs and their test queues. The Open Project dialog matches a typed name
// ignoring case, as the rest of the program finds project files.
#include "widgets/file_dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <deque>

#include "platform/host_files.h"
#include "widgets/engine_text.h"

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

// The folder last chosen in the save-as dialog, and the start directory it was chosen from:
// a later dialog from the same start returns there, another start (another project) wins.
struct LastSaveFolder {
  QString start;
  QString chosen;
};

LastSaveFolder& LastFolder() {
  static LastSaveFolder folder;
  return folder;
}

QString SaveAsStart(const QString& startDirectory) {
  const LastSaveFolder& last = LastFolder();
  if (!last.chosen.isEmpty() && last.start == startDirectory && QFileInfo(last.chosen).isDir())
    return last.chosen;
  if (!startDirectory.isEmpty() && QFileInfo(startDirectory).isDir()) return startDirectory;
  return QDir::currentPath();
}

// The widget dialog refuses a name that does not exist as typed ("File not found"): a name
// that exists in another letter case is taken in the spelling found on disk instead.
class ProjectFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
      const QString found = ExistingIgnoringCase(files.front());
      // selectFile leaves the name box alone while it has the focus, so the box is set.
      auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (found != files.front() && nameBox != nullptr) nameBox->setText(found);
    }
    QFileDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    // The widget dialog disables Open for a name that does not exist as typed; one that
    // exists in another case may be opened. Connected after the dialog's own check (its
    // widgets exist once it shows), so this runs after it.
    auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox != nullptr && !watchingNames_) {
      connect(nameBox, &QLineEdit::textChanged, this, &ProjectFileDialog::EnableOpenIgnoringCase);
      watchingNames_ = true;
    }
  }

 private:
  bool watchingNames_ = false;

  void EnableOpenIgnoringCase() {
    const QStringList files = selectedFiles();
    if (files.size() != 1 || QFileInfo::exists(files.front())) return;
    if (ExistingIgnoringCase(files.front()) == files.front()) return;
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
      if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setEnabled(true);
  }
};

}  // namespace

QString ExistingIgnoringCase(const QString& path) {
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  const platform::HostFiles files(platform::HostEnvironment{});
  const std::string resolved = files.Resolve(ToHostPath(QFileInfo(path).absoluteFilePath()));
  const QString found = FromHostPath(resolved);
  return QFileInfo(found).isFile() ? found : path;
}

QString ProjectFolder(const std::string& projectPath) {
  if (projectPath.empty()) return {};
  return QFileInfo(ExistingIgnoringCase(FromHostPath(projectPath))).absolutePath();
}

std::string AskProjectFileName(QWidget* parent, const FileDialogRequest& request) {
  DialogRecord& record = Record();
  ++record.asked;
  if (!record.queued.empty()) {
    const QString name = record.queued.front();
    record.queued.pop_front();
    return ToHostPath(name);
  }
  ProjectFileDialog dialog(parent, QString::fromStdString(request.title), QDir::currentPath());
  dialog.setObjectName(QStringLiteral("OpenProjectDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(NameFiltersOf(request.filter.c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // A native dialog may hand back the name as typed.
  return ToHostPath(ExistingIgnoringCase(dialog.selectedFiles().front()));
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
  Configure(dialog, title, report::FileTypeOf(format));
}

void SaveAsDialog::Configure(QFileDialog& dialog, const QString& title,
                             const report::OutputFileType& type) {
  dialog.setWindowTitle(title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(NameFiltersOf(type.filter));
  dialog.setDefaultSuffix(QString::fromLatin1(type.defaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !type.overwritePrompt);
  dialog.selectFile(QString());
}

QString SaveAsDialog::Ask(QWidget* parent, const QString& title, report::OutputFormat format,
                          const QString& startDirectory) {
  return Ask(parent, title, report::FileTypeOf(format), startDirectory);
}

QString SaveAsDialog::Ask(QWidget* parent, const QString& title, const report::OutputFileType& type,
                          const QString& startDirectory) {
  QFileDialog dialog(parent);
  Configure(dialog, title, type);
  dialog.setDirectory(SaveAsStart(startDirectory));
  LastSaveAsRequest() = {dialog.windowTitle(), dialog.nameFilters(), dialog.defaultSuffix(),
                         !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                         dialog.directory().absolutePath()};
  QString chosen;
  auto& names = QueuedFileNames();
  if (!names.empty()) {
    chosen = names.front();
    names.pop_front();
  } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    chosen = dialog.selectedFiles().constFirst();
  }
  if (!chosen.isEmpty() && QFileInfo(chosen).isAbsolute())
    LastFolder() = {startDirectory, QFileInfo(chosen).absolutePath()};
  return chosen;
}

void SaveAsDialog::QueueFileName(const QString& fileName) {
  QueuedFileNames().push_back(fileName);
}

void SaveAsDialog::ClearFileNames() {
  QueuedFileNames().clear();
}

void SaveAsDialog::ForgetLastFolder() {
  LastFolder() = {};
}

const SaveAsRequest& SaveAsDialog::LastRequest() {
  return LastSaveAsRequest();
}

namespace {

struct OpenDialogRecord {
  std::deque<QStringList> queued;
  QStringList asked;
};

OpenDialogRecord& OpenRecord() {
  static OpenDialogRecord record;
  return record;
}

}  // namespace

std::vector<std::string> AskFilesToOpen(QWidget* parent, const QString& title, const char* filter,
                                        bool multiple, const QString& startDirectory) {
  OpenDialogRecord& record = OpenRecord();
  record.asked << title;
  QStringList chosen;
  if (!record.queued.empty()) {
    chosen = record.queued.front();
    record.queued.pop_front();
  } else {
    QFileDialog dialog(parent, title,
                       startDirectory.isEmpty() ? QDir::currentPath() : startDirectory);
    dialog.setNameFilters(NameFiltersOf(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
  }
  std::vector<std::string> files;
  for (const QString& name : chosen) files.push_back(ToHostPath(name));
  return files;
}

void QueueFilesToOpen(const QStringList& files) {
  OpenRecord().queued.push_back(files);
}

void ClearFilesToOpen() {
  OpenRecord() = {};
}

const QStringList& AskedOpenDialogs() {
  return OpenRecord().asked;
}

}  // namespace vexilo::widgets
