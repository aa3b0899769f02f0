// The description block of a text form: its controls, control arrays, resource references
// and the form flags, read up to the End that closes the top-level Begin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {

class Analysis;
class SourceReader;
struct FileRecord;

// Whether phase 1 read a description from the file: a form saved as text with its VERSION
// 2.00 line. Every later reader of the file's lines skips it there, so line numbers agree.
bool HasFormText(const FileRecord& file);

// key = the text before the first "=" without trailing blanks; value = the text after it
// without trailing blanks (its leading blanks remain).
void SplitSetting(std::string_view line, std::string* key, std::string* value);

// A line of a description (leading blanks removed) as the Begin/End nesting sees it.
enum class FormBlockLine { Begin, End, Other };
FormBlockLine FormBlockLineKind(std::string_view line);

// Reads past the description from the reader's position, exactly as ParseFormText reads it,
// so that the line numbers after it agree.
void SkipFormText(SourceReader& reader);

// Reads the description from the reader's position; returns the form's name (empty when
// no top-level Form or MDIForm block was found).
std::string ParseFormText(Analysis& analysis, SourceReader& reader, int32_t fileIdx);

}  // namespace vexilo
