// The List Files, List Procedures and List Global Variables and Constants option dialogs. Each
// run ends confirmed (OK) or cancelled. The dialogs are hidden, not destroyed, between uses, so
// their options keep their values for the whole session.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "dialogs/list_option_rules.h"
#include "report/file_list_report.h"
#include "report/procedure_list_report.h"
#include "report/variables_report.h"
#include "widgets/dialog_result.h"
#include "widgets/help_index.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace vexilo::dialogs {

// The behaviour shared by the three option dialogs: OK confirms and hides, Cancel (Esc) hides,
// and each showing starts as cancelled.
class ListOptionsDialogBase : public QDialog {
  Q_OBJECT

 public:
  // Shows the dialog modally; Ok when the user confirmed.
  widgets::DialogResult Run();
  // How the last run ended.
  widgets::DialogResult result() const { return result_; }
  // The help topic of the dialog (F1), None for none.
  widgets::HelpTopic helpTopic() const { return helpTopic_; }

  // OK: confirmed, and the dialog hides. Cancel and Esc hide it (QDialog::reject).
  void accept() override;

 protected:
  ListOptionsDialogBase(const QString& name, const QString& caption, widgets::HelpTopic helpTopic,
                        QWidget* parent);
  // Adds the OK (default) and Cancel buttons below the options and fixes the dialog's size at
  // no less than its design size in twips.
  void FinishLayout(QWidget* options, int widthTwips, int heightTwips);
  void showEvent(QShowEvent* event) override;

 private:
  widgets::DialogResult result_ = widgets::DialogResult::Cancel;
  widgets::HelpTopic helpTopic_ = widgets::HelpTopic::None;
};

// "List files": the sort order and whether to give each file's details.
class FileListOptionsDialog : public ListOptionsDialogBase {
  Q_OBJECT

 public:
  explicit FileListOptionsDialog(QWidget* parent = nullptr);

  report::FileListOptions options() const;

  // At the start of an analysis run: "Details" saved, cleared and disabled.
  void PrepareForRun();
  // At the end of a run: a completed run gives "Details" its saved value back and enables it;
  // after a stopped run it stays cleared and disabled.
  void RestoreAfterRun(bool completed);

 private:
  QRadioButton* byName_ = nullptr;
  QRadioButton* byType_ = nullptr;
  QCheckBox* details_ = nullptr;
  RunHold<bool> hold_;
};

// "List procedures": the details to show and which procedures (used, unused, both) to list.
class ProcedureListOptionsDialog : public ListOptionsDialogBase {
  Q_OBJECT

 public:
  explicit ProcedureListOptionsDialog(QWidget* parent = nullptr);

  report::ProcedureListOptions options() const;

  // At the start of a run: used and unused ticked, calling and called procedures cleared, the
  // four disabled; the user's values are saved.
  void PrepareForRun();
  // A completed run restores the four saved values and enables them; a stopped run leaves
  // them as PrepareForRun set them.
  void RestoreAfterRun(bool completed);

 private:
  void OnDeadCodeClicked(DeadCodeOption clicked);
  ProcedureRunValues RunValues() const;
  void SetRunValues(const ProcedureRunValues& values, bool enabled);

  QCheckBox* comments_ = nullptr;
  QCheckBox* callingProcs_ = nullptr;
  QCheckBox* calledProcs_ = nullptr;
  QCheckBox* alive_ = nullptr;
  QCheckBox* dead_ = nullptr;
  RunHold<ProcedureRunValues> hold_;
};

// "List Global Variables and Constants": globals by name, or all declarations by file.
class VariablesOptionsDialog : public ListOptionsDialogBase {
  Q_OBJECT

 public:
  explicit VariablesOptionsDialog(QWidget* parent = nullptr);

  report::VariablesOptions options() const;

 private:
  QRadioButton* globalsByName_ = nullptr;
  QRadioButton* allByFile_ = nullptr;
};

}  // namespace vexilo::dialogs
