// The main window's controls, laid out with the design's proportions: sizes are the design's
// twips at 15 to the pixel, grown with the system font so that every caption fits.
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/main_window.h"
#include "desktop/progress_gauge.h"
#include "desktop/screen_fit.h"
#include "widgets/design_units.h"
#include "widgets/engine_text_list_model.h"
#include "widgets/tab_stop_delegate.h"
#include "widgets/widget_factory.h"

namespace vexilo::desktop {
namespace {

const QColor kWindowColour(0xFF, 0xFF, 0xE0);  // light yellow
const QColor kPanelColour(0xC0, 0xC0, 0xC0);   // the destination panel's light grey

// The widest line of the file list: a long name, a long date, a size and the kind a source
// was saved in, which has to stay clear of the scroll bar.
const char* const kWidestFileLine = "WWWWWWWW.FRM\t12/31/2026 23:59\t999 kB\tBinary";

QLabel* Label(const QString& text, const QString& name, QWidget* parent,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  QLabel* label = widgets::MakeLabel(text, name, parent);
  label->setAlignment(align);
  return label;
}

// Both lists: single selection, one line a row, columns at tab stops.
template <typename View>
View* List(const QString& name, QWidget* parent) {
  auto* list = new View(parent);
  list->setObjectName(name);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setItemDelegate(new widgets::TabStopDelegate(list));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  QPushButton* button = widgets::MakeButton(caption, name, parent);
  button->setAutoDefault(false);
  button->setEnabled(false);
  return button;
}

}  // namespace

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Vexilo"));
  widgets::SetBackground(central, kWindowColour);
  setCentralWidget(central);
  // A fixed border: the window takes the size its layout asks for and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The design grows with larger system fonts.
  const double scale = widgets::DesignScale(central);
  auto px = [scale](int twips) { return widgets::TwipsToPixels(twips, scale); };

  auto* root = new QVBoxLayout(central);
  root->setContentsMargins(px(105), px(60), px(105), px(45));
  root->setSpacing(px(30));
  root->setSizeConstraint(QLayout::SetFixedSize);

  // The four buttons over the file list, the project's icon and title and the destination
  // panel beside it.
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  showFileDet_ = Button(QStringLiteral("File Details"), QStringLiteral("ShowFileDet"), central);
  showProcDet_ =
      Button(QStringLiteral("Procedure Details"), QStringLiteral("ShowProcDet"), central);
  showIdentDet_ =
      Button(QStringLiteral("Vars && &consts"), QStringLiteral("ShowIdentDet"), central);
  showHypertext_ = Button(QStringLiteral("&Hypertext"), QStringLiteral("ShowHypertext"), central);
  for (QPushButton* b : {showFileDet_, showProcDet_, showIdentDet_, showHypertext_})
    buttons->addWidget(b);
  buttons->addStretch();
  left->addLayout(buttons);
  left->addSpacing(px(45));
  QLabel* fileListLabel =
      Label(QStringLiteral("Fi&les:"), QStringLiteral("FileListLabel"), central);
  left->addWidget(fileListLabel);
  fileList_ = List<QListWidget>(QStringLiteral("FileList"), central);
  fileList_->setSortingEnabled(true);
  fileList_->setMinimumSize(px(4980), px(2370));
  fileListLabel->setBuddy(fileList_);
  left->addWidget(fileList_);
  top->addLayout(left);

  auto* right = new QVBoxLayout;
  projectIcon_ = new QLabel(central);
  projectIcon_->setObjectName(QStringLiteral("ProjectIcon"));
  projectIcon_->setFixedSize(32, 32);
  projectIcon_->setAlignment(Qt::AlignCenter);
  right->addWidget(projectIcon_, 0, Qt::AlignHCenter);
  projectTitle_ = Label(QString(), QStringLiteral("ProjectTitle"), central, Qt::AlignCenter);
  projectTitle_->setWordWrap(true);
  projectTitle_->setFixedSize(px(1695), px(420));
  right->addWidget(projectTitle_, 0, Qt::AlignHCenter);
  right->addWidget(BuildDestinationFrame());
  right->addStretch();
  top->addLayout(right);
  root->addLayout(top);

