// Texts from the engine on screen, and typed text back to the engine. Source text (names and
// report text read from Basic sources) is in the sources' code page, which the user chooses
// (Windows-1252 until then); this is the one place that decodes it. Host paths and file names
// are the file system's bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vexilo::widgets {

// The code page source text is decoded from from now on: an offered page's number (an
// unknown one is taken as 1252). Shown texts follow when their windows are refreshed.
void SetSourceCodePage(int codePage);
int SourceCodePage();

// Source bytes in a given code page, through Qt's converters. A byte that is no character of
// the page shows as U+FFFD or the page's substitute; none is dropped.
QString DecodeSourceText(std::string_view bytes, int codePage);

// Text read from Basic sources, and reports built from it, in the current code page.
QString FromSourceText(std::string_view bytes);
// Typed text as source bytes, to compare with names from the sources. A character the code
// page lacks becomes a NUL, which no name holds, so such text matches nothing.
std::string ToSourceText(const QString& text);

// A host path or file name as the file system spells it.
QString FromHostPath(const std::string& bytes);
std::string ToHostPath(const QString& path);

// Engine text that may mix both, such as a message naming a path and a procedure: host bytes
// (UTF-8 here) when the whole text is valid UTF-8, else source text.
QString FromEngineText(const std::string& bytes);

}  // namespace vexilo::widgets
