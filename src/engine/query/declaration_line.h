// The source line that declares a procedure, read again from its file: the line phase 1
// counted as the procedure's DeclLine, with a form's description skipped as phase 1 skipped
// it, so that both count the same lines.
#pragma once

#include <string>

#include "engine/host.h"
#include "engine/records.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// Whether the procedure has a declaration line to show: a line number, and not a DLL
// procedure (whose Declare is not its own file's procedure).
bool HasDeclarationLine(const ProcRecord& proc);

// Reads line proc.DeclLine of the procedure's file as it stands, without its line end.
// False with the system's error text when the file cannot be read, or with "Input past end
// of file" when it no longer has that many lines.
bool ReadDeclarationLine(const Analysis& analysis, const ProcRecord& proc, std::string* line,
                         std::string* error);

// The message box of a failed read: the error text, titled "Cannot read file " and the file
// name without directory.
Message DeclarationReadFailure(const Analysis& analysis, const ProcRecord& proc,
                               const std::string& error);

}  // namespace vexilo::query
