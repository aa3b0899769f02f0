// Declaration texts of identifiers.
#include "report/declaration_text.h"

#include "engine/text_utils.h"

namespace vexilo::report {
namespace {

// Names, values and types trimmed of blanks on both sides: a constant's value is stored as
// written after "=", with the blank that follows it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view()
                                         : TrimTrailingSpaces(text.substr(start));
}

}  // namespace

std::string IdentText(const IdentRecord& ident) {
  std::string text(Trimmed(ident.Name()));
  if (ident.IsConst) {
    text += " = ";
    text += Trimmed(ident.Extra());
    return text;
  }
  text += Trimmed(ident.Extra());
  const std::string_view type = Trimmed(ident.TypeName());
  if (!type.empty()) {
    text += " As ";
    text += type;
  }
  return text;
}

std::string DeclKeyword(const IdentRecord& ident) {
  if (ident.IsConst) return ident.IsGlobal ? "Global Const " : "Const ";
  return ident.IsGlobal ? "Global " : "Dim ";
}

std::string DeclarationLine(const IdentRecord& ident) {
  return DeclKeyword(ident) + IdentText(ident);
}

}  // namespace vexilo::report
