// Choosing the output file of File and Editor reports: the file-type dialog, then the save-as
// dialog for that type. Both answer from a queue in tests instead of showing.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "report/report_output.h"
#include "widgets/file_dialogs.h"

class QButtonGroup;

namespace vexilo::dialogs {

// The save-as dialog's titles for the two destinations.
inline constexpr const char* kChooseFileTitle = "Choose File Type";
inline constexpr const char* kChooseEditorTitle = "Choose Editor and File Type";

class OutputFormatDialog : public QDialog {
  Q_OBJECT

 public:
  // fileTypeIndex: the "File type" setting, 0 text, 1 Write, 2 RTF; another value counts as 0.
  explicit OutputFormatDialog(int fileTypeIndex, QWidget* parent = nullptr);

  // The selected option; OK makes it the "File type" setting.
  int selectedIndex() const;
  report::OutputFormat selectedFormat() const;

  // Shows the dialog modally; true when it was confirmed with OK. A queued answer is taken
  // without showing it.
  bool Ask();

  // Tests: the next Ask selects option `index` and confirms, or cancels for nullopt.
  static void QueueAnswer(std::optional<int> index);
  static void ClearAnswers();

 private:
  QButtonGroup* types_;
};

struct OutputFileChoice {
  // The file-type dialog was confirmed: fileTypeIndex is the new "File type" setting and
  // format the output format, even when the save-as dialog was then cancelled.
  bool confirmed = false;
  int fileTypeIndex = 0;
  report::OutputFormat format = report::OutputFormat::Text;
  // The host path of the file; "" when either dialog was cancelled.
  std::string path;
};

// The file-type dialog starting at fileTypeIndex, then the save-as dialog titled `title`,
// starting in startDirectory (the project's folder) or in the folder last chosen from there.
OutputFileChoice ChooseOutputFile(const QString& title, int fileTypeIndex,
                                  const QString& startDirectory, QWidget* parent = nullptr);

}  // namespace vexilo::dialogs
