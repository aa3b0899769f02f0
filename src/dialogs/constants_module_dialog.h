// The Generate constants module dialog: the user picks one text Basic file of the analysed
// project (CONSTANT.TXT is chosen first) and whether unused declarations are left out or
// commented out, then the name of the module to write.
#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace vexilo {
class Analysis;
}

namespace vexilo::dialogs {

class ConstantsModuleDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog reads analysis's tables, which must outlive it and hold a finished analysis.
  // It is centred over parent's window (or the active window, or the screen).
  explicit ConstantsModuleDialog(const Analysis& analysis, QWidget* parent = nullptr);

  // The Generate button: asks for the module's name and writes it. Written, the dialog
  // closes accepted; a file that cannot be written leaves it open for another name.
  void Generate();

 private:
  void FillFileList();

  const Analysis& analysis_;
  QComboBox* fileList_ = nullptr;
  QRadioButton* commentOut_ = nullptr;
};

// The main window's File menu entry: the dialog, modally, over owner's window.
void RunConstantsModuleDialog(const Analysis& analysis, QWidget* owner);

}  // namespace vexilo::dialogs
