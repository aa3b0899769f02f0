// Descriptions of hypertext links.
#include "report/link_description.h"

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "report/declaration_text.h"

namespace vexilo::report {
namespace {

std::string FileLine(const Analysis& a, int32_t fileIdx) {
  return "File: " + query::FileNameOf(a, fileIdx);
}

}  // namespace

LinkDescription DescribeLink(const Analysis& a, const query::LinkSegment& segment,
                             int32_t currentFile) {
  LinkDescription texts;
  if (query::IsProcKind(segment.kind)) {
    const ProcRecord* proc = query::ProcAt(a, segment.target);
    // A target that names no procedure leaves both texts empty.
    if (proc == nullptr) return texts;
    // The name comes from the link's own text, not from the procedure record. A private function
    // linked as Foo gives "Private Function Foo"; a public one has no scope word.
    texts.description = std::string(proc->IsPublic ? "" : "Private ") +
                        (proc->IsFunction ? "Function " : "Sub ") + segment.text;
    if (proc->FileIdx != currentFile) texts.file = FileLine(a, proc->FileIdx);
    return texts;
  }
  // A marked word is turned away first, so its target is never used as an index.
  if (segment.kind == query::LinkKind::Marked || !query::IsIdentIndex(a, segment.target))
    return texts;
  const IdentRecord& ident = a.Idents[segment.target];
  texts.description = DeclarationLine(ident);
  // Unlike a procedure, a global identifier shows its file even when that is currentFile.
  if (segment.kind == query::LinkKind::GlobalIdent) texts.file = FileLine(a, ident.FileIdx);
  return texts;
}

}  // namespace vexilo::report
