// Building a file's page: the heading facts of each procedure from the query layer, the
// source lines read once, cut at the hypertext links of their procedure.
#include "exports/source_page.h"

#include <algorithm>
#include <unordered_map>

#include "engine/analysis.h"
#include "engine/query/callers.h"
#include "engine/query/file_details.h"
#include "engine/query/hypertext_segments.h"
#include "engine/query/proc_details.h"
#include "engine/query/tables.h"
#include "engine/query/verdict_reasons.h"
#include "engine/text_utils.h"
#include "exports/site_files.h"
#include "exports/site_names.h"
#include "exports/source_units.h"
#include "report/link_description.h"

namespace vexilo::exports {
namespace {

// Builds one file's page by appending HTML to the caller's string, from the heading through
// controls and pictures to the source. Source walks the file's units in order; each gets a section
// with its facts, and its lines are cut into plain runs and link segments. The running line
// number, the anchors of declared names and the finished link tags are shared state that lasts for
// one page, so a builder serves one file and its Source runs once.
class SourcePageBuilder {
 public:
  SourcePageBuilder(SiteLinks& links, int32_t fileIdx, std::string* page)
      : links_(links), a_(links.analysis()), fileIdx_(fileIdx), out_(*page) {}

  void Heading(const SourcePageParts& parts) {
    const std::string name = links_.text().Html(query::FileNameOf(a_, fileIdx_));
    // This assigns where the other steps append, so it drops the previous file's page from a
    // reused string. Heading therefore has to run first.
    out_ = PageStart(name);
    out_ += "<nav><a href=\"";
    out_ += kIndexPage;
    out_ += "\">Project</a> &middot; <a href=\"";
    out_ += kVariablesPage;
    out_ += "\">Variables and constants</a> &middot; <a href=\"";
    out_ += kCallTreePage;
    out_ += "\">Call trees</a>";
    if (parts.callGraph) {
      out_ += " &middot; <a href=\"";
      out_ += CallGraphPicture(a_, fileIdx_);
      out_ += "\">Call graph</a>";
    }
    out_ += "</nav>\n<h1>" + name + "</h1>\n<p class=\"kind\">";
    links_.text().Append(out_, query::KindLineOf(a_, fileIdx_).caption);
    out_ += "</p>\n";
  }

  void Controls() {
    const std::vector<query::DetailRow> rows = query::ControlRows(a_, fileIdx_);
    if (rows.empty()) return;
    out_ += "<h2>Controls</h2>\n<table class=\"controls\">\n";
    out_ += "<tr><th>Name</th><th>Class</th><th>Events</th></tr>\n";
    for (const query::DetailRow& row : rows) {
      const std::vector<std::string_view> cells = TabColumns(row.text);
      out_ += "<tr>";
      for (std::size_t k = 0; k < cells.size(); ++k) {
        out_ += k == 0 ? "<td class=\"control\">" : "<td>";
        if (k == 0) {
          // The indent by level stays outside the link, so only the name is underlined.
          const std::size_t name = cells[k].find_first_not_of(' ');
          // A cell of spaces alone has no first letter and gets no indent, where the raw npos
          // would ask for an enormous string.
          out_.append(name == std::string_view::npos ? 0 : name, ' ');
          links_.AppendLink(out_, links_.ProcHref(query::FirstEventProcOf(a_, fileIdx_, row.data)),
                            links_.text().Html(Trim(cells[k])));
        } else {
          links_.text().Append(out_, cells[k]);
        }
        out_ += "</td>";
      }
      out_ += "</tr>\n";
    }
    out_ += "</table>\n";
  }

  void Pictures(const std::vector<SitePicture>& pictures) {
    if (pictures.empty()) return;
    out_ += "<h2>Pictures</h2>\n<ul class=\"pictures\">\n";
    for (const SitePicture& picture : pictures) {
      out_ += "<li><a href=\"";
      AppendEscaped(out_, picture.file);
      out_ += "\">";
      if (picture.shown) {
        out_ += "<img src=\"";
        AppendEscaped(out_, picture.file);
        out_ += "\" alt=\"\"> ";
      }
      links_.text().Append(out_, picture.description);
      out_ += "</a></li>\n";
    }
    out_ += "</ul>\n";
  }

