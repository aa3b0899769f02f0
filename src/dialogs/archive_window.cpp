// The packer's window: the packing list is the core's; the list widget shows it and holds
// the user's selection until the list is written.
#include "dialogs/archive_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "dialogs/archiver_watch.h"
#include "platform/program_launcher.h"
#include "settings/archive_setting.h"
#include "tools/archiver_run.h"
#include "widgets/engine_text.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

// Shown as the list file's name as long as listFile_ is empty.
const QString kTemporary = QStringLiteral("(temporary)");

constexpr const char* kAddFilter =
    "Basic files|*.bas; *.frm; *.glb|VB files|*.bas; *.frm; *.glb; *.txt; *.mak; *.vbx; "
    "*.dll|List files|*.lst|All files|*.*";
// The save dialogs' filters, default extensions and overwrite prompts (the label is unused).
constexpr report::OutputFileType kListFileType{"", "List file|*.lst|All files|*.*", "lst", true};
constexpr report::OutputFileType kArjFileType{"", "ARJ files|*.arj|All files|*.*", "arj", true};
constexpr report::OutputFileType kZipFileType{"", "ZIP files|*.zip|All files|*.*", "zip", true};

// A string_view need not end in a null character, so the length is passed along.
QString FromLatin(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

// The order matters: the controls must exist before ShowEntries fills the list widget, and list_
// must be filled from the project before it has entries to show. The analysis is held by reference
// and must outlive the window.
ArchiveWindow::ArchiveWindow(const Analysis& analysis, const settings::SettingsFile* settings,
                             QWidget* owner)
    : QDialog(owner),
      analysis_(analysis),
      settings_(settings),
      owner_(owner),
      list_(analysis.files()) {
  setObjectName(QStringLiteral("Archive"));
  setWindowTitle(QStringLiteral("Pack Project Files"));
  BuildControls();
  list_.FillFromProject(analysis_);
  ShowEntries();
  widgets::CenterForm(this);
}

// Creates the controls and connects them. The list widget, both command lines, the list file label
// and one button are kept as members because later steps read or change them; the rest belong to
// the window through Qt's parent ownership.
void ArchiveWindow::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QStringLiteral("FileList"));
  // Several rows can be selected at once, with Ctrl and Shift, since the selected rows are what
  // gets packed.
  fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fileList_->setMinimumSize(420, 200);
  top->addWidget(fileList_, 1);
  auto* buttons = new QVBoxLayout;
  QPushButton* arj = widgets::MakeButton(QStringLiteral("Pack &ARJ..."), "DOIT(0)", this);
  QPushButton* zip = widgets::MakeButton(QStringLiteral("Pack &PKZIP..."), "DOIT(1)", this);
  QPushButton* add = widgets::MakeButton(QStringLiteral("A&dd files..."), "Add", this);
  QPushButton* cancel = widgets::MakeButton(QStringLiteral("Cancel"), "Cancel", this);
  for (QPushButton* button : {arj, zip, add, cancel}) buttons->addWidget(button);
  buttons->addStretch();
  top->addLayout(buttons);
  layout->addLayout(top);

  auto* grid = new QGridLayout;
  arjCommand_ = new QLineEdit(FromLatin(tools::kDefaultArjCommand), this);
  arjCommand_->setObjectName(QStringLiteral("ARJCommand"));
  zipCommand_ = new QLineEdit(FromLatin(tools::kDefaultZipCommand), this);
  zipCommand_->setObjectName(QStringLiteral("ZIPCommand"));
  QLabel* arjLabel = widgets::MakeLabel(QStringLiteral("A&RJ Command:"), "ARJLabel", this);
  // A buddy takes the focus when the label's underlined letter is pressed with Alt.
  arjLabel->setBuddy(arjCommand_);
  QLabel* zipLabel = widgets::MakeLabel(QStringLiteral("PK&ZIP Command:"), "ZIPLabel", this);
  zipLabel->setBuddy(zipCommand_);
  grid->addWidget(arjLabel, 0, 0);
  grid->addWidget(arjCommand_, 0, 1, 1, 3);
  grid->addWidget(zipLabel, 1, 0);
  grid->addWidget(zipCommand_, 1, 1, 1, 3);
  QPushButton* select = widgets::MakeButton(QStringLiteral("&Select..."), "SelectListFile", this);
  listFilesOnly_ = widgets::MakeButton(QStringLiteral("List files onl&y"), "ListFilesOnly", this);
  // Stays off until SelectListFile has a name; before that the list would only go to a temporary
  // file.
  listFilesOnly_->setEnabled(false);
  listFileLabel_ = widgets::MakeLabel(kTemporary, "ListFile", this);
  QLabel* listLabel = widgets::MakeLabel(QStringLiteral("&List file:"), "ListFileLabel", this);
  listLabel->setBuddy(select);
  grid->addWidget(listLabel, 2, 0);
  grid->addWidget(listFileLabel_, 2, 1);
  grid->addWidget(select, 2, 2);
  grid->addWidget(listFilesOnly_, 2, 3);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  connect(arj, &QPushButton::clicked, this, [this] { Pack(tools::Archiver::Arj); });
  connect(zip, &QPushButton::clicked, this, [this] { Pack(tools::Archiver::Zip); });
  connect(add, &QPushButton::clicked, this, &ArchiveWindow::AskAddFiles);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(select, &QPushButton::clicked, this, &ArchiveWindow::SelectListFile);
  connect(listFilesOnly_, &QPushButton::clicked, this, &ArchiveWindow::ListFilesOnly);
}

