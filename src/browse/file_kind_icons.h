// The small pictures that stand for a kind of file in the file details window: a module's
// page, a form, an MDI child inside its parent's frame, an MDI parent with a child in it.
// Drawn here, so that they scale with nothing to ship.
#pragma once

#include <QPixmap>

#include "engine/query/file_details.h"

namespace vexilo::browse {

inline constexpr int kKindIconSize = 32;

QPixmap KindIcon(query::FileIconKind kind);

}  // namespace vexilo::browse
