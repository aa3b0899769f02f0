// Reports as HTML with their names linked.
#include "exports/report_html.h"

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/query/tables.h"
#include "engine/query/word_resolution.h"
#include "engine/text_utils.h"

namespace vexilo::exports {

// Turns the calls made on a report writer into HTML collected in html_. Headings become h3
// elements and lines become rows of a table that is opened when the first row needs it; tableOpen_
// lets following rows share it until a heading or EndReport closes it. A file name at the start of
// a line, or of a right column, is linked through links_, and the file found there guides the
// lookup of the name in the left column. EndReport has to come before html() is used, or the last
// table may lack its end tag.
void ReportHtml::OpenTable() {
  if (tableOpen_) return;
  html_ += "<table class=\"report\">\n";
  tableOpen_ = true;
}

void ReportHtml::CloseTable() {
  if (!tableOpen_) return;
  html_ += "</table>\n";
  tableOpen_ = false;
}

void ReportHtml::OutHeading(std::string_view title, std::string_view subtitle) {
  CloseTable();
  html_ += "<h3>";
  links_.text().Append(html_, title);
  if (!subtitle.empty()) {
    html_ += " &middot; ";
    links_.text().Append(html_, subtitle);
  }
  html_ += "</h3>\n";
}

void ReportHtml::OutLine(std::string_view text) {
  // Blank lines are dropped before OpenTable, so they neither add a row nor open a table that
  // would stay empty.
  if (Trim(text).empty()) return;
  OpenTable();
  html_ += "<tr><td colspan=\"2\">";
  AppendFileNamed(text);
  html_ += "</td></tr>\n";
}

void ReportHtml::OutLine2(std::string_view left, std::string_view right) {
  if (Trim(left).empty() && Trim(right).empty()) return;
  OpenTable();
  html_ += "<tr><td>";
  // The right column is written first because it yields the file in which the left name is looked
  // up. Its HTML is then cut off html_ and put back after the left cell. For "Form_Load" beside
  // "MAIN.FRM", the file is found first, so the link goes to that form's Form_Load.
  const std::size_t cut = html_.size();
  const int32_t fileIdx = AppendFileNamed(right);
  const std::string rightHtml = html_.substr(cut);
  html_.resize(cut);
  AppendNamed(left, fileIdx);
  html_ += "</td><td>" + rightHtml + "</td></tr>\n";
}

int32_t ReportHtml::AppendFileNamed(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  // Without a space find returns npos, and substr then takes the whole text as the name.
  const std::string_view name = trimmed.substr(0, trimmed.find(' '));
  const int32_t fileIdx = name.empty() ? 0 : query::FileNamed(links_.analysis(), name);
  if (fileIdx == 0) {
    links_.text().Append(html_, text);
    return 0;
  }
  // The name is located in the untrimmed text, so leading spaces are kept: in "  MAIN.FRM (12)" at
  // is 2, and " (12)" follows the link.
  const std::size_t at = text.find(name);
  links_.text().Append(html_, text.substr(0, at));
  links_.AppendFileLink(html_, fileIdx);
  links_.text().Append(html_, text.substr(at + name.size()));
  return fileIdx;
}

void ReportHtml::AppendNamed(std::string_view text, int32_t fileIdx) {
  const Analysis& a = links_.analysis();
  int32_t start = -1, end = -1;
  FindNextIdentifier(text, &start, &end);
  if (start < 0) {
    links_.text().Append(html_, text);
    return;
  }
  const std::string_view word =
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  std::string href;
  // A procedure of the given file wins, then an identifier looked up with that file, then a
  // procedure of that name in any file. If none matches, href stays empty and AppendLink writes
  // the bare word.
  if (const int32_t p = fileIdx != 0 ? query::ProcNamed(a, word, fileIdx) : 0; p != 0) {
    href = links_.ProcHref(p);
  } else if (const int32_t i = query::LookupIdent(a, ToLowerAscii(word), fileIdx); i != 0) {
    href = links_.IdentHref(i);
  } else if (const int32_t anywhere = query::ProcNamed(a, word, 0); anywhere != 0) {
    href = links_.ProcHref(anywhere);
  }
  links_.text().Append(html_, text.substr(0, static_cast<std::size_t>(start)));
  links_.AppendLink(html_, href, links_.text().Html(word));
  links_.text().Append(html_, text.substr(static_cast<std::size_t>(end)));
}

}  // namespace vexilo::exports