  bool Source(std::string* error) {
    const SourceUnits source = SourceUnitsOf(a_, fileIdx_);
    declLines_ = &links_.DeclLines(fileIdx_);
    // The anchors point at the keys of the map held by links_, so that map must stay in place
    // until the page is done.
    for (const auto& [word, line] : *declLines_) declAnchors_[line].push_back(&word);
    // The map's order is unspecified; sorting the names that share a line keeps the page the same
    // from one run to the next.
    for (auto& [line, words] : declAnchors_)
      std::sort(words.begin(), words.end(),
                [](const std::string* x, const std::string* y) { return *x < *y; });
    bool whole = true;
    for (const SourceUnit& unit : source.units) {
      ProcHeading(unit.procIdx);
      // After the first failed unit the test on whole skips all further reading. Later units show
      // only their headings, and the error text appears once, in the section where reading
      // stopped.
      if (whole && !UnitLines(unit, error)) {
        whole = false;
        out_ += "<p class=\"missing\">";
        links_.text().Append(out_, *error);
        out_ += "</p>\n";
      }
      out_ += "</section>\n";
    }
    // These get no source lines, but their sections still carry the ids that links to them lead
    // to.
    for (const int32_t p : source.unplaced) {
      ProcHeading(p);
      out_ += "</section>\n";
    }
    out_ += PageEnd();
    return whole;
  }

 private:
  void ProcHeading(int32_t p) {
    const ProcRecord& proc = a_.Procs[p];
    // Before phase 2 nothing is shown as dead, whatever IsAlive holds, and a declarations record
    // is never shown so.
    const bool dead = a_.AnalysisPhase >= 2 && !proc.IsDeclarations && !proc.IsAlive;
    out_ += dead ? "<section class=\"proc dead\" id=\"" : "<section class=\"proc\" id=\"";
    // The anchor consists of letters, digits, underscores and hyphens, so it can stand in the
    // attribute unescaped.
    out_ += ProcAnchor(a_, p);
    out_ += "\">\n<h2>";
    if (proc.IsDeclarations) {
      out_ += "Declarations</h2>\n";
      // A declarations record ends here, with no complexity, verdict or call lists.
      return;
    }
    out_ += "<span class=\"kind\">";
    links_.text().Append(out_, query::CallKindText(a_, p));
    out_ += "</span> ";
    links_.text().Append(out_, TrimTrailingSpaces(proc.Name));
    if (dead) out_ += " <span class=\"badge\">dead</span>";
    out_ += "</h2>\n";
    const query::ProcDetails details = query::DescribeProc(a_, p, proc);
    out_ += "<p class=\"facts\">Complexity: ";
    links_.text().Append(out_, details.complexity);
    out_ += " &middot; Dead: ";
    links_.text().Append(out_, details.dead);
    out_ += "</p>\n";
    if (a_.AnalysisPhase < 2) return;
    Verdict(p);
    CallList("Called by", query::Callers(a_, p));
    std::vector<int32_t> calls;
    // The call list counts from 1, unlike the vector it is copied into.
    for (int k = 1; k <= proc.Calls.Count(); ++k) calls.push_back(proc.Calls.Item(k));
    CallList("Calls", calls);
  }

  void Verdict(int32_t p) {
    const query::VerdictReason& reason = query::ReasonOf(a_, p);
    // The label the procedure details window shows.
    out_ += "<p class=\"verdict\">";
    out_ += query::VerdictLabel(reason);
    out_ += ' ';
    for (const query::ReasonPiece& piece : query::ReasonPieces(a_, reason)) {
      // The joining texts are the program's own, already UTF-8; names are the sources'.
      if (piece.kind == query::ReasonPiece::Kind::Name)
        links_.AppendLink(out_, links_.ProcHref(piece.procIdx), links_.text().Html(piece.text));
      else if (piece.kind == query::ReasonPiece::Kind::FileName)
        links_.text().Append(out_, piece.text);
      else
        AppendEscaped(out_, piece.text);
    }
    out_ += "</p>\n";
  }

  void CallList(const char* label, const std::vector<int32_t>& procs) {
    out_ += "<p class=\"calls\">";
    out_ += label;
    out_ += ": ";
    if (procs.empty()) out_ += "none";
    for (std::size_t k = 0; k < procs.size(); ++k) {
      if (k > 0) out_ += ", ";
      links_.AppendProcLink(out_, procs[k]);
    }
    out_ += "</p>\n";
  }

