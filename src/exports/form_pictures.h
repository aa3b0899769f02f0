// The pictures of a form's resource files, written beside the pages: bitmaps and icons as
// they are stored (every browser shows them), metafiles as SVG through the metafile
// converter, or as they are when it is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exports/source_page.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// Writes the pictures of the resource files the form's controls name into dir. A resource
// file that cannot be read is passed over, its message in *problems.
bool WriteFormPictures(const Analysis& analysis, int32_t fileIdx, const std::string& dir,
                       std::vector<SitePicture>* pictures, std::vector<std::string>* problems,
                       std::string* error);

}  // namespace vexilo::exports
