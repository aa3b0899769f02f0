// The Find Procedure dialog's widgets at their design positions (in twips, 15 to a pixel),
// the default button following the focus, and the search and choice handed to the core.
#include "dialogs/find_procedure_dialog.h"
#include "widgets/window_utils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <string>
#include <string_view>

#include "dialogs/procedure_pattern.h"
#include "engine/analysis.h"
#include "platform/code_page.h"

namespace vexilo::dialogs {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kTabStopDialogUnits = 100;
const QColor kBackground(0x20, 0x40, 0x20);

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
               height / kTwipsPerPixel);
}

QString FromAnsi(const std::string& bytes) {
  return QString::fromStdString(platform::Windows1252ToUtf8(bytes));
}

// The Windows-1252 bytes of typed text. A character the code page lacks becomes a NUL,
// which no procedure name holds, so the text then finds nothing rather than something else.
std::string ToAnsi(const QString& text) {
  static const QHash<uint, char> byteOf = [] {
    QHash<uint, char> table;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString decoded = FromAnsi(std::string(1, byte));
      if (decoded.size() > 0) table.insert(decoded.toUcs4().value(0), byte);
    }
    return table;
  }();
  std::string bytes;
  for (uint c : text.toUcs4()) bytes += byteOf.value(c, '\0');
  return bytes;
}

// List lines are name, tab, file: the tab stops are every 100 dialog units, a dialog unit
// being a quarter of the average character width, as the list box of the design had them.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabStopDistance(opt.fontMetrics.averageCharWidth() * kTabStopDialogUnits / 4.0);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(textRect.adjusted(margin, 0, -margin, 0)), text, textOption);
    painter->restore();
  }
};

QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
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
  setFixedSize(TwipsRect(0, 0, 5685, 3060).size());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  setPalette(palette);
  setAutoFillBackground(true);

  QLabel* searchLabel =
      AddLabel(this, "Label1", QStringLiteral("S&earch for:"), TwipsRect(105, 135, 1065, 240));
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text"));
  text_->setGeometry(TwipsRect(1260, 90, 2325, 285));
  searchLabel->setBuddy(text_);
  AddLabel(this, "Label3", QStringLiteral("(wildcards allowed)"), TwipsRect(3675, 135, 1905, 285));
  find_ = AddButton(this, "Find", QStringLiteral("&Find"), TwipsRect(1260, 450, 1170, 330));
  QLabel* foundLabel =
      AddLabel(this, "Label2", QStringLiteral("F&ound:"), TwipsRect(105, 855, 1065, 240));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setGeometry(TwipsRect(1260, 855, 4320, 1590));
  list_->setSortingEnabled(false);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // a plain list box has none
  list_->setItemDelegate(new TabStopDelegate(list_));
  foundLabel->setBuddy(list_);
  showIt_ = AddButton(this, "ShowIt", QStringLiteral("&Show"), TwipsRect(1260, 2610, 1170, 330));
  close_ = AddButton(this, "Close", QStringLiteral("&Close"), TwipsRect(3150, 2610, 1275, 330));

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

int FindProcedureDialog::Run() {
  exec();
  if (tag_.isEmpty()) return 0;
  bool ok = false;
  const int procIdx = tag_.toInt(&ok);
  // A list kept from an earlier project may name an entry the tables no longer hold.
  return ok && procIdx >= 1 && procIdx <= analysis_.NumProcs ? procIdx : 0;
}

void FindProcedureDialog::reject() {
  text_->setFocus();
  tag_.clear();
  QDialog::reject();
}

void FindProcedureDialog::showEvent(QShowEvent* event) {
  tag_.clear();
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
  const std::vector<ProcedureMatch> matches = FindProcedures(analysis_, ToAnsi(text_->text()));
  list_->clear();
  for (const ProcedureMatch& match : matches) {
    auto* item = new QListWidgetItem(FromAnsi(match.line), list_);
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
  tag_ = QString::number(item->data(Qt::UserRole).toInt());
  accept();
}

int RunFindProcedure(const Analysis& analysis, QWidget* owner) {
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
