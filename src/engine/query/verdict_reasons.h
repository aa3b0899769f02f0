// Why a procedure is alive or dead: one shortest chain of calls from an entry point of the
// dead-code pass, or the dead callers. One breadth-first pass per generation of the analysis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// Why a procedure's dead flag is what it is.
struct VerdictReason {
  bool alive = false;
  // alive: the procedures of one shortest chain of recorded calls, from an entry point of the
  // dead-code pass to the procedure itself (both included; an entry point alone for itself).
  std::vector<int32_t> chain;
  // dead: the procedure's callers (all dead themselves), in table order; empty = never called.
  std::vector<int32_t> deadCallers;
};

// One breadth-first pass from the entry points, computed once per generation of the analysis
// (cached like query::Callers); valid until the analysis' generation changes. An index that
// names no procedure has a dead reason without callers.
const VerdictReason& ReasonOf(const Analysis& analysis, int32_t procIdx);

// The texts, the same in every window, report and export:
//  alive: "Form_Load (MAINFORM.FRM) → LoadCards → ReadCard (FILEIO.BAS)" — the file in
//         parentheses after the first name and after each name whose file differs from the
//         previous one's;
//  dead:  "never called" or "called only by dead procedures: A, B".
std::string ReasonText(const Analysis& analysis, const VerdictReason& reason);

// The same text in pieces, for a window that shows each name as a link: joined in order they
// are ReasonText. A name piece carries its procedure; the others carry 0.
struct ReasonPiece {
  enum class Kind { Text, Name, FileName };
  Kind kind = Kind::Text;
  std::string text;
  int32_t procIdx = 0;
};
std::vector<ReasonPiece> ReasonPieces(const Analysis& analysis, const VerdictReason& reason);

// "Alive through:" or "Dead:", the label before the text.
const char* VerdictLabel(const VerdictReason& reason);
// The label, a blank and the text: the line the console prints, the window shows.
std::string VerdictLine(const Analysis& analysis, const VerdictReason& reason);

}  // namespace vexilo::query
