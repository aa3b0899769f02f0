// The style sheet text.
#include "exports/site_style.h"

#include "engine/query/hypertext_segments.h"
#include "exports/html_text.h"

namespace vexilo::exports {
namespace {

// Puts the style sheet together from a fixed block of rules and one generated rule for each link
// kind listed below. The fixed rules number the source lines with a CSS counter: body resets it
// and each element of class l raises and shows it, so the numbers are not part of the page's text.
// The generated rules take colour and underlining from the query layer.
constexpr const char* kFixedRules =
    R"(body { font-family: sans-serif; margin: 1em 2em; color: #000; background: #fff; counter-reset: line; }
nav { margin-bottom: 1em; }
h1 { font-size: 1.6em; }
h2 { font-size: 1.2em; margin: 1.2em 0 0.3em; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 0.1em 0.8em 0.1em 0; vertical-align: top; }
td.control { white-space: pre; font-family: monospace; }
pre { margin: 0.3em 0 0.8em; font-family: monospace; }

.l::before { counter-increment: line; content: counter(line); display: inline-block; width: 5ch; margin-right: 1ch; color: #888; text-align: right; }
.proc { border-top: 1px solid #ccc; }
.proc h2 .kind { color: #555; font-weight: normal; }
.facts, .verdict, .calls { margin: 0.1em 0; font-size: 0.95em; }
.dead { background: #f2f2f2; }
.dead > h2, .dead > td, dt.dead { color: #777; }
.badge { font-size: 0.8em; color: #fff; background: #a00; padding: 0 0.4em; border-radius: 0.3em; }
tr.dead td:first-child a, dt.dead a { text-decoration: line-through; }
.missing { color: #a00; }
.pictures img { max-width: 64px; max-height: 64px; vertical-align: middle; }
.icon { float: right; width: 32px; height: 32px; }
dl.tree dt { margin-top: 0.3em; }
dl.tree dd { margin-left: 2em; }
)";

}  // namespace

std::string SiteStyleSheet() {
  std::string css = kFixedRules;
  using query::LinkKind;
  // A kind left out of this list gets no rule, and its words lose their colour on the pages.
  for (const LinkKind kind : {LinkKind::OwnProc, LinkKind::PublicProc, LinkKind::DllProc,
                              LinkKind::GlobalIdent, LinkKind::ModuleIdent, LinkKind::Marked}) {
    // The class is "k" and the kind's integer value, so the kind with value 2 is styled by ".k2".
    // The source page builds its class attributes with the same cast, and the two must change
    // together.
    css += ".k" + std::to_string(static_cast<int>(kind)) +
           " { color: " + HexColour(query::LinkColour(kind)) +
           "; text-decoration: " + (query::IsUnderlined(kind) ? "underline" : "none") + "; }\n";
  }
  return css;
}

}  // namespace vexilo::exports
