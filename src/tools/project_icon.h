// A form's icon from its companion resource file, and the project icon taken from the
// project's icon form. The window shows the returned bytes; the engine only keeps whether
// the project icon is still the program's default.
#pragma once

#include <string>
#include <string_view>

#include "engine/analysis.h"
#include "engine/host.h"
#include "tools/frx_reader.h"

namespace vexilo::tools {

enum class IconOutcome {
  Unchanged,  // not a form, no stored reference, or an empty item: the picture stays
  Empty,      // the reference is "0": the picture becomes empty
  Loaded,     // data holds the item
  Failed,     // the companion file or the item could not be read; a message was shown
};

struct FormIcon {
  IconOutcome outcome = IconOutcome::Unchanged;
  std::string data;  // the item's bytes when Loaded
  PictureKind kind = PictureKind::None;
  std::string companionPath;  // the resolved companion path when a file was read
};

// The message for a companion file that cannot be read: exclamation icon, the path in the
// text, the error text as the title (the program's title when there is none).
Message CannotReadMessage(std::string_view path, std::string_view error);

// The icon of form file fileIdx from the reference on the form's own control entry, for a
// file whose first control has class "form" or "mdiform"; any other file is Unchanged.
// A read failure shows CannotReadMessage through the analysis's host.
FormIcon LoadFormIcon(Analysis& analysis, int formFileIdx);

// LoadFormIcon for the project's icon form; an empty or loaded icon clears
// analysis.HasDefaultIcon, anything else leaves it as it was.
FormIcon LoadProjectIcon(Analysis& analysis, int formFileIdx);

}  // namespace vexilo::tools
