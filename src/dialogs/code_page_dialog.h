// "Source code page": which code page the sources were written in, so that their names and
// texts are shown right. It lists the offered pages with the current one selected; tests
// answer it from a queue instead of showing it.
#pragma once

#include <QDialog>
#include <optional>

class QListWidget;

namespace vexilo::dialogs {

class CodePageDialog : public QDialog {
  Q_OBJECT

 public:
  // current: the code page in use; one that is not offered selects Windows-1252.
  explicit CodePageDialog(int current, QWidget* parent = nullptr);

  // The selected page's number.
  int selectedCodePage() const;

  // Shows the dialog modally; true when it was confirmed with OK (or a double-click). A
  // queued answer is taken without showing it.
  bool Ask();

  // Tests: the next Ask selects code page `number` and confirms, or cancels for nullopt (or
  // a page that is not offered).
  static void QueueAnswer(std::optional<int> number);
  static void ClearAnswers();

 private:
  bool Select(int number);

  QListWidget* pages_;
};

}  // namespace vexilo::dialogs