  QLabel* procListLabel =
      Label(QStringLiteral("&Procedures:"), QStringLiteral("ProcListLabel"), central);
  root->addWidget(procListLabel);
  procList_ = List<QListView>(QStringLiteral("ProcList"), central);
  procRows_ = new widgets::EngineTextListModel(procList_);
  procList_->setModel(procRows_);
  procList_->setMinimumSize(px(7260), px(2370));
  procListLabel->setBuddy(procList_);
  root->addWidget(procList_);

  root->addWidget(BuildCounters());

  auto* bottom = new QHBoxLayout;
  gauge_ = new ProgressGauge(central);
  gauge_->setFixedHeight(std::max(px(255), gauge_->sizeHint().height()));
  bottom->addWidget(gauge_, 1);
  stopButton_ = Button(QStringLiteral("&Stop"), QStringLiteral("StopButton"), central);
  stopButton_->setEnabled(true);
  stopButton_->setMinimumWidth(px(960));
  stopButton_->setVisible(false);
  // The bar keeps its width while the button is hidden.
  QSizePolicy keep = stopButton_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  stopButton_->setSizePolicy(keep);
  bottom->addWidget(stopButton_);
  root->addLayout(bottom);

  root->addWidget(Label(QStringLiteral("Press F1 for more information"), QStringLiteral("HelpHint"),
                        central, Qt::AlignRight | Qt::AlignVCenter));
}

QWidget* MainWindow::BuildDestinationFrame() {
  auto* panel = new QFrame(centralWidget());
  panel->setObjectName(QStringLiteral("DestinationPanel"));
  panel->setFrameShape(QFrame::StyledPanel);
  widgets::SetBackground(panel, kPanelColour);
  auto* panelLayout = new QVBoxLayout(panel);
  auto* frame = new QGroupBox(QStringLiteral("Report to:"), panel);
  frame->setObjectName(QStringLiteral("DestinationFrame"));
  panelLayout->addWidget(frame);
  auto* layout = new QVBoxLayout(frame);

  static const char* const kCaptions[5] = {"&Display:", "Printer", "F&ile...", "Editor...",
                                           "De&bug window"};
  outputGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    outputType_[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), frame);
    outputType_[i]->setObjectName(QStringLiteral("OutputType%1").arg(i));
    outputGroup_->addButton(outputType_[i], i);
    layout->addWidget(outputType_[i]);
    if (i == 0) {
      // The display numbers sit on a panel of their own under "Display:".
      auto* displayNumbers = new QWidget(frame);
      displayNumbers->setObjectName(QStringLiteral("DisplayNumbers"));
      auto* numbers = new QHBoxLayout(displayNumbers);
      numbers->setContentsMargins(outputType_[0]->sizeHint().height(), 0, 0, 0);
      displayGroup_ = new QButtonGroup(this);
      for (int n = 1; n <= 3; ++n) {
        auto* option = new QRadioButton(QStringLiteral("&%1").arg(n), displayNumbers);
        option->setObjectName(QStringLiteral("DisplayNr%1").arg(n));
        displayGroup_->addButton(option, n);
        displayNr_[n - 1] = option;
        numbers->addWidget(option);
      }
      numbers->addStretch();
      layout->addWidget(displayNumbers);
    }
  }
  outputType_[0]->setChecked(true);
  displayNr_[0]->setChecked(true);
  outputType_[4]->setVisible(false);
  return panel;
}

