// Placeable metafiles (the pictures a form keeps as "(Metafile) " items) turned into SVG
// text by libwmf's converter, so a window can draw them with an SVG renderer. The converter
// reads only named files, so the item is handed over as a file in a private temporary
// directory that is removed at once; the SVG comes back through a pipe.
#pragma once

#include <string>
#include <string_view>

namespace vexilo::tools {

// The converter program, looked up along PATH.
inline constexpr const char* kMetafileConverter = "wmf2svg";
// How long a conversion may take before the converter is stopped.
inline constexpr int kMetafileTimeoutMs = 10000;

// The SVG text of a metafile's bytes; false with a text saying why (the converter missing,
// failing or giving nothing).
bool MetafileToSvg(std::string_view metafile, std::string* svg, std::string* error,
                   const std::string& converter = kMetafileConverter);

}  // namespace vexilo::tools
