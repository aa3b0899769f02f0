// The hypertext window's controls and menu, with the object names and captions of its
// design: the drop-downs and buttons on top, the text area with its scroll bars, and the two
// link labels along the bottom edge.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "browse/hypertext_view.h"
#include "browse/hypertext_window.h"
#include "widgets/design_units.h"
#include "widgets/widget_factory.h"

namespace vexilo::browse {
namespace {

// The first shown column goes up to this; a page is this many columns, or lines.
constexpr int kLastFirstColumn = 255;
constexpr int kColumnPage = 8;
constexpr int kLinePage = 10;

QComboBox* DropDown(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  list->setMinimumContentsLength(14);
  return list;
}

// Link labels show source text as it is: no ampersand is an access key.
QLabel* LinkLabel(const char* name, QWidget* parent) {
  QLabel* label = widgets::MakeLabel(QString(), QString::fromLatin1(name), parent);
  label->setTextFormat(Qt::PlainText);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QScrollBar* ScrollBar(Qt::Orientation orientation, const char* name, int page, QWidget* parent) {
  auto* bar = new QScrollBar(orientation, parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(0, 0);
  bar->setSingleStep(1);
  bar->setPageStep(page);
  return bar;
}

QAction* AddEntry(QMenu* menu, const char* caption, const char* name) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

void HypertextWindow::BuildControls() {
  fileList_ = DropDown("FileList", this);
  procList_ = DropDown("ProcList", this);
  back_ = widgets::MakeButton(QStringLiteral("&Back"), QStringLiteral("Back"), this);
  calledBy_ =
      widgets::MakeButton(QStringLiteral("&Called by..."), QStringLiteral("CalledByButton"), this);
  auto* top = new QHBoxLayout;
  top->addWidget(fileList_);
  top->addWidget(procList_, 1);
  top->addWidget(back_);
  top->addWidget(calledBy_);

  view_ = new HypertextView(*context_.analysis, this);
  vScroll_ = ScrollBar(Qt::Vertical, "VScroll", kLinePage, this);
  // The keys of the text are the vertical scroll bar's: it keeps the focus.
  vScroll_->setFocusPolicy(Qt::StrongFocus);
  hScroll_ = ScrollBar(Qt::Horizontal, "HScroll", kColumnPage, this);
  hScroll_->setRange(0, kLastFirstColumn);
  auto* text = new QGridLayout;
  text->setSpacing(0);
  text->addWidget(view_, 0, 0);
  text->addWidget(vScroll_, 0, 1);
  text->addWidget(hScroll_, 1, 0);

  linkDescr_ = LinkLabel("LinkDescr", this);
  linkFile_ = LinkLabel("LinkFile", this);
  linkFile_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* labels = new QHBoxLayout;
  labels->addWidget(linkDescr_, 3);
  labels->addWidget(linkFile_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(text, 1);
  layout->addLayout(labels);
  resize(widgets::TwipsSize(this, 10500, 7200));
  Place(widgets::TwipsToPixels(this, 200), widgets::TwipsToPixels(this, 200));
}

void HypertextWindow::BuildMenu() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mView"));
  mViewFind_ = AddEntry(view, "&Find...", "mViewFind");
  view->addSeparator();
  mViewBack_ = AddEntry(view, "Go &back", "mViewBack");
  mViewCalledBy_ = AddEntry(view, "&Called by procedures List", "mViewcalledBy");
  view->addSeparator();
  mViewDetails_ = AddEntry(view, "&Procedure details", "mViewDetails");
  view->addSeparator();
  mClose_ = AddEntry(view, "&Close", "mClose");
  layout()->setMenuBar(bar);
}

}  // namespace vexilo::browse
