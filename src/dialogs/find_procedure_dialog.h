// The Find Procedure dialog: the user types the beginning of a procedure name, wildcards
// allowed, and picks one of the matches, whose procedure index the dialog returns. The dialog
// is hidden, not destroyed, between uses, so the search text and result list stay.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

class QEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace vexilo {
class Analysis;
}

namespace vexilo::dialogs {

class FindProcedureDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog reads analysis's procedure and file tables; analysis must outlive it. It is
  // centred over parent's window (or the active window, or the screen) when it is made.
  explicit FindProcedureDialog(const Analysis& analysis, QWidget* parent = nullptr);

  // Shows the dialog modally; the chosen procedure's index in Procs, none when nothing was
  // chosen (or the choice no longer names a procedure of the tables).
  std::optional<int32_t> Run();

  // The Close button, Esc and the window's close box: hidden without a choice.
  void reject() override;

 signals:
  // A search listed nothing; the dialog has beeped.
  void nothingFound();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  void AcceptSelection();

  const Analysis& analysis_;
  std::optional<int32_t> chosen_;
  QLineEdit* text_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* showIt_ = nullptr;
  QPushButton* close_ = nullptr;
};

// The shared entry of the main window and the browsing windows: runs the program's one Find
// Procedure dialog, made on first use over owner's window and kept for later uses (made anew
// only for another Analysis object). Returns the chosen procedure index, none for none.
std::optional<int32_t> RunFindProcedure(const Analysis& analysis, QWidget* owner);

}  // namespace vexilo::dialogs
