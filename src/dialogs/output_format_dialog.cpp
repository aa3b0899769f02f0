// The file-type dialog ("Save as") and the save-as dialog of File and Editor output; their
// test answers are kept in queues here.
#include "dialogs/output_format_dialog.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <deque>

namespace vexilo::dialogs {
namespace {

constexpr int kFileTypeCount = 3;

std::deque<std::optional<int>>& QueuedAnswers() {
  static std::deque<std::optional<int>> answers;
  return answers;
}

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
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (int i = 0; i < kFileTypeCount; ++i) {
    auto* option = new QRadioButton(QString::fromLatin1(report::FileTypeOf(FormatOf(i)).label));
    option->setObjectName(QStringLiteral("FileType%1").arg(i));
    types_->addButton(option, i);
    layout->addWidget(option);
  }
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
  return index >= 0 ? index : 0;
}

report::OutputFormat OutputFormatDialog::selectedFormat() const {
  return FormatOf(selectedIndex());
}

bool OutputFormatDialog::Ask() {
  auto& answers = QueuedAnswers();
  if (answers.empty()) return exec() == QDialog::Accepted;
  const std::optional<int> answer = answers.front();
  answers.pop_front();
  if (!answer || *answer < 0 || *answer >= kFileTypeCount) {
    setResult(QDialog::Rejected);
    return false;
  }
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

OutputFileChoice ChooseOutputFile(const QString& title, int fileTypeIndex, QWidget* parent) {
  OutputFileChoice choice;
  OutputFormatDialog typeDialog(fileTypeIndex, parent);
  if (!typeDialog.Ask()) return choice;
  choice.confirmed = true;
  choice.fileTypeIndex = typeDialog.selectedIndex();
  choice.format = typeDialog.selectedFormat();
  const QString fileName = widgets::SaveAsDialog::Ask(parent, title, choice.format);
  if (!fileName.isEmpty()) choice.path = QFile::encodeName(fileName).toStdString();
  return choice;
}

}  // namespace vexilo::dialogs
