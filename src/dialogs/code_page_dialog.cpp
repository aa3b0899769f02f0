/*
 * Lets the user pick one of the offered code pages and reports its number. The constructor fills
 * the list and selects a page, Ask runs the dialog, and selectedCodePage reads the current row
 * afterwards. Queued answers take the place of the user: Ask uses them up in order and shows the
 * dialog only when none is left.
 */
#include "dialogs/code_page_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <deque>

#include "platform/source_code_page.h"
#include "widgets/widget_factory.h"

namespace vexilo::dialogs {
namespace {

// A static inside the function is created on first use and shared by all dialogs, so an answer can
// be queued before a dialog exists.
std::deque<std::optional<int>>& QueuedAnswers() {
  static std::deque<std::optional<int>> answers;
  return answers;
}

}  // namespace

CodePageDialog::CodePageDialog(int current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      pages_(new QListWidget(this)) {
  setObjectName(QStringLiteral("CodePage"));
  setWindowTitle(QStringLiteral("Source Code Page"));
  auto* layout = new QVBoxLayout(this);
  QLabel* label = widgets::MakeLabel(QStringLiteral("The &sources were written in:"),
                                     QStringLiteral("CodePageLabel"), this);
  label->setBuddy(pages_);
  layout->addWidget(label);
  pages_->setObjectName(QStringLiteral("CodePages"));
  for (const platform::CodePage& page : platform::OfferedCodePages()) {
    auto* item = new QListWidgetItem(
        QString::fromLatin1(page.name.data(), qsizetype(page.name.size())), pages_);
    // The number travels with its row, so lookups don't depend on the order or wording of the
    // names.
    item->setData(Qt::UserRole, page.number);
  }
  // Tall enough to show each page without scrolling: 5 rows of 17 pixels with a frame of 1 need 5
  // * 17 + 2 = 87.
  pages_->setMinimumHeight(pages_->sizeHintForRow(0) * pages_->count() + 2 * pages_->frameWidth());
  pages_->setMinimumWidth(pages_->sizeHintForColumn(0) + 4 * pages_->frameWidth());
  layout->addWidget(pages_);
  // Select changes nothing when the number is not offered, so the default is tried next.
  if (!Select(current)) Select(platform::kDefaultCodePage);

  layout->addLayout(widgets::MakeOkCancelRow(this));
  connect(pages_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  pages_->setFocus();
}

int CodePageDialog::selectedCodePage() const {
  const QListWidgetItem* item = pages_->currentItem();
  return item != nullptr ? item->data(Qt::UserRole).toInt() : platform::kDefaultCodePage;
}

bool CodePageDialog::Select(int number) {
  for (int row = 0; row < pages_->count(); ++row) {
    if (pages_->item(row)->data(Qt::UserRole).toInt() != number) continue;
    pages_->setCurrentRow(row);
    return true;
  }
  return false;
}

bool CodePageDialog::Ask() {
  auto& answers = QueuedAnswers();
  if (answers.empty()) return exec() == QDialog::Accepted;
  const std::optional<int> answer = answers.front();
  answers.pop_front();
  // The empty answer is tested first, so Select never reads a missing number.
  if (!answer || !Select(*answer)) {
    // exec did not run, so the result is set by hand for callers that ask for result().
    setResult(QDialog::Rejected);
    return false;
  }
  setResult(QDialog::Accepted);
  return true;
}

void CodePageDialog::QueueAnswer(std::optional<int> number) {
  QueuedAnswers().push_back(number);
}

void CodePageDialog::ClearAnswers() {
  QueuedAnswers().clear();
}

}  // namespace vexilo::dialogs
