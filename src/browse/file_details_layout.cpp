// The file details window's controls: the View menu, the header of labels with the file's
// picture, the five lists under their heading labels, and the buttons.
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "browse/file_details_window.h"
#include "browse/file_kind_icons.h"
#include "browse/list_routines.h"
#include "browse/navigator.h"
#include "widgets/widget_factory.h"

namespace vexilo::browse {
namespace {

// One column heading. The name becomes the label's object name, and both texts are read as
// Latin-1.
struct Heading {
  const char* caption;
  const char* name;
  int stretch;  // the column's share of the list's width
};

// A list under its caption (whose access key focuses the list) and its heading labels; the
// list's tab stops follow every heading after the first.
QListWidget* HeadedList(QWidget* parent, QVBoxLayout* layout, const QString& caption,
                        const QString& name, std::initializer_list<Heading> headings) {
  // The list is made before its caption because the caption needs it as its buddy; on screen the
  // order is set by the layout, caption first.
  QListWidget* list = MakeBrowseList(name, parent);
  QLabel* title = widgets::MakeLabel(caption, name + QStringLiteral("Caption"), parent);
  title->setBuddy(list);
  layout->addWidget(title);
  // The two file lists pass no headings: they have a single column and need neither a heading row
  // nor tab stops.
  if (headings.size() > 0) {
    auto* row = new QHBoxLayout;
    // Indents the headings by the list's frame, so that they start where the inside of the list
    // does.
    row->setContentsMargins(list->frameWidth(), 0, 0, 0);
    QList<QWidget*> stops;
    for (const Heading& heading : headings) {
      QLabel* label = widgets::MakeLabel(QString::fromLatin1(heading.caption),
                                         QString::fromLatin1(heading.name), parent);
      // The shares are relative to their sum: in the procedure list 5 + 3 + 1 + 2 + 1 = 12, so
      // "Name" gets about 5/12 of the width and "Dead" 1/12.
      row->addWidget(label, heading.stretch);
      // The loop variable is a reference into the initializer list, so comparing addresses finds
      // the first heading. Its text starts at the list's left edge and needs no stop; five
      // headings give four stops.
      if (&heading != headings.begin()) stops.append(label);
    }
    layout->addLayout(row);
    // The stops are given as labels, not as fixed distances, because the labels move when the
    // window is resized.
    KeepTabStopsUnderLabels(list, stops);
  }
  // The list takes the spare height; the caption and headings keep their own.
  layout->addWidget(list, 1);
  return list;
}

// Adds a column to a row. Each column has stretch 1, so two of them share the width equally; the
// parent layout takes ownership.
QVBoxLayout* Column(QBoxLayout* parent) {
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  parent->addLayout(column, 1);
  return column;
}

}  // namespace

FileDetailsWindow::FileDetailsWindow(Navigator& navigator, const BrowseContext& context,
                                     QWidget* parent)
    : BrowseWindow(navigator, widgets::HelpTopic::BrowsingWindows, parent), context_(context) {
  setObjectName(QStringLiteral("FileData"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("File details"));
  auto* layout = new QVBoxLayout(this);
  BuildMenu(layout);
  BuildHeader(layout);
  BuildLists(layout);
  BuildButtons(layout);
  // Has to come last: it connects the lists, buttons and menu entries that the four Build steps
  // create. No file is read here, and the window stays without one until Show is called.
  ConnectActions();
  resize(640, 600);
}

void FileDetailsWindow::BuildMenu(QVBoxLayout* layout) {
  auto* bar = new QMenuBar(this);
  mView_ = bar->addMenu(QStringLiteral("&View"));
  mView_->setObjectName(QStringLiteral("mView"));
  // The object name is set apart from the caption, so an entry can be found whatever its text
  // says.
  const auto entry = [this](const QString& caption, const QString& name) {
    QAction* action = mView_->addAction(caption);
    action->setObjectName(name);
    return action;
  };
  mViewReport_ = entry(QStringLiteral("&Report"), QStringLiteral("mViewReport"));
  mViewHypertext_ = entry(QStringLiteral("&Hypertext"), QStringLiteral("mViewHypertext"));
  mViewCallGraph_ = entry(QStringLiteral("Call &graph"), QStringLiteral("mViewCallGraph"));
  mView_->addSeparator();
  // The access key is E because "&Report" in the same menu already uses R.
  mViewRefresh_ = entry(QStringLiteral("R&efresh"), QStringLiteral("mViewRefresh"));
  mView_->addSeparator();
  mClose_ = entry(QStringLiteral("&Close"), QStringLiteral("mClose"));
  // As the layout's menu bar it sits above everything the layout holds and takes no row of its
  // own.
  layout->setMenuBar(bar);
}

void FileDetailsWindow::BuildHeader(QVBoxLayout* layout) {
  auto* header = new QHBoxLayout;
  auto* grid = new QGridLayout;
  // Rows 0 and 1 hold a caption in column 0 and a value across columns 1 to 5, the width that the
  // three figures of row 2 take up together. Both labels are returned because both change later:
  // the first caption follows the file's kind, and the form name's pair is hidden for other files.
  const auto pair = [this, grid](int row, const QString& caption, const QString& labelName,
                                 const QString& valueName) {
    QLabel* label = widgets::MakeLabel(caption, labelName, this);
    QLabel* value = widgets::MakeLabel(QString(), valueName, this);
    // Lets the user mark and copy the path or form name with the mouse.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1, 1, 5);
    return std::pair{label, value};
  };
  std::tie(fileNameLabel_, fileName_) = pair(
      0, QStringLiteral("File name:"), QStringLiteral("FileNameLabel"), QStringLiteral("Filename"));
  std::tie(formNameLabel_, formName_) = pair(
      1, QStringLiteral("Form name:"), QStringLiteral("FormNameLabel"), QStringLiteral("FormName"));
  // Version, size and code lines share one line.
  const auto figure = [this, grid](int column, const QString& caption, const QString& labelName,
                                   const QString& valueName) {
    grid->addWidget(widgets::MakeLabel(caption, labelName, this), 2, column);
    QLabel* value = widgets::MakeLabel(QString(), valueName, this);
    grid->addWidget(value, 2, column + 1);
    return value;
  };
  version_ = figure(0, QStringLiteral("File version:"), QStringLiteral("Label10"),
                    QStringLiteral("Version"));
  size_ = figure(2, QStringLiteral("Size:"), QStringLiteral("Label8"), QStringLiteral("Size"));
  codeLines_ = figure(4, QStringLiteral("Code lines:"), QStringLiteral("Label7"),
                      QStringLiteral("CodeLines"));
  // Only the value columns grow; the caption columns stay as wide as their text.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(5, 1);
  header->addLayout(grid, 1);

  fileIcon_ = widgets::MakeLabel(QString(), QStringLiteral("FileIcon"), this);
  // The fixed size keeps the header from moving when the picture is cleared or replaced.
  fileIcon_->setFixedSize(kKindIconSize, kKindIconSize);
  header->addWidget(fileIcon_, 0, Qt::AlignTop);
  const char* iconNames[] = {"Icon_Module", "Icon_Form", "Icon_MDIChild", "Icon_MDIParent"};
  // Runs parallel to iconNames. ShowIcon uses the numeric value of a FileIconKind as an index into
  // kindIcons_, so the order here must be that of the enum; a new kind needs a place in both
  // arrays, in the loop's count and in the member's size.
  const query::FileIconKind kinds[] = {query::FileIconKind::Module, query::FileIconKind::Form,
                                       query::FileIconKind::MDIChild,
                                       query::FileIconKind::MDIParent};
  for (int k = 0; k < 4; ++k) {
    kindIcons_[k] = widgets::MakeLabel(QString(), QString::fromLatin1(iconNames[k]), this);
    kindIcons_[k]->setPixmap(KindIcon(kinds[k]));
    // These labels are in no layout and are never shown; they only keep the pictures that ShowIcon
    // copies into fileIcon_.
    kindIcons_[k]->hide();
  }
  layout->addLayout(header);
}

// Three bands, one above the other: the procedures over the full width, then variables beside
// controls, then the two file lists. The procedure list and the two rows are each added with
// stretch 1, so they share the spare height.
void FileDetailsWindow::BuildLists(QVBoxLayout* layout) {
  procList_ =
      HeadedList(this, layout, QStringLiteral("&Subs and functions:"), QStringLiteral("ProcList"),
                 {{"Name", "NameLabel", 5},
                  {"Type", "TypeLabel", 3},
                  {"Lines", "LinesLabel", 1},
                  {"Complexity", "ComplexityLabel", 2},
                  {"Dead", "DeadLabel", 1}});
  auto* middle = new QHBoxLayout;
  identList_ = HeadedList(
      this, Column(middle), QStringLiteral("&Variables, constants:"), QStringLiteral("IdentList"),
      {{"Name", "iNameLabel", 4}, {"Type", "iTypeLabel", 2}, {"Data", "iDataLabel", 3}});
  // The access key is O, since C belongs to the Close button; "Needed &by files" likewise leaves N
  // to the list beside it.
  ctrlList_ = HeadedList(
      this, Column(middle), QStringLiteral("C&ontrols:"), QStringLiteral("CtrlList"),
      {{"Name", "cNameLabel", 3}, {"Class", "cClassLabel", 3}, {"Events", "cEventsLabel", 1}});
  layout->addLayout(middle, 1);
  auto* files = new QHBoxLayout;
  callsList_ = HeadedList(this, Column(files), QStringLiteral("&Needs files:"),
                          QStringLiteral("CallsList"), {});
  calledByList_ = HeadedList(this, Column(files), QStringLiteral("Needed &by files:"),
                             QStringLiteral("CalledByList"), {});
  layout->addLayout(files, 1);
}

void FileDetailsWindow::BuildButtons(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  procDetails_ =
      widgets::MakeButton(QStringLiteral("&Procedure"), QStringLiteral("ProcDetails"), this);
  hypertextButton_ =
      widgets::MakeButton(QStringLiteral("&Hypertext"), QStringLiteral("HyperTextButton"), this);
  callGraph_ =
      widgets::MakeButton(QStringLiteral("Call &graph"), QStringLiteral("CallGraph"), this);
  report_ = widgets::MakeButton(QStringLiteral("&Report"), QStringLiteral("Report"), this);
  cancel_ = widgets::MakeButton(QStringLiteral("&Close"), QStringLiteral("Cancel"), this);
  for (QPushButton* button : {procDetails_, hypertextButton_, callGraph_, report_, cancel_}) {
    // In a dialog, an auto-default button can be pressed by Enter while the focus is elsewhere,
    // which would compete with choosing a line in a list.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  layout->addLayout(row);
}

// A button and its menu entry run the same method, so a command behaves alike from both. Each
// connection has the window as its context object and ends with it.
void FileDetailsWindow::ConnectActions() {
  OnChoose(procList_, [this] { ShowSelectedProcedure(); });
  OnChoose(ctrlList_, [this] { ShowControlEvents(); });
  // Both file lists share one method, which is told the list because each has a selection of its
  // own.
  OnChoose(callsList_, [this] { ShowSelectedFile(callsList_); });
  OnChoose(calledByList_, [this] { ShowSelectedFile(calledByList_); });
  connect(procDetails_, &QPushButton::clicked, this, [this] { ShowSelectedProcedure(); });
  connect(hypertextButton_, &QPushButton::clicked, this, [this] { ShowHypertext(); });
  connect(mViewHypertext_, &QAction::triggered, this, [this] { ShowHypertext(); });
  connect(callGraph_, &QPushButton::clicked, this, [this] { ShowCallGraph(); });
  connect(mViewCallGraph_, &QAction::triggered, this, [this] { ShowCallGraph(); });
  connect(report_, &QPushButton::clicked, this, [this] { RunReport(); });
  connect(mViewReport_, &QAction::triggered, this, [this] { RunReport(); });
  connect(mViewRefresh_, &QAction::triggered, this, [this] { Refresh(); });
  // Close differs by where it is chosen: the button goes through CloseToMainWindow, which also
  // names the main window to activate, while the menu entry only closes.
  connect(cancel_, &QPushButton::clicked, this, [this] { CloseToMainWindow(); });
  connect(mClose_, &QAction::triggered, this, &QWidget::close);
  // Tested again each time the menu opens, so its entries match the file and the windows
  // registered at that moment.
  connect(mView_, &QMenu::aboutToShow, this, [this] { UpdateHypertextCommands(); });
  // The hypertext window may be registered after this window was made.
  if (navigator())
    connect(navigator(), &Navigator::kindsChanged, this, [this] { UpdateHypertextCommands(); });
}

}  // namespace vexilo::browse
