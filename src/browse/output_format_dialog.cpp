// The file-type dialog ("Save as") and the save-as dialog of File and Editor output; their
// test answers are kept in queues here.
#include "browse/output_format_dialog.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <deque>

namespace vexilo::browse {
namespace {

// The radio buttons use ids 0 to 2. The same numbers are the OutputFormat values and the valid
// queued answers, so the enum's order and this count must change together.
constexpr int kFileTypeCount = 3;

// Answers are used first in, first out; an empty optional stands for Cancel. The static is built
// on first use, so it does not depend on start-up order.
std::deque<std::optional<int>>& QueuedAnswers() {
  static std::deque<std::optional<int>> answers;
  return answers;
}

// An empty name in the queue has the effect of a cancelled dialog, since Ask returns an empty
// string for both.
std::deque<QString>& QueuedFileNames() {
  static std::deque<QString> names;
  return names;
}

// Holds the latest request only; each SaveAsDialog::Ask overwrites it.
SaveAsRequest& LastSaveAsRequest() {
  static SaveAsRequest request;
  return request;
}

// A bare cast without a range check: callers pass only 0 to kFileTypeCount - 1.
report::OutputFormat FormatOf(int index) {
  return static_cast<report::OutputFormat>(index);
}

}  // namespace

OutputFormatDialog::OutputFormatDialog(int fileTypeIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      types_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("OutputFormat"));
  setWindowTitle(QStringLiteral("Save as"));
  auto* layout = new QVBoxLayout(this);
  // Ties the dialog's size to its contents on every platform; the fixed-size window flag acts on
  // Windows alone.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (int i = 0; i < kFileTypeCount; ++i) {
    // Made without a parent; addWidget below gives it to the dialog, because the layout is already
    // installed there.
    auto* option = new QRadioButton(QString::fromLatin1(report::FileTypeOf(FormatOf(i)).label));
    option->setObjectName(QStringLiteral("FileType%1").arg(i));
    // The explicit id matters: ids the group assigns by itself are negative and could not be cast
    // to a format.
    types_->addButton(option, i);
    layout->addWidget(option);
  }
  // An index out of range falls back to the first type, so button() below cannot return null.
  if (fileTypeIndex < 0 || fileTypeIndex >= kFileTypeCount) fileTypeIndex = 0;
  types_->button(fileTypeIndex)->setChecked(true);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int OutputFormatDialog::selectedIndex() const {
  const int index = types_->checkedId();
  // checkedId() is -1 when no button is checked, which becomes the first type.
  return index >= 0 ? index : 0;
}

report::OutputFormat OutputFormatDialog::selectedFormat() const {
  return FormatOf(selectedIndex());
}

// Shows the dialog only when no answer is queued. With 1 and then an empty optional queued, the
// first call checks button 1 and returns true, the second returns false, and the third opens the
// dialog.
bool OutputFormatDialog::Ask() {
  auto& answers = QueuedAnswers();
  if (answers.empty()) return exec() == QDialog::Accepted;
  const std::optional<int> answer = answers.front();
  answers.pop_front();
  // An answer out of range counts as Cancel and leaves the checked button as it was.
  if (!answer || *answer < 0 || *answer >= kFileTypeCount) {
    setResult(QDialog::Rejected);
    return false;
  }
  // Checks the button as a click would, so selectedIndex() and selectedFormat() report the queued
  // answer.
  types_->button(*answer)->setChecked(true);
  setResult(QDialog::Accepted);
  return true;
}

void OutputFormatDialog::QueueAnswer(std::optional<int> index) {
  QueuedAnswers().push_back(index);
}

void OutputFormatDialog::ClearAnswers() {
  QueuedAnswers().clear();
}

// Turns alternating descriptions and patterns, split at '|', into Qt name filters: "Text
// files|*.txt;*.log" becomes "Text files (*.txt *.log)". A last part without a partner is dropped.
QStringList NameFiltersOf(const char* filter) {
  const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    // The dialog reads the patterns from the parentheses of the description.
    if (!description.contains(QLatin1Char('('))) {
      // Qt separates patterns with spaces, not semicolons.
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
  // Qt appends this extension when the typed name has none.
  dialog.setDefaultSuffix(QString::fromLatin1(type.defaultExt));
  // The Qt option is the negative of the field: it must be off for the dialog to ask before
  // overwriting.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !type.overwritePrompt);
  dialog.selectFile(QString());
}

QString SaveAsDialog::Ask(QWidget* parent, const QString& title, report::OutputFormat format) {
  QFileDialog dialog(parent);
  Configure(dialog, title, format);
  // Read back from the configured dialog and stored before the queue is looked at, so a queued
  // name leaves the same record as a dialog that was shown.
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

// Has three outcomes: cancelling the type dialog leaves confirmed false; cancelling the file
// dialog gives confirmed true with an empty path; otherwise the path is filled. Callers must test
// both fields.
OutputFileChoice ChooseOutputFile(const QString& title, int fileTypeIndex, QWidget* parent) {
  OutputFileChoice choice;
  OutputFormatDialog typeDialog(fileTypeIndex, parent);
  if (!typeDialog.Ask()) return choice;
  choice.confirmed = true;
  choice.fileTypeIndex = typeDialog.selectedIndex();
  choice.format = typeDialog.selectedFormat();
  const QString fileName = SaveAsDialog::Ask(parent, title, choice.format);
  // Converts to the 8-bit encoding Qt uses for file names, so the path is bytes rather than
  // display text.
  if (!fileName.isEmpty()) choice.path = QFile::encodeName(fileName).toStdString();
  return choice;
}

}  // namespace vexilo::browse
