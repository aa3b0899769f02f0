// The list selection dialog ("Select"): a sorted list that the caller fills with lines and
// their item data, with an OK button whose caption the caller chooses. A run ends confirmed
// (OK, or a double-click on a line) or cancelled (Cancel, Esc, the close box); a cancelled
// run chooses nothing, whatever line is selected. Callers make one for each use.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "widgets/dialog_result.h"

class QListWidget;
class QPushButton;

namespace vexilo::dialogs {

class ListSelectionDialog : public QDialog {
  Q_OBJECT

 public:
  // Centred over parent's window (or the active window, or the screen) when it is made.
  explicit ListSelectionDialog(QWidget* parent = nullptr);

  void Clear();
  void SetCaption(const QString& caption);
  void SetOkCaption(const QString& caption);
  // Lines are kept sorted, ignoring case. They are shown as given: callers decode engine
  // text first.
  void AddItem(const QString& text, int data);
  // Selects the first line when there is one.
  void SelectFirst();

  // Shows the dialog modally; Ok when the user confirmed.
  widgets::DialogResult Run();
  // Shows the dialog modally; the item data of the line chosen, none when the run was
  // cancelled or confirmed without a selected line.
  std::optional<int> Choose();

  widgets::DialogResult result() const { return result_; }
  // The item data of the selected line, none without a selection.
  std::optional<int> selectedData() const;

  void accept() override;
  void reject() override;

 private:
  widgets::DialogResult result_ = widgets::DialogResult::Cancel;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace vexilo::dialogs
