// Page and anchor names.
#include "exports/site_names.h"

#include <cstdio>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::exports {
namespace {

// Makes the file names and element ids that pages and the links to them share. Names of pages and
// call graph pictures come from one stem, and ids for procedures and declared names go through one
// escaping routine, so a link meets its target only while both sides call these functions. The
// tests use plain ASCII ranges, so the result does not depend on the locale.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string PageStem(const Analysis& analysis, int32_t fileIdx) {
  std::string stem = std::to_string(fileIdx) + "-";
  // The index already ends in a hyphen, so starting with true keeps a leading dot or space from
  // adding a second one.
  bool hyphen = true;
  for (const char c : query::FileNameOf(analysis, fileIdx)) {
    if (IsAsciiAlnum(c)) {
      stem += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      hyphen = false;
    } else if (!hyphen) {
      stem += '-';
      hyphen = true;
    }
  }
  // A trailing separator is cut: "A.B!" in file 3 gives "3-a-b-" and then "3-a-b". A name without
  // letters or digits leaves just "3".
  if (hyphen) stem.pop_back();
  return stem;
}

std::string FilePage(const Analysis& analysis, int32_t fileIdx) {
  return PageStem(analysis, fileIdx) + ".html";
}

std::string CallGraphPicture(const Analysis& analysis, int32_t fileIdx) {
  return "calls-" + PageStem(analysis, fileIdx) + ".svg";
}

std::string NameAnchor(std::string_view prefix, std::string_view name) {
  std::string anchor(prefix);
  for (const char c : name) {
    if (IsAsciiAlnum(c) || c == '_') {
      anchor += c;
    } else {
      char hex[4];
      // The cast keeps a byte above 7F from being sign-extended: E9 gives "-E9", three characters
      // and the terminator, which fills the buffer exactly. A hyphen itself becomes "-2D", so an
      // escape cannot be confused with kept text.
      std::snprintf(hex, sizeof hex, "-%02X", static_cast<unsigned char>(c));
      anchor += hex;
    }
  }
  return anchor;
}

std::string LineAnchor(int32_t line) {
  return "line-" + std::to_string(line);
}

std::string ProcAnchor(const Analysis& analysis, int32_t procIdx) {
  const ProcRecord* proc = query::ProcAt(analysis, procIdx);
  if (proc == nullptr || proc->IsDeclarations) return kDeclarationsAnchor;
  return NameAnchor("proc-", TrimTrailingSpaces(proc->Name));
}

std::string DeclAnchor(std::string_view name) {
  return NameAnchor("decl-", ToLowerAscii(Trim(name)));
}

}  // namespace vexilo::exports
