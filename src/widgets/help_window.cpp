// The help window and its single instance.
#include "widgets/help_window.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace vexilo::widgets {
namespace {

const char* const kHelpTitle = "Vexilo Help";

// The QPointer turns null by itself when the window is destroyed, whether by the user closing it
// or by CloseHelp, so the next request builds a new one.
QPointer<HelpWindow>& Instance() {
  static QPointer<HelpWindow> instance;
  return instance;
}

QString& ChosenDirectory() {
  static QString dir;
  return dir;
}

// Returns the one window, creating it if needed, and brings it to the front. The directory is read
// only at creation; an open window keeps the one it started with.
HelpWindow* OpenInstance() {
  QPointer<HelpWindow>& instance = Instance();
  if (!instance) {
    const QString dir =
        ChosenDirectory().isEmpty() ? QString::fromStdString(HelpDirectory()) : ChosenDirectory();
    instance = new HelpWindow(dir);
    // Closing destroys the window, so page history and index do not survive; the next opening
    // loads the index afresh.
    instance->setAttribute(Qt::WA_DeleteOnClose);
    instance->resize(640, 520);
  }
  instance->show();
  instance->raise();
  instance->activateWindow();
  return instance;
}

}  // namespace

// Loads the index, builds the widgets and wires the browser's signals to them. No page is shown
// yet: the caller follows with one of the Show methods.
HelpWindow::HelpWindow(const QString& helpDir, QWidget* parent)
    : QWidget(parent, Qt::Window), dir_(helpDir) {
  setWindowTitle(TitleFor(QString()));
  // The result is not needed: after a failed load the index is empty but still names
  // "contents.html", which ShowContents then looks for.
  index_.Load(QDir(dir_).filePath(QString::fromLatin1(kHelpIndexFile)).toStdString());

  back_ = new QPushButton(tr("&Back"), this);
  forward_ = new QPushButton(tr("&Forward"), this);
  contents_ = new QPushButton(tr("&Contents"), this);
  // Both start disabled because there is no history yet; the availability signals connected below
  // switch them from then on.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  note_->hide();
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  // Lets the pages name their pictures and links relative to the help directory.
  browser_->setSearchPaths({dir_});

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addWidget(contents_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(note_);
  layout->addWidget(browser_);

  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(contents_, &QPushButton::clicked, this, &HelpWindow::ShowContents);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  // A note belongs to the page it came with; following a link drops it.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    SetNote(QString());
    setWindowTitle(TitleFor(browser_->documentTitle()));
  });
}

// "Options" gives "Vexilo Help - Options"; an empty title or "vexilo help" gives the bare program
// title.
QString HelpWindow::TitleFor(const QString& pageTitle) {
  const QString program = QString::fromLatin1(kHelpTitle);
  const QString page = pageTitle.trimmed();
  // The contents page is titled like the window itself.
  if (page.isEmpty() || page.compare(program, Qt::CaseInsensitive) == 0) return program;
  return program + QStringLiteral(" - ") + page;
}

