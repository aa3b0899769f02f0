// The About box: the program banner over the program's picture, closed with OK.
#pragma once

#include <QDialog>

#include "widgets/help_index.h"

namespace vexilo::dialogs {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // The help page of the About box.
  static constexpr widgets::HelpTopic kHelpTopic = widgets::HelpTopic::About;

  // Centred over parent, or on the screen without one (the dialog's own placing); open it
  // with exec().
  explicit AboutBox(QWidget* parent = nullptr);

  // The program's picture, 160 x 100 pixels.
  static QPixmap ProgramPicture();
};

}  // namespace vexilo::dialogs
