// Where the site's links lead: the same destinations the hypertext viewer follows to (a
// procedure's own text, a declared name in its declarations section, a DLL procedure's
// Declare), as page and anchor. A destination no page shows gets no link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/query/hypertext_follow.h"
#include "exports/html_text.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

class SiteLinks {
 public:
  SiteLinks(const Analysis& analysis, const PageText& text);

  const Analysis& analysis() const { return a_; }
  const PageText& text() const { return text_; }

  // Whether the file has a page: a Basic file saved as text.
  bool HasPage(int32_t fileIdx) const;
  // The page, or empty.
  std::string FileHref(int32_t fileIdx) const;
  // The page and anchor of what following a hypertext link shows; empty for none.
  std::string TargetHref(const query::ShowTarget& target);
  std::string ProcHref(int32_t procIdx);
  std::string IdentHref(int32_t identIdx);

  // A link with the escaped text, or the text alone without a destination.
  void AppendLink(std::string& out, const std::string& href, std::string_view textHtml) const;
  // The procedure's name as a link.
  void AppendProcLink(std::string& out, int32_t procIdx);
  // The file's name without directory as a link.
  void AppendFileLink(std::string& out, int32_t fileIdx) const;

  // The lines of the names the file's declarations section declares (DeclarationLines),
  // read once per file.
  const std::unordered_map<std::string, int32_t>& DeclLines(int32_t fileIdx);

 private:
  const Analysis& a_;
  const PageText& text_;
  std::vector<char> declLinesRead_;
  std::vector<std::unordered_map<std::string, int32_t>> declLines_;
};

}  // namespace vexilo::exports
