// The list selection dialog's widgets at its design size and its OK/Cancel result.
#include "dialogs/list_select_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/design_units.h"
#include "widgets/sorted_list_item.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

// The least size of the dialog, 320 by 128 pixels at 96 dots per inch (15 twips to a pixel); a
// larger size hint wins.
constexpr int kWidthTwips = 4800;
constexpr int kHeightTwips = 1920;

}  // namespace

ListSelectionDialog::ListSelectionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListSelect"));
  setWindowTitle(QStringLiteral("Select"));
  // A title bar without close box, minimise or maximise buttons: the dialog ends by its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List"));
  // The list places each line as it is added, so a line's row says nothing about the order of the
  // AddItem calls.
  list_->setSortingEnabled(true);
  ok_ = widgets::MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  auto* cancel = widgets::MakeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &ListSelectionDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ListSelectionDialog::reject);
  // The signal passes the item, but accept() takes no argument and Qt drops it; the choice is read
  // from the list afterwards.
  connect(list_, &QListWidget::itemDoubleClicked, this, &ListSelectionDialog::accept);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  const QSize hint = sizeHint();
  const QSize design = widgets::TwipsSize(this, kWidthTwips, kHeightTwips);
  setFixedSize(std::max(design.width(), hint.width()), std::max(design.height(), hint.height()));
  widgets::CenterOverOwnerOrScreen(this);
}

void ListSelectionDialog::Clear() {
  list_->clear();
}

void ListSelectionDialog::SetCaption(const QString& caption) {
  setWindowTitle(caption);
}

void ListSelectionDialog::SetOkCaption(const QString& caption) {
  ok_->setText(caption);
}

// The number is stored on the line itself, so it stays with its text wherever sorting puts it. The
// list takes ownership of the line.
void ListSelectionDialog::AddItem(const QString& text, int data) {
  auto* line = new widgets::SortedListItem(text);
  line->setData(Qt::UserRole, data);
  list_->addItem(line);
}

// First means first in sorted order, so call this after the last AddItem: with "b" and then "a"
// added, it selects "a".
void ListSelectionDialog::SelectFirst() {
  if (list_->count() > 0) list_->setCurrentRow(0);
}

widgets::DialogResult ListSelectionDialog::Run() {
  exec();
  return result_;
}

std::optional<int> ListSelectionDialog::Choose() {
  if (Run() != widgets::DialogResult::Ok) return std::nullopt;
  return selectedData();
}

// In Qt the current line and the selected line are separate: a line can be current without being
// selected, and that counts as no choice. An empty list has no current line.
std::optional<int> ListSelectionDialog::selectedData() const {
  const QListWidgetItem* line = list_->currentItem();
  if (line == nullptr || !line->isSelected()) return std::nullopt;
  return line->data(Qt::UserRole).toInt();
}

void ListSelectionDialog::accept() {
  result_ = widgets::DialogResult::Ok;
  QDialog::accept();
}

// Esc and closing the window also arrive here. Since accept() and reject() both write result_, it
// needs no reset when the dialog is shown again.
void ListSelectionDialog::reject() {
  result_ = widgets::DialogResult::Cancel;
  QDialog::reject();
}

}  // namespace vexilo::dialogs
