// Link destinations of the site.
#include "exports/site_links.h"

#include "engine/analysis.h"
#include "engine/query/hypertext_segments.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "exports/site_names.h"
#include "exports/source_units.h"

namespace vexilo::exports {

// Turns table indexes into page addresses with anchors and appends them as links to text that a
// caller is building. ProcHref and IdentHref obtain a ShowTarget from the query functions, and
// TargetHref turns it into the address; an empty string means no destination. The declaration
// lines are cached by file index, with one slot more than there are files because indexes start at
// 1. The analysis and the page text are held by reference and must outlive the object.
SiteLinks::SiteLinks(const Analysis& analysis, const PageText& text)
    : a_(analysis),
      text_(text),
      declLinesRead_(static_cast<std::size_t>(analysis.NumFiles) + 1, 0),
      declLines_(static_cast<std::size_t>(analysis.NumFiles) + 1) {}

bool SiteLinks::HasPage(int32_t fileIdx) const {
  const FileRecord* file = query::FileAt(a_, fileIdx);
  return file != nullptr && file->IsBasic && !file->IsBinary;
}

std::string SiteLinks::FileHref(int32_t fileIdx) const {
  return HasPage(fileIdx) ? FilePage(a_, fileIdx) : std::string();
}

std::string SiteLinks::TargetHref(const query::ShowTarget& target) {
  if (!HasPage(target.fileIdx) || !query::IsProcIndex(a_, target.procIdx)) return {};
  std::string href = FilePage(a_, target.fileIdx) + "#";
  // Without a marked name the link goes to the procedure's own anchor. A marked name gets its own
  // anchor only if the declarations section declares it; otherwise the link leads to the section's
  // start.
  if (target.marked.empty()) return href + ProcAnchor(a_, target.procIdx);
  const auto& lines = DeclLines(target.fileIdx);
  if (lines.contains(ToLowerAscii(target.marked))) return href + DeclAnchor(target.marked);
  return href + kDeclarationsAnchor;
}

std::string SiteLinks::ProcHref(int32_t procIdx) {
  return TargetHref(query::TargetOfProc(a_, procIdx));
}

std::string SiteLinks::IdentHref(int32_t identIdx) {
  // A segment is filled in by hand so that an identifier is followed just as a link in the
  // hypertext would be.
  query::LinkSegment segment;
  segment.kind = query::LinkKind::ModuleIdent;
  segment.target = identIdx;
  return TargetHref(query::FollowLink(a_, segment));
}

void SiteLinks::AppendLink(std::string& out, const std::string& href,
                           std::string_view textHtml) const {
  if (href.empty()) {
    out += textHtml;
    return;
  }
  out += "<a href=\"";
  // Only the address is escaped here; textHtml is already HTML, and escaping it again would show
  // its entities as text.
  AppendEscaped(out, href);
  out += "\">";
  out += textHtml;
  out += "</a>";
}

void SiteLinks::AppendProcLink(std::string& out, int32_t procIdx) {
  const ProcRecord* proc = query::ProcAt(a_, procIdx);
  if (proc == nullptr) return;
  AppendLink(out, ProcHref(procIdx), text_.Html(TrimTrailingSpaces(proc->Name)));
}

void SiteLinks::AppendFileLink(std::string& out, int32_t fileIdx) const {
  AppendLink(out, FileHref(fileIdx), text_.Html(query::FileNameOf(a_, fileIdx)));
}

const std::unordered_map<std::string, int32_t>& SiteLinks::DeclLines(int32_t fileIdx) {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::unordered_map<std::string, int32_t> kNone;
  if (!query::IsFileIndex(a_, fileIdx) || static_cast<std::size_t>(fileIdx) >= declLines_.size())
    return kNone;
  const auto k = static_cast<std::size_t>(fileIdx);
  // A separate flag marks a file as read, because an empty map is also a valid result and must not
  // cause another read.
  if (!declLinesRead_[k]) {
    declLines_[k] = DeclarationLines(a_, fileIdx);
    declLinesRead_[k] = 1;
  }
  return declLines_[k];
}

}  // namespace vexilo::exports
