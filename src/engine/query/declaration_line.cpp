// Reading one procedure's declaration line from its source file.
#include "engine/query/declaration_line.h"

#include "engine/analysis.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/source_reader.h"
#include "engine/query/tables.h"

namespace vexilo::query {

// Finds a procedure's declaration by reopening its file and counting lines, and words the message
// box when that fails. HasDeclarationLine needs to be asked first: with a DeclLine of 0 or less
// the read would skip nothing and hand back the first line.
bool HasDeclarationLine(const ProcRecord& proc) {
  return proc.DeclLine > 0 && !proc.IsDLL;
}

bool ReadDeclarationLine(const Analysis& a, const ProcRecord& proc, std::string* line,
                         std::string* error) {
  line->clear();
  const FileRecord* file = FileAt(a, proc.FileIdx);
  if (file == nullptr) {
    *error = "The procedure's file is not in the project.";
    return false;
  }
  SourceReader reader;
  if (!reader.Open(a.files(), file->Path, error)) return false;
  if (HasFormText(*file)) SkipFormText(reader);
  // Counting starts at 1, so a DeclLine of 4 discards three lines and leaves the fourth to be
  // read; a shorter file ends the loop early.
  for (int32_t skipped = 1; skipped < proc.DeclLine && !reader.AtEnd(); ++skipped)
    reader.ReadLine();
  if (reader.AtEnd()) {
    *error = "Input past end of file";
    return false;
  }
  *line = std::string(reader.ReadLine());
  return true;
}

Message DeclarationReadFailure(const Analysis& a, const ProcRecord& proc,
                               const std::string& error) {
  Message message;
  message.text = error;
  message.icon = MessageIcon::Exclamation;
  message.title = "Cannot read file " + FileNameOf(a, proc.FileIdx);
  return message;
}

}  // namespace vexilo::query
