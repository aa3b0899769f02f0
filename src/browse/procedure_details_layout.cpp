// The procedure details window's controls and menu, with the object names and captions of
// its design; the columns of the three lists follow their heading labels.
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/list_routines.h"
#include "browse/navigator.h"
#include "browse/procedure_details_window.h"
#include "engine/query/unused_locals.h"
#include "widgets/design_units.h"
#include "widgets/widget_factory.h"

namespace vexilo::browse {
namespace {

QLabel* Label(const char* caption, const char* name, QWidget* parent) {
  return widgets::MakeLabel(QString::fromLatin1(caption), QString::fromLatin1(name), parent);
}

// A value label: plain text, selectable, since it shows source text.
QLabel* Value(const char* name, QWidget* parent) {
  QLabel* label = Label("", name, parent);
  // By default a QLabel guesses the format from its content, and source text holding something
  // like "<b>" would be shown as markup.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// One heading: its text, its object name, and its share of the row's width. Stretches 5, 3 and 4
// give about 5/12, 3/12 and 4/12.
struct Column {
  const char* caption;
  const char* name;
  int stretch;
};

// A list under its heading (whose access key reaches the list) and its column headings; the
// labels of the columns after the first set the list's tab stops.
QVBoxLayout* ListWithHeadings(QWidget* parent, QListWidget* list, const char* heading,
                              const char* headingName, std::initializer_list<Column> columns) {
  // The box is returned without a parent; the caller's addLayout takes ownership of it.
  auto* box = new QVBoxLayout;
  box->setSpacing(2);
  QLabel* title = Label(heading, headingName, parent);
  title->setBuddy(list);
  box->addWidget(title);
  auto* row = new QHBoxLayout;
  QList<QWidget*> stops;
  bool first = true;
  for (const Column& column : columns) {
    QLabel* label = Label(column.caption, column.name, parent);
    row->addWidget(label, column.stretch);
    // The first column starts at the list's left edge and needs no stop, so Name, Type and File
    // yield two stops, and the history list's two columns yield one.
    if (!first) stops.append(label);
    first = false;
  }
  box->addLayout(row);
  box->addWidget(list);
  // The labels have no final position yet. The follower installed here sets the stops again when
  // the layout moves or resizes them.
  KeepTabStopsUnderLabels(list, stops);
  return box;
}

QAction* AddEntry(QMenu* menu, const char* caption, const char* name) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// Must run before BuildMenu, which attaches the menu bar to the layout installed here. The facts
// fill a six-column grid at the top, with the call lists, the history list and the buttons stacked
// below it.
void ProcedureDetailsWindow::BuildControls() {
  auto* facts = new QGridLayout;
  // A twip is 1/1440 inch, so 120 twips is a twelfth of an inch.
  facts->setHorizontalSpacing(widgets::TwipsToPixels(this, 120));
  // Columns 1 and 3 hold short values that start out empty; the minimum width keeps them from
  // collapsing.
  for (const int valueColumn : {1, 3})
    facts->setColumnMinimumWidth(valueColumn, widgets::TwipsToPixels(this, 900));
  // Only the last column takes spare width, so the short facts stay together at the left while
  // long values span columns 1 to 5.
  facts->setColumnStretch(5, 1);
  procName_ = Value("ProcName", this);
  facts->addWidget(Label("Procedure:", "FileNameLabel", this), 0, 0);
  facts->addWidget(procName_, 0, 1, 1, 5);
  // A button rather than a label, so the file can be clicked; it has no caption until a procedure
  // is shown.
  filename_ = widgets::MakeButton(QString(), QStringLiteral("Filename"), this);
  facts->addWidget(Label("File:", "Label10", this), 1, 0);
  // Without the alignment the button would stretch across both cells.
  facts->addWidget(filename_, 1, 1, 1, 2, Qt::AlignLeft);
  declarationLabel_ = Label("Declaration:", "DeclarationLabel", this);
  declaration_ = Value("Declaration", this);
  // A long source line is cut off at the window's edge rather than widening the window.
  declaration_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  facts->addWidget(declarationLabel_, 2, 0);
  facts->addWidget(declaration_, 2, 1, 1, 5);
  // Row 3 packs three facts side by side as caption and value pairs in columns 0 and 1, 2 and 3,
  // and 4 and 5.
  codeLines_ = Value("CodeLines", this);
  complexity_ = Value("Complexity", this);
  dead_ = Value("Dead", this);
  facts->addWidget(Label("Code lines:", "Label7", this), 3, 0);
  facts->addWidget(codeLines_, 3, 1);
  facts->addWidget(Label("Cyclomatic complexity:", "Label2", this), 3, 2);
  facts->addWidget(complexity_, 3, 3);
  facts->addWidget(Label("Dead:", "Label6", this), 3, 4);
  facts->addWidget(dead_, 3, 5);
  // Under the dead flag: why it is what it is, and the local names no use is made of.
  verdictLabel_ = Label("", "VerdictLabel", this);
  verdict_ = Label("", "Verdict", this);
  // Unlike the Value labels this one takes markup, so source text placed in it has to be escaped
  // first.
  verdict_->setTextFormat(Qt::RichText);
  // Makes links clickable as well as the text selectable. QLabel does not open links itself by
  // default; it emits linkActivated.
  verdict_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  verdict_->setWordWrap(true);
  facts->addWidget(verdictLabel_, 4, 0);
  facts->addWidget(verdict_, 4, 1, 1, 5);
  unusedLabel_ = Label(query::kUnusedLabel, "UnusedLabel", this);
  unused_ = Value("Unused", this);
  // Many names wrap onto further lines instead of widening the window.
  unused_->setWordWrap(true);
  facts->addWidget(unusedLabel_, 5, 0);
  facts->addWidget(unused_, 5, 1, 1, 5);

  // Qt's default tab order follows the order of creation: file button, the three lists, then the
  // buttons. Moving these lines changes it.
  calls_ = MakeBrowseList(QStringLiteral("CallsList"), this);
  calledBy_ = MakeBrowseList(QStringLiteral("CalledByList"), this);
  history_ = MakeBrowseList(QStringLiteral("HistoryList"), this);
  auto* lists = new QHBoxLayout;
  lists->addLayout(ListWithHeadings(this, calls_, "&Calls procedures:", "CallsLabel",
                                    {{"Name", "CallsNameLabel", 5},
                                     {"Type", "CallsTypeLabel", 3},
                                     {"File", "CallsFileLabel", 4}}));
  lists->addLayout(ListWithHeadings(
      this, calledBy_, "&Called by procedures:", "CalledByLabel",
      {{"Name", "NameLabel", 5}, {"Type", "TypeLabel", 3}, {"File", "FileLabel", 4}}));

  showHypertext_ =
      widgets::MakeButton(QStringLiteral("&Hypertext"), QStringLiteral("ShowHypertext"), this);
  report_ = widgets::MakeButton(QStringLiteral("&Report"), QStringLiteral("Report"), this);
  cancel_ = widgets::MakeButton(QStringLiteral("&Close"), QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(showHypertext_);
  buttons->addWidget(report_);
  // The stretch pushes Close to the right edge, away from the two commands.
  buttons->addStretch(1);
  buttons->addWidget(cancel_);

  // Installed on the window itself, so the nested layouts added below pass to its ownership.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(facts);
  // The call lists get stretch 3 and the history list 2, so extra height is split three fifths to
  // two fifths; the facts and buttons keep their natural height.
  layout->addLayout(lists, 3);
  layout->addLayout(
      ListWithHeadings(this, history_, "&History list:", "HistoryLabel",
                       {{"Name", "HistoryNameLabel", 5}, {"File", "HistoryFileLabel", 6}}),
      2);
  layout->addLayout(buttons);
  // A starting size only, about 7.3 by 5 inches; the user can resize the window.
  resize(widgets::TwipsSize(this, 10500, 7200));
}

void ProcedureDetailsWindow::BuildMenu() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mView"));
  // A menu and the action that opens it are separate objects, so both get the name and a lookup by
  // either type finds it.
  view->menuAction()->setObjectName(QStringLiteral("mView"));
  mFindProcedure_ = AddEntry(view, "&Find procedure...", "mFindProcedure");
  view->addSeparator();
  mViewHypertext_ = AddEntry(view, "&Hypertext", "mViewHypertext");
  mViewReport_ = AddEntry(view, "&Report", "mViewReport");
  view->addSeparator();
  // The access key is E because R already belongs to Report in this menu.
  mViewRefresh_ = AddEntry(view, "R&efresh", "mViewRefresh");
  view->addSeparator();
  mClose_ = AddEntry(view, "&Close", "mClose");
  // Runs each time the menu is about to open, before its entries are seen.
  connect(view, &QMenu::aboutToShow, this, &ProcedureDetailsWindow::UpdateCommands);
  // Placed through the layout, which reserves room for the bar above the contents. layout() is
  // null until BuildControls has run.
  layout()->setMenuBar(bar);
}

}  // namespace vexilo::browse