  bool UnitLines(const SourceUnit& unit, std::string* error) {
    query::SegmentTable table;
    const bool declarations = a_.Procs[unit.procIdx].IsDeclarations;
    // A declarations record skips this step and its table stays empty, so its lines carry anchors
    // for names instead of links.
    if (!declarations && !query::BuildSegments(a_, unit.procIdx, {}, &table, error)) return false;
    query::ShownTextReader reader;
    // Both ways to fail come before the pre element is opened, so the caller can add its error
    // paragraph without leaving a tag unclosed.
    if (!reader.Open(a_, unit.range, error)) return false;
    out_ += "<pre>";
    std::string_view line;
    while (reader.Next(&line)) {
      // The count runs on across units, which keeps the ids unique on the page: after 20 lines of
      // declarations the first procedure starts at "line-21". Segments are matched by the reader's
      // own count instead.
      ++lineNo_;
      out_ += "<span class=\"l\" id=\"line-";
      out_ += std::to_string(lineNo_);
      out_ += "\">";
      if (declarations) DeclAnchorsAt(lineNo_);
      for (const query::TextRun& run : query::RunsOfLine(line, table.segments, reader.lineNo())) {
        // A negative index marks text outside every link.
        if (run.segment < 0)
          links_.text().Append(out_, run.text);
        else
          Segment(table.segments[static_cast<std::size_t>(run.segment)], run.text);
      }
      out_ += "</span>\n";
    }
    out_ += "</pre>\n";
    return true;
  }

  void DeclAnchorsAt(int32_t line) {
    const auto found = declAnchors_.find(line);
    if (found == declAnchors_.end()) return;
    // One line may declare several names, as "Dim a, b" does, so each gets its own empty span as a
    // link target.
    for (const std::string* word : found->second) {
      out_ += "<span id=\"";
      out_ += DeclAnchor(*word);
      out_ += "\"></span>";
    }
  }

  // Words of one destination repeat on a page: their link is made once.
  const std::string& LinkStart(const query::LinkSegment& segment) {
    // The kind fills the upper 32 bits and the target the lower: kind 2 with target 5 gives hex
    // 200000005. Without the unsigned cast a negative target would spread its sign bits over the
    // kind.
    const int64_t key =
        (static_cast<int64_t>(segment.kind) << 32) | static_cast<uint32_t>(segment.target);
    // The entry is created empty and filled through the reference, which an unordered_map keeps
    // valid while others are added. The tags cannot be shared between pages, since the description
    // is made for this file.
    auto [it, added] = linkStarts_.try_emplace(key);
    if (!added) return it->second;
    std::string& start = it->second;
    const std::string href = links_.TargetHref(query::FollowLink(a_, segment));
    const report::LinkDescription texts = report::DescribeLink(a_, segment, fileIdx_);
    // A word with no destination becomes a span, so it keeps its colour and title without being
    // clickable.
    start = href.empty() ? "<span class=\"k" : "<a class=\"k";
    start += std::to_string(static_cast<int>(segment.kind));
    start += "\"";
    if (!href.empty()) {
      start += " href=\"";
      AppendEscaped(start, href);
      start += "\"";
    }
    start += " title=\"";
    links_.text().Append(start, texts.description);
    if (!texts.file.empty()) {
      // The line break stays inside the title attribute, so the file stands on a line of its own
      // in the tooltip.
      start += "\n";
      links_.text().Append(start, texts.file);
    }
    start += "\">";
    return start;
  }

  void Segment(const query::LinkSegment& segment, std::string_view text) {
    const std::string& start = LinkStart(segment);
    out_ += start;
    links_.text().Append(out_, text);
    // The cached tag is the only record of which element was opened, so its first characters
    // choose the closing tag.
    out_ += start.starts_with("<a") ? "</a>" : "</span>";
  }

  SiteLinks& links_;
  const Analysis& a_;
  int32_t fileIdx_;
  std::string& out_;
  // The last line number written on the page, 0 before the first.
  int32_t lineNo_ = 0;
  const std::unordered_map<std::string, int32_t>* declLines_ = nullptr;
  // The declared names by the line that carries their anchors.
  std::unordered_map<int32_t, std::vector<const std::string*>> declAnchors_;
  std::unordered_map<int64_t, std::string> linkStarts_;
};

}  // namespace

// Heading has to come first because it replaces the page's text, and Source last because it writes
// the page's end, even after a failed read.
bool BuildSourcePage(SiteLinks& links, int32_t fileIdx, const SourcePageParts& parts,
                     std::string* page, std::string* error) {
  SourcePageBuilder builder(links, fileIdx, page);
  builder.Heading(parts);
  builder.Controls();
  builder.Pictures(parts.pictures);
  return builder.Source(error);
}

}  // namespace vexilo::exports
