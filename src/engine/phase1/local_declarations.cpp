// Local declarations and parameter lists, read with the statement tokenizer.
#include "engine/phase1/local_declarations.h"

#include "engine/analysis.h"
#include "engine/phase1/scan_deferrals.h"
#include "engine/phase1/statement_tokens.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

// Skips the rest of one list item; false when the statement has ended.
bool SkipToComma(std::string_view* text) {
  while (true) {
    const std::string_view token = NextToken(text);
    if (token.empty()) return false;
    if (token == ",") return true;
  }
}

// A ReDim (always = false) of a module-level or global array declares nothing new.
void ParseLocalList(Analysis& analysis, bool always, std::string_view text, int32_t procIdx,
                    ScanDeferrals* deferrals) {
  const int32_t fileIdx = analysis.Procs[procIdx].FileIdx;
  while (true) {
    const std::string_view name = NextToken(&text);
    if (name.empty()) return;
    if (always || analysis.FindIdent(name, fileIdx) == 0) {
      analysis.AddLocal(name, procIdx);
      if (!always && deferrals != nullptr) deferrals->redimLocals.push_back(analysis.NumLocals);
    }
    if (!SkipToComma(&text)) return;
  }
}

}  // namespace

void ParseLocalDecl(Analysis& analysis, std::string_view line, int32_t procIdx,
                    ScanDeferrals* deferrals) {
  const std::string keyword = ToLowerAscii(NextToken(&line));
  if (keyword == "redim")
    ParseLocalList(analysis, false, line, procIdx, deferrals);
  else if (keyword == "static" || keyword == "dim" || keyword == "const")
    ParseLocalList(analysis, true, line, procIdx, deferrals);
}

void ParseParams(Analysis& analysis, std::string_view line, int32_t procIdx) {
  while (true) {
    const std::string_view token = NextToken(&line);
    if (token.empty()) return;
    if (token == "(") break;
  }
  while (true) {
    std::string_view token = NextToken(&line);
    if (token.empty() || token == ")") return;
    if (EqualsIgnoreCase(token, "byval")) token = NextToken(&line);
    if (token.empty()) return;
    analysis.AddLocal(token, procIdx);
    if (!SkipToComma(&line)) return;
  }
}

}  // namespace vexilo
