// The Find Procedure dialog's widgets at their design positions (in twips), the default button
// following the focus, and the search and choice handed to the core.
#include "dialogs/find_procedure_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "dialogs/procedure_pattern.h"
#include "engine/analysis.h"
#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

// List lines are name, tab, file, with a tab stop every 100 dialog units as the design's list
// box had them.
constexpr int kTabStopDialogUnits = 100;
const QColor kBackground(0x20, 0x40, 0x20);

QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  QLabel* label = widgets::MakeLabel(caption, QString::fromLatin1(name), parent);
  label->setGeometry(geometry);
  widgets::SetTextColour(label, Qt::white);
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  QPushButton* button = widgets::MakeButton(caption, QString::fromLatin1(name), parent);
  button->setGeometry(geometry);
  return button;
}

}  // namespace

FindProcedureDialog::FindProcedureDialog(const Analysis& analysis, QWidget* parent)
    : QDialog(parent), analysis_(analysis) {
  setObjectName(QStringLiteral("Find"));
  setWindowTitle(QStringLiteral("Find Procedure"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  setFixedSize(widgets::TwipsSize(this, 5685, 3060));
  widgets::SetBackground(this, kBackground);
  auto at = [this](int left, int top, int width, int height) {
    return widgets::TwipsRect(this, left, top, width, height);
  };

  QLabel* searchLabel =
      AddLabel(this, "SearchLabel", QStringLiteral("S&earch for:"), at(105, 135, 1065, 240));
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text"));
  text_->setGeometry(at(1260, 90, 2325, 285));
  searchLabel->setBuddy(text_);
  AddLabel(this, "WildcardsNote", QStringLiteral("(wildcards allowed)"), at(3675, 135, 1905, 285));
  find_ = AddButton(this, "Find", QStringLiteral("&Find"), at(1260, 450, 1170, 330));
  QLabel* foundLabel =
      AddLabel(this, "FoundLabel", QStringLiteral("F&ound:"), at(105, 855, 1065, 240));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setGeometry(at(1260, 855, 4320, 1590));
  list_->setSortingEnabled(false);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // a plain list box has none
  widgets::SetTabStops(list_, {kTabStopDialogUnits});
  foundLabel->setBuddy(list_);
  showIt_ = AddButton(this, "ShowIt", QStringLiteral("&Show"), at(1260, 2610, 1170, 330));
  close_ = AddButton(this, "Close", QStringLiteral("&Close"), at(3150, 2610, 1275, 330));

  setTabOrder(text_, find_);
  setTabOrder(find_, list_);
  setTabOrder(list_, showIt_);
  setTabOrder(showIt_, close_);
  text_->installEventFilter(this);
  list_->installEventFilter(this);
  find_->setDefault(true);
  text_->setFocus();

  connect(text_, &QLineEdit::textChanged, list_, &QListWidget::clear);
  connect(find_, &QPushButton::clicked, this, &FindProcedureDialog::Search);
  connect(showIt_, &QPushButton::clicked, this, &FindProcedureDialog::AcceptSelection);
  connect(list_, &QListWidget::itemDoubleClicked, this, &FindProcedureDialog::AcceptSelection);
  connect(close_, &QPushButton::clicked, this, &FindProcedureDialog::reject);

  widgets::CenterOverOwnerOrScreen(this);
}

std::optional<int32_t> FindProcedureDialog::Run() {
  exec();
  // A list kept from an earlier project may name an entry the tables no longer hold.
  if (chosen_ && (*chosen_ < 1 || *chosen_ > analysis_.NumProcs)) return std::nullopt;
  return chosen_;
}

void FindProcedureDialog::reject() {
  text_->setFocus();
  chosen_.reset();
  QDialog::reject();
}

void FindProcedureDialog::showEvent(QShowEvent* event) {
  chosen_.reset();
  // Every use starts at the pattern, whatever the focus did while the dialog was hidden.
  text_->setFocus();
  QDialog::showEvent(event);
}

bool FindProcedureDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter searches while the pattern is being typed and accepts once a match has the focus.
  if (event->type() == QEvent::FocusIn) {
    if (watched == text_) find_->setDefault(true);
    if (watched == list_) showIt_->setDefault(true);
  }
  return QDialog::eventFilter(watched, event);
}

void FindProcedureDialog::Search() {
  const std::vector<ProcedureMatch> matches =
      FindProcedures(analysis_, widgets::ToSourceText(text_->text()));
  list_->clear();
  for (const ProcedureMatch& match : matches) {
    auto* item = new QListWidgetItem(widgets::FromSourceText(match.line), list_);
    item->setData(Qt::UserRole, match.procIdx);
  }
  if (list_->count() == 0) {
    QApplication::beep();
    emit nothingFound();
    return;
  }
  list_->setCurrentRow(0);
  list_->setFocus();
}

void FindProcedureDialog::AcceptSelection() {
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) return;
  text_->setFocus();
  chosen_ = item->data(Qt::UserRole).toInt();
  accept();
}

std::optional<int32_t> RunFindProcedure(const Analysis& analysis, QWidget* owner) {
  static QPointer<FindProcedureDialog> dialog;
  static const Analysis* dialogAnalysis = nullptr;
  if (dialog && dialogAnalysis != &analysis) delete dialog.data();
  if (!dialog) {
    dialog = new FindProcedureDialog(analysis, owner ? owner->window() : nullptr);
    dialogAnalysis = &analysis;
    // Without an owner nothing else would free it; the event loop's end does.
    if (!dialog->parentWidget())
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
  }
  return dialog->Run();
}

}  // namespace vexilo::dialogs
