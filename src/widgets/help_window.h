// The help window: the help pages in a browser with Back, Forward and Contents, opened at the
// contents, at a help topic (its context number) or at a keyword. There is one instance; a
// modal dialog does not block it, so the help of a dialog can be read while the dialog waits.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "widgets/help_index.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace vexilo::widgets {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // `helpDir` holds the index file and the pages.
  explicit HelpWindow(const QString& helpDir, QWidget* parent = nullptr);

  void ShowContents();
  // False (and the contents with a note) when the index has no page for it.
  bool ShowContext(int context);
  bool ShowTopic(HelpTopic topic) { return ShowContext(HelpContextOf(topic)); }
  bool ShowKeyword(const QString& keyword);

  // The file name of the page shown; empty when none is.
  QString CurrentPage() const;
  // The note above the page ("no topic for ..."); empty when there is none.
  QString Note() const;
  QTextBrowser* Browser() const { return browser_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* ForwardButton() const { return forward_; }
  QPushButton* ContentsButton() const { return contents_; }

  // "Vexilo Help", followed by the page's title when the page has one of its own.
  static QString TitleFor(const QString& pageTitle);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows `page` of the help directory; false when the file does not exist.
  bool ShowPage(const QString& page);
  void ShowContentsWithNote(const QString& note);
  void SetNote(const QString& note);

  QString dir_;
  HelpIndex index_;
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* contents_;
  QLabel* note_;
  // The modal dialog the window is a transient child of while that dialog runs.
  QPointer<QWidget> blockingDialog_;
};

// The help directory the functions below use; empty restores the one found beside the
// program. Takes effect when the window is next created.
void SetHelpDirectory(const QString& dir);
// The help window, created on first use and raised.
void ShowHelpContents();
void ShowHelpContext(int context);
void ShowHelpTopic(HelpTopic topic);
void ShowHelpKeyword(const QString& keyword);
// A topic as the menus pass it: a non-zero number is a context number, else a keyword.
void ShowHelpTopic(const QString& topic);
// Closes and destroys the help window; nothing when it is not open.
void CloseHelp();
// The open help window, or nullptr.
HelpWindow* HelpWindowInstance();

}  // namespace vexilo::widgets
