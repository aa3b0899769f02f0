// Text form descriptions: Begin/End blocks and the properties phase 1 records.
#include "engine/phase1/form_description.h"

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/phase1/source_reader.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

// Reads hex digits up to the first other character, so "0A3F" gives 2623 and text without a
// leading hex digit gives 0.
int64_t HexValue(std::string_view text) {
  int64_t value = 0;
  for (char c : TrimLeft(text)) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    value = value * 16 + d;
    // Checked after each digit, so value never grows past what int64_t can hold; a number wider
    // than 32 bits counts as 0, while leading zeros do no harm.
    if (value > 0xFFFFFFFFLL) return 0;
  }
  // A 32-bit item: eight hex digits with the top bit set read as negative.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Splits at the first "=" and then at the first ":" after it: "Icon = A.FRX:0A3F" records property
// "Icon", file "A.FRX" and offset 2623. A control holds one reference, so a later Icon or Picture
// line replaces the names of an earlier one.
void ReadResourceReference(ControlRecord& control, std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    control.FrxProperty = std::string(TrimRight(line));
    control.FrxFile.clear();
    control.FrxOffset = 0;
    return;
  }
  control.FrxProperty = std::string(TrimRight(line.substr(0, eq)));
  const std::string_view rest = line.substr(eq + 1);
  const std::size_t colon = rest.find(':');
  control.FrxFile =
      std::string(TrimLeft(colon == std::string_view::npos ? rest : rest.substr(0, colon)));
  const std::string_view offset =
      colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  if (!offset.empty()) control.FrxOffset = HexValue(offset);
}

// Trailing blanks are cut so that the class name can be compared whole with "form" and "mdiform".
std::string WordOf(std::string_view line, int n) {
  return std::string(TrimRight(NthWord(std::string(line), n)));
}

}  // namespace

void SplitSetting(std::string_view line, std::string* key, std::string* value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    *key = std::string(TrimRight(line));
    // ParseFormText reuses its strings from line to line; without this the value of an earlier
    // setting would remain.
    value->clear();
    return;
  }
  *key = std::string(TrimRight(line.substr(0, eq)));
  *value = std::string(TrimRight(line.substr(eq + 1)));
}

// Setting bit 0x20 lowers an ASCII letter, a cheap test that spares most lines the string
// comparison. "Begin" counts only with a blank after it.
FormBlockLine FormBlockLineKind(std::string_view line) {
  const char first = line.empty() ? '\0' : static_cast<char>(line[0] | 0x20);
  if (first == 'b' && StartsWithIgnoreCase("begin ", line)) return FormBlockLine::Begin;
  if (first == 'e' && StartsWithIgnoreCase("end", line)) return FormBlockLine::End;
  return FormBlockLine::Other;
}

bool HasFormText(const FileRecord& file) {
  return file.IsForm && file.Version == 2 && !file.IsBinary;
}

// Nesting is counted from the same FormBlockLineKind results as in ParseFormText; a change to how
// either one counts must be made in both, or they stop at different lines.
void SkipFormText(SourceReader& reader) {
  int depth = 0;
  while (!reader.AtEnd()) {
    const FormBlockLine block = FormBlockLineKind(TrimLeft(reader.ReadLine()));
    if (block == FormBlockLine::Begin) {
      ++depth;
    } else if (block == FormBlockLine::End && --depth == 0) {
      return;
    }
  }
}

// Properties are stored in the control record added last, the one of the latest Begin, while depth
// tells the form's own settings (1) from those of nested controls (2 and up).
std::string ParseFormText(Analysis& analysis, SourceReader& reader, int32_t fileIdx) {
  int depth = 0;
  std::string name;
  std::string key;
  std::string value;
  FileRecord& file = analysis.Files[fileIdx];
  while (!reader.AtEnd()) {
    const std::string_view line = TrimLeft(reader.ReadLine());
    // Each property this reader needs starts with one of these letters; most lines do not.
    const char first = line.empty() ? '\0' : static_cast<char>(line[0] | 0x20);
    const bool inBlock = depth > 0 && analysis.NumCtrls > 0;
    const FormBlockLine block = FormBlockLineKind(line);
    if (block == FormBlockLine::Begin) {
      ++depth;
      const std::string className = WordOf(line, 2);
      const std::string ctlName = WordOf(line, 3);
      if (depth == 1) {
        const bool isMdi = EqualsIgnoreCase(className, "mdiform");
        if (isMdi || EqualsIgnoreCase(className, "form")) name = ctlName;
        if (isMdi) file.IsMDIForm = true;
      }
      analysis.AddControl(fileIdx, className, ctlName);
      // The form itself has level 0, a control directly on it 1, and a control inside that one 2.
      analysis.Controls[analysis.NumCtrls].Level = depth - 1;
    } else if (inBlock && ((first == 'i' && StartsWithIgnoreCase("icon", line)) ||
                           (first == 'p' && StartsWithIgnoreCase("picture", line)))) {
      ReadResourceReference(analysis.Controls[analysis.NumCtrls], line);
    } else if (first == 'i' && depth > 1 && StartsWithIgnoreCase("index", line)) {
      SplitSetting(line, &key, &value);
      // An Index line without a value leaves the control outside any array.
      if (!value.empty()) {
        ControlRecord& control = analysis.Controls[analysis.NumCtrls];
        control.IsArray = true;
        control.Index = IntegerValue(value);
        control.FullName =
            FixedText(std::string(TrimRight(control.Name)) + "(" + value + ")", kFullNameLength);
      }
    } else if (first == 'm' && depth == 1 && StartsWithIgnoreCase("mdichild", line)) {
      SplitSetting(line, &key, &value);
      // Basic writes True as -1, so anything but zero sets the flag; a zero leaves it as it was.
      if (NumericValue(value) != 0) file.IsMDIChild = true;
    } else if (first == 'm' && depth == 1 && StartsWithIgnoreCase("minbutton", line)) {
      SplitSetting(line, &key, &value);
      if (NumericValue(value) != 0) file.IsMinimizable = true;
    } else if (block == FormBlockLine::End) {
      // Leaves the reader just after the closing End, where the code following the description
      // begins.
      if (--depth == 0) break;
    }
    analysis.host().Yield();
  }
  return name;
}

}  // namespace vexilo