QWidget* MainWindow::BuildCounters() {
  auto* box = new QWidget(centralWidget());
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(0);
  struct Cell {
    const char* caption;
    const char* name;
    int counter;  // index of counters_, -1 for the time and the phase
    const char* unit;
  };
  static const Cell kRows[2][5] = {
      {{"Source lines:", "SourceLines", static_cast<int>(Counter::SourceLines), ""},
       {"Source size:", "SourceSize", static_cast<int>(Counter::SourceSize), "kB"},
       {"Files:", "AllFiles", static_cast<int>(Counter::AllFiles), ""},
       {"Text files:", "TextFiles", static_cast<int>(Counter::TextFiles), ""},
       {"Time:", "TimeLabel", -1, ""}},
      {{"Procedures:", "Procedures", static_cast<int>(Counter::Procedures), ""},
       {"Global procs:", "GlobalProcedures", static_cast<int>(Counter::GlobalProcedures), ""},
       {"Source files:", "SourceFiles", static_cast<int>(Counter::SourceFiles), ""},
       {"Binary files:", "BinaryFiles", static_cast<int>(Counter::BinaryFiles), ""},
       {"Phase:", "PhaseNr", -1, ""}}};
  // Room for the largest project (250 files, 50 MB of source): eight digits for the lines
  // and the size, four for the file counts, the time's "nn:ss"; so that nothing moves.
  static const char* const kWidest[5] = {"00000000", "00000000", "0000", "0000", "00:00"};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 5; ++col) {
      const Cell& cell = kRows[row][col];
      const QString name = QString::fromLatin1(cell.name);
      QLabel* caption = Label(QString::fromLatin1(cell.caption), QString(), box);
      QLabel* value = Label(QString(), name, box, Qt::AlignRight | Qt::AlignVCenter);
      value->setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromLatin1(kWidest[col])) +
                             2 * value->margin() + 1);
      grid->addWidget(caption, row, col * 3);
      grid->addWidget(value, row, col * 3 + 1);
      if (*cell.unit)
        grid->addWidget(Label(QString::fromLatin1(cell.unit), QString(), box), row, col * 3 + 2);
      if (cell.counter >= 0) counters_[cell.counter] = value;
      if (name == QLatin1String("BinaryFiles")) {
        binaryFilesLabel_ = caption;
        caption->setObjectName(QStringLiteral("BinaryFilesLabel"));
      }
      if (name == QLatin1String("TimeLabel")) timeLabel_ = value;
      if (name == QLatin1String("PhaseNr")) phaseNr_ = value;
    }
  }
  for (int col = 0; col < 5; ++col) grid->setColumnStretch(col * 3 + 2, 1);
  phaseNr_->setText(QStringLiteral("0/2"));
  return box;
}

void MainWindow::FitFileListToItsLines() {
  const auto* delegate = qobject_cast<const widgets::TabStopDelegate*>(fileList_->itemDelegate());
  if (delegate == nullptr) return;
  // Where the delegate starts a line's text inside an item, as it paints.
  QStyleOptionViewItem item;
  item.initFrom(fileList_);
  item.rect = QRect(0, 0, 1000, fileList_->fontMetrics().height());
  item.features = QStyleOptionViewItem::HasDisplay;
  item.text = QStringLiteral("W");
  QStyle* style = fileList_->style();
  const int margin = style->subElementRect(QStyle::SE_ItemViewItemText, &item, fileList_).left() +
                     style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, fileList_) + 1;
  const QFontMetrics metrics = fileList_->fontMetrics();
  const QList<widgets::TabStopDelegate::Segment> segments =
      delegate->layout(QString::fromLatin1(kWidestFileLine), metrics, margin);
  if (segments.isEmpty()) return;
  const int lineEnd = segments.last().x + metrics.horizontalAdvance(segments.last().text) +
                      metrics.horizontalAdvance(QLatin1Char(' '));
  const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fileList_);
  const int needed = lineEnd + scrollBar + 2 * fileList_->frameWidth();
  if (needed > fileList_->minimumWidth()) fileList_->setMinimumWidth(needed);
}

// The frame of a shown window is known; before that a title bar and thin borders are assumed.
QMargins MainWindow::FrameMargins() const {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  if (isVisible() && frame != inner)
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
  const int border = 4;
  return QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
}

// The design stays as it is; on a screen too small for it (a large scale factor) the window
// is cut down to the screen and its contents scroll, so that every control stays in reach.
bool MainWindow::FitToScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return false;
  const QSize wanted = size();
  const QSize fitted = FitWindowSize(wanted, FrameMargins(), screen->availableGeometry());
  if (fitted == wanted) return false;
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("ContentScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  QPalette palette = scroller->palette();
  palette.setColor(QPalette::Window, kWindowColour);
  scroller->setPalette(palette);
  scroller->setWidget(takeCentralWidget());
  setCentralWidget(scroller);
  layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setFixedSize(fitted);
  return true;
}

void MainWindow::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = FrameMargins();
  const int outerWidth = width() + frame.left() + frame.right();
  const int outerHeight = height() + frame.top() + frame.bottom();
  move(std::clamp(x(), available.left(),
                  std::max(available.left(), available.right() + 1 - outerWidth)),
       std::clamp(y(), available.top(),
                  std::max(available.top(), available.bottom() + 1 - outerHeight)));
}

}  // namespace vexilo::desktop
