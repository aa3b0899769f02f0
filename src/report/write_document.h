// The Windows Write document of a report: the collected report text (lines ended by CR LF,
// two columns split by a TAB) laid out in 128-byte pages with one paragraph-property run, one
// character-property run and a two-entry font table. The text's bytes (Windows-1252) are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace vexilo::report {

// The longest text a document can hold: its page numbers are 16-bit, and the header, the two
// property pages and the font table take four pages besides the text.
inline constexpr std::size_t kMaxWriteDocumentText = (0xFFFFu - 4u) * 128u;

// Tab stops of the paragraph, in twips: the two columns of a report line up at 80 mm, a
// third field at 170 mm.
inline constexpr int kWriteTabStop1 = 4535;
inline constexpr int kWriteTabStop2 = 9638;

// The bytes of the document holding `text`. False with an error text, and `document` left
// alone, when the text is longer than kMaxWriteDocumentText.
bool BuildWriteDocument(std::string_view text, std::string* document, std::string* error);

// Writes the document to `path`, replacing the whole file (a longer old file leaves nothing
// behind). False with the system's error text on failure; an older file then stays as it was.
bool WriteDocument(const platform::HostFiles& files, std::string_view path, std::string_view text,
                   std::string* error);

}  // namespace vexilo::report
