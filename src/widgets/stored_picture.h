// Pictures kept as bytes by the analysis (a form's icon from its resource file) shown in a
// label: decoded by the platform's image readers, fitted to the label's size.
#pragma once

#include <string_view>

class QLabel;

namespace vexilo::widgets {

// Shows the picture the bytes hold, scaled into the label with its proportions kept; bytes
// no image reader understands leave the label empty. True when the picture was shown.
bool ShowStoredPicture(QLabel* label, std::string_view bytes);

}  // namespace vexilo::widgets