// Adds rows for the entries that have none yet. Row i must stay entry i, because ReadSelection
// matches them by position, so the widget must not be sorted or lose rows.
void ArchiveWindow::ShowEntries() {
  const auto& entries = list_.entries();
  // Starting at the row count leaves existing rows and their selection alone: with 5 rows and 7
  // entries only entries 5 and 6 are added.
  for (std::size_t i = static_cast<std::size_t>(fileList_->count()); i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(widgets::FromHostPath(entries[i].path), fileList_);
    // Selection is kept by the widget, so it can be set only once the item has been placed in the
    // list, which its constructor does.
    item->setSelected(entries[i].selected);
  }
}

// Copies the selection from the widget into list_. Nothing updates list_ while the user clicks, so
// this must run before the selected paths are used.
void ArchiveWindow::ReadSelection() {
  for (int row = 0; row < fileList_->count(); ++row)
    list_.SetSelected(static_cast<std::size_t>(row), fileList_->item(row)->isSelected());
}

void ArchiveWindow::AddFiles(const std::vector<std::string>& paths) {
  // Brings list_ up to date with the user's clicks before it changes.
  ReadSelection();
  std::string error;
  // A path that can't be added is reported and the loop goes on, so one bad file does not stop the
  // others.
  for (const std::string& path : paths)
    if (!list_.Add(path, &error)) ShowProblem(error);
  ShowEntries();
}

void ArchiveWindow::AskAddFiles() {
  AddFiles(widgets::AskFilesToOpen(this, QStringLiteral("Add files to packing list"), kAddFilter,
                                   true, widgets::ProjectFolder(analysis_.ProjectPath)));
}

// The dialog starts in the project's folder; the type supplies its filter, default extension and
// overwrite prompt.
std::string ArchiveWindow::AskSaveName(const QString& title, const report::OutputFileType& type) {
  const QString chosen =
      widgets::SaveAsDialog::Ask(this, title, type, widgets::ProjectFolder(analysis_.ProjectPath));
  return chosen.isEmpty() ? std::string() : widgets::ToHostPath(chosen);
}

void ArchiveWindow::SelectListFile() {
  const std::string chosen = AskSaveName(QStringLiteral("Save file list to"), kListFileType);
  // Cancelling keeps the list file chosen earlier, if there was one.
  if (chosen.empty()) return;
  listFile_ = chosen;
  listFileLabel_->setText(widgets::FromHostPath(listFile_));
  listFilesOnly_->setEnabled(true);
}

void ArchiveWindow::ListFilesOnly() {
  bool failed = false;
  // WriteList returns an empty name both on failure and when nothing was selected; in either case
  // the window stays open for another try.
  if (!WriteList(&failed).empty()) accept();
}

// The empty name has two meanings, so failed tells them apart: Pack must stop on an error but may
// close when there was nothing to pack.
std::string ArchiveWindow::WriteList(bool* failed) {
  ReadSelection();
  // Without settings the flag counts as off.
  const bool dosNames = settings_ != nullptr && settings_->GetFlag(settings::kArchiveDosNames);
  std::string written, error;
  *failed = !tools::WriteListFile(analysis_.files(), listFile_, list_.SelectedPaths(), dosNames,
                                  &written, &error);
  if (*failed) ShowProblem(error);
  return written;
}

// Asks for the archive, writes the list file, then starts the archiver on it. The archive is asked
// for first, so cancelling leaves no list file behind. A list that can't be written keeps the
// window open.
void ArchiveWindow::Pack(tools::Archiver archiver) {
  const bool arj = archiver == tools::Archiver::Arj;
  const std::string archive =
      AskSaveName(QStringLiteral("Archive to file"), arj ? kArjFileType : kZipFileType);
  if (archive.empty()) return;
  bool failed = false;
  const std::string listFile = WriteList(&failed);
  if (failed) return;
  // An empty name without a failure means nothing was selected, so no archiver is started.
  if (!listFile.empty()) {
    // The command line is read now, so the user's edits to the default count.
    const QString command = (arj ? arjCommand_ : zipCommand_)->text();
    const auto argv =
        tools::ArchiverArguments(archiver, widgets::ToHostPath(command), archive, listFile);
    platform::ProgramLauncher launcher(analysis_.files().environment().searchPath);
    auto run = std::make_unique<tools::ArchiverRun>(archive);
    std::string error;
    // Once started, the run passes to a watch that is a child of owner_ and not of this window, so
    // it goes on after the window closes and deletes itself when the run ends. If the start fails,
    // the run is destroyed here.
    if (run->Start(launcher, argv, &error))
      new ArchiverWatch(std::move(run), owner_);
    else
      ShowProblem(error);
  }
  // Reached after a start, a failed start and an empty selection alike.
  accept();
}

void ArchiveWindow::ShowProblem(const std::string& text) {
  widgets::ShowMessageBox(this, Message{text, MessageIcon::Exclamation});
}

}  // namespace vexilo::dialogs
