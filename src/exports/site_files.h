// Writing the site's files: a page is built in memory and written in one buffered piece, so
// writing a large project's site costs little more than its bytes.
#pragma once

#include <string>
#include <string_view>

namespace vexilo::exports {

// Creates the directory and its parents unless it is one already; false with a text saying
// why.
bool MakeSiteDirectory(const std::string& dir, std::string* error);

// Writes (or overwrites) dir/name; false with "Cannot write file 'PATH': reason".
bool WriteSiteFile(const std::string& dir, std::string_view name, std::string_view contents,
                   std::string* error);

// The start of a page up to its body: the title (escaped HTML), the style sheet, UTF-8.
std::string PageStart(std::string_view titleHtml);
// The end of the body and the page.
std::string_view PageEnd();

}  // namespace vexilo::exports