bool HelpWindow::event(QEvent* event) {
  // A modal dialog blocks every window but its own children: the help window becomes a
  // transient child of the dialog that blocks it and stays usable beside it.
  if (event->type() == QEvent::WindowBlocked && windowHandle() != nullptr) {
    QWidget* modal = QApplication::activeModalWidget();
    // Transient parents are set between native windows, so both sides need a window handle before
    // the link can be made.
    if (modal != nullptr && modal != this && modal->windowHandle() != nullptr) {
      // With nested dialogs the newest one takes over, and the filter leaves the earlier one so
      // that its hiding no longer matters here.
      if (blockingDialog_) blockingDialog_->removeEventFilter(this);
      blockingDialog_ = modal;
      modal->installEventFilter(this);
      windowHandle()->setTransientParent(modal->windowHandle());
    }
  }
  return QWidget::event(event);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // The dialog went: the help window is on its own again (or lent to the next dialog).
  if (watched == blockingDialog_ && event->type() == QEvent::Hide) {
    // The filter is removed while the pointer still names the dialog; clearing the pointer first
    // would leave nothing to remove it from.
    blockingDialog_->removeEventFilter(this);
    blockingDialog_ = nullptr;
    if (windowHandle() != nullptr) windowHandle()->setTransientParent(nullptr);
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::ShowContents() {
  // This fails when the directory is empty or the page file is missing; the message below then
  // takes the place of the page.
  if (ShowPage(QString::fromStdString(index_.ContentsPage()))) return;
  SetNote(QString());
  browser_->setHtml(
      tr("<p>The help pages were not found in %1.</p>")
          .arg(dir_.isEmpty() ? tr("the program's directory") : dir_.toHtmlEscaped()));
}

bool HelpWindow::ShowContext(int context) {
  const std::optional<std::string> page = index_.PageForContext(context);
  // A number missing from the index and an indexed page whose file is missing end the same way:
  // contents, note and false.
  if (page && ShowPage(QString::fromStdString(*page))) return true;
  ShowContentsWithNote(tr("There is no help topic for context number %1.").arg(context));
  return false;
}

bool HelpWindow::ShowKeyword(const QString& keyword) {
  // The index does its own trimming and case folding, so the keyword goes in as typed; only the
  // note below needs it trimmed.
  const std::optional<std::string> page = index_.PageForKeyword(keyword.toStdString());
  if (page && ShowPage(QString::fromStdString(*page))) return true;
  ShowContentsWithNote(tr("There is no help topic for \"%1\".").arg(keyword.trimmed()));
  return false;
}

QString HelpWindow::CurrentPage() const {
  const QUrl source = browser_->source();
  return source.isEmpty() ? QString() : QFileInfo(source.toLocalFile()).fileName();
}

QString HelpWindow::Note() const {
  // Asks whether the label itself was hidden, not whether it is visible on screen, so the note can
  // be read even while the window is not shown.
  return note_->isHidden() ? QString() : note_->text();
}

bool HelpWindow::ShowPage(const QString& page) {
  if (dir_.isEmpty() || page.isEmpty()) return false;
  const QString path = QDir(dir_).filePath(page);
  // Checked before the browser is touched, so a failed call leaves the current page, history and
  // note as they were.
  if (!QFileInfo(path).isFile()) return false;
  browser_->setSource(QUrl::fromLocalFile(path));
  SetNote(QString());
  return true;
}

void HelpWindow::ShowContentsWithNote(const QString& note) {
  // The order matters: showing the contents clears the note, so the new one has to be set
  // afterwards.
  ShowContents();
  // The contents may already be shown, and then no source change clears the note.
  SetNote(note);
}

// The only place that changes the label's text after construction; an empty note hides the label
// so that it takes no room above the page.
void HelpWindow::SetNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

void SetHelpDirectory(const QString& dir) {
  ChosenDirectory() = dir;
}

void ShowHelpContents() {
  OpenInstance()->ShowContents();
}

void ShowHelpContext(int context) {
  OpenInstance()->ShowContext(context);
}

void ShowHelpTopic(HelpTopic topic) {
  OpenInstance()->ShowTopic(topic);
}

void ShowHelpKeyword(const QString& keyword) {
  OpenInstance()->ShowKeyword(keyword);
}

void ShowHelpTopic(const QString& topic) {
  bool isNumber = false;
  const int number = topic.trimmed().toInt(&isNumber);
  // " 170 " opens context 170, while "0" and "options" go to the keyword lookup.
  if (isNumber && number != 0) {
    ShowHelpContext(number);
  } else {
    ShowHelpKeyword(topic);
  }
}

void CloseHelp() {
  // Deletes at once instead of going through close(), so the window is gone on return. With no
  // window open this deletes a null pointer, which does nothing.
  delete Instance().data();
}

HelpWindow* HelpWindowInstance() {
  return Instance();
}

}  // namespace vexilo::widgets
