// Text as a page of the site holds it: the sources' bytes decoded from their code page, then
// escaped, so that no name or line of a project can break a page or open a tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo::exports {

// Appends UTF-8 text with &, <, >, " and ' written as character references.
void AppendEscaped(std::string& out, std::string_view utf8);
std::string Escaped(std::string_view utf8);

// The columns of a row of the query layer or the reports, which a TAB separates; a table's
// cells on a page.
std::vector<std::string_view> TabColumns(std::string_view row);

// "#RRGGBB" of 0xRRGGBB.
std::string HexColour(uint32_t rgb);

// Engine text (bytes of the sources' code page) as escaped HTML.
class PageText {
 public:
  explicit PageText(int codePage) : codePage_(codePage) {}
  void Append(std::string& out, std::string_view engineText) const;
  std::string Html(std::string_view engineText) const;
  int codePage() const { return codePage_; }

 private:
  int codePage_;
};

}  // namespace vexilo::exports
