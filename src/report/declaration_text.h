// The declaration text of a module-level or global identifier, as the reports, the variable
// list, the hypertext view and the constants module generator all show it.
#pragma once

#include <string>

#include "engine/records.h"

namespace vexilo::report {

// A constant: name, " = ", value text; a variable: name, bounds text, " As " and the type
// when one is given. Each part without surrounding blanks.
std::string IdentText(const IdentRecord& ident);
// "Global Const ", "Const ", "Global " or "Dim ".
std::string DeclKeyword(const IdentRecord& ident);
// The keyword followed by the identifier text.
std::string DeclarationLine(const IdentRecord& ident);

}  // namespace vexilo::report
