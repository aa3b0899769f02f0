// The file-type dialog ("Save as") and the save-as dialog of File and Editor output; their
// test answers are kept in queues here.
#include "dialogs/output_format_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <deque>

#include "widgets/engine_text.h"
#include "widgets/widget_factory.h"

namespace vexilo::dialogs {
namespace {

// The indexes 0 to 2 serve as button ids, as the "File type" setting and as OutputFormat values,
// so the three must keep the same order.
constexpr int kFileTypeCount = 3;

// One queue shared by all dialogs of this type, created on first use. An entry without a value
// stands for a cancelled dialog.
std::deque<std::optional<int>>& QueuedAnswers() {
  static std::deque<std::optional<int>> answers;
  return answers;
}

// A plain cast without a range check; callers pass only indexes from 0 to 2.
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
  // Keeps the dialog at the size its layout asks for, so no size has to be computed here.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (int i = 0; i < kFileTypeCount; ++i) {
    QRadioButton* option =
        widgets::MakeOption(QString::fromLatin1(report::FileTypeOf(FormatOf(i)).label),
                            QStringLiteral("FileType%1").arg(i), false, this);
    types_->addButton(option, i);
    layout->addWidget(option);
  }
  // An unknown setting falls back to the first type: both -1 and 3 become 0. Without this,
  // button() would return null below.
  if (fileTypeIndex < 0 || fileTypeIndex >= kFileTypeCount) fileTypeIndex = 0;
  types_->button(fileTypeIndex)->setChecked(true);
  // The focus on the chosen type, so that arrows and Enter start from what the user sees.
  types_->button(fileTypeIndex)->setFocus();

  layout->addLayout(widgets::MakeOkCancelRow(this));
}

int OutputFormatDialog::selectedIndex() const {
  // checkedId() is -1 when no option is checked; that too counts as the first type.
  const int index = types_->checkedId();
  return index >= 0 ? index : 0;
}

report::OutputFormat OutputFormatDialog::selectedFormat() const {
  return FormatOf(selectedIndex());
}

// A queued answer is used up by the call, and exec() runs only when the queue is empty. An answer
// outside 0 to 2, such as 3, cancels just as an empty one does.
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
  // Records the outcome for result() without showing the dialog or emitting accepted.
  setResult(QDialog::Accepted);
  return true;
}

// Answers are taken in the order queued, and any left over go to the next dialog that asks, so
// tests should clear them.
void OutputFormatDialog::QueueAnswer(std::optional<int> index) {
  QueuedAnswers().push_back(index);
}

void OutputFormatDialog::ClearAnswers() {
  QueuedAnswers().clear();
}

OutputFileChoice ChooseOutputFile(const QString& title, int fileTypeIndex,
                                  const QString& startDirectory, QWidget* parent) {
  OutputFileChoice choice;
  OutputFormatDialog typeDialog(fileTypeIndex, parent);
  // The returned choice still has its defaults, so callers must check `confirmed` before storing
  // fileTypeIndex, or a cancel would reset the setting to 0.
  if (!typeDialog.Ask()) return choice;
  choice.confirmed = true;
  choice.fileTypeIndex = typeDialog.selectedIndex();
  choice.format = typeDialog.selectedFormat();
  const QString fileName = widgets::SaveAsDialog::Ask(parent, title, choice.format, startDirectory);
  // Cancelling here leaves the path empty but `confirmed` true: the type was chosen, the file was
  // not.
  if (!fileName.isEmpty()) choice.path = widgets::ToHostPath(fileName);
  return choice;
}

}  // namespace vexilo::dialogs
