// Code page conversions: sources are Windows-1252 bytes; shown or exported text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vexilo::platform {

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane (every code page's
// characters are in it).
void AppendUtf8(std::string& out, uint32_t codePoint);

// Every byte decoded from Windows-1252; the five unassigned bytes map to the C1 controls of
// the same value, so no byte is lost.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 text with every letter Windows-1252 has lower-cased (ASCII, the accented Latin-1
// letters, Š, Œ, Ž, Ÿ); every other byte, invalid sequences included, kept as it is. Two
// names equal after folding are the same name to a user of that code page.
std::string FoldCaseUtf8(std::string_view text);

}  // namespace vexilo::platform
