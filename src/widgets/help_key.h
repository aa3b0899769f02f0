// F1 anywhere in the program: the help topic of the highlighted menu entry or of the window
// that has the focus (its "helpContext" property), else the help contents.
#pragma once

#include "widgets/help_index.h"

class QObject;
class QWidget;

namespace vexilo::widgets {

// The property that carries a window's or a menu entry's help context number.
inline constexpr const char* kHelpContextProperty = "helpContext";

// Gives a window, menu or menu entry (its QAction) its help topic.
void SetHelpTopic(QObject* object, HelpTopic topic);

// Installs the F1 handler on the application once; later calls do nothing.
void InstallHelpKey();

// The help context F1 opens for `widget` (the focus widget or an open menu): 0 for the
// contents.
int HelpContextFor(QWidget* widget);

}  // namespace vexilo::widgets
