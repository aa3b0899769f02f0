// The inspector's lines: items from the reader's walk, owners from the controls' references.
#include "tools/frx_inspection.h"

#include <iomanip>
#include <sstream>

#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::tools {

bool InspectFrxFile(const platform::HostFiles& files, const Analysis* analysis,
                    std::string_view path, FrxInspection* inspection, std::string* error) {
  *inspection = FrxInspection{};
  inspection->fileName = FileNameOnly(path);
  std::string contents;
  if (!files.ReadFile(path, &contents, error)) return false;
  std::string damage;
  // The status and damage text go no further: stopOffset alone marks a damaged file, which still
  // lists its readable items and makes the function return true.
  ReadFrxItems(contents, &inspection->items, &damage, &inspection->stopOffset);
  int number = 0;
  for (const FrxItem& item : inspection->items) {
    // Looked up by the offset of the item's count, the value a form's reference holds.
    const std::string owner =
        analysis != nullptr ? FrxOwnerText(*analysis, inspection->fileName, item.offset) : "";
    inspection->lines.push_back(FrxItemLine(++number, owner, item.kind, item.data.size()));
  }
  if (inspection->stopOffset >= 0) inspection->lines.push_back(FrxStopLine(inspection->stopOffset));
  error->clear();
  return true;
}

std::string FrxOwnerText(const Analysis& analysis, std::string_view fileName, int64_t offset) {
  // Controls are numbered from 1, so k runs up to and including NumCtrls.
  for (int32_t k = 1; k <= analysis.NumCtrls; ++k) {
    const ControlRecord& control = analysis.Controls[k];
    // Comparing offsets first keeps the trimming and name comparison to controls that could match.
    if (control.FrxOffset != offset) continue;
    // The reference names the file as the form wrote it, usually without a directory.
    if (!EqualsIgnoreCase(FileNameOnly(Trim(control.FrxFile)), fileName)) continue;
    return std::string(Trim(control.FullName)) + "." + std::string(Trim(control.FrxProperty));
  }
  return {};
}

// Number 2, owner Form1.Icon and 766 bytes of icon data give "2. Form1.Icon", "(Icon) " and "766
// bytes", separated by tabs. An empty owner keeps its tab, so the columns stay in place.
std::string FrxItemLine(int number, std::string_view owner, PictureKind kind, std::size_t count) {
  return std::to_string(number) + ". " + std::string(owner) + "\t" + PictureKindText(kind) + "\t" +
         std::to_string(count) + " bytes";
}

std::string FrxStopLine(int64_t offset) {
  std::ostringstream line;
  // The decimal form must be written before std::hex, which stays in force on the stream: 300
  // reads as 300 (&H12C).
  line << "From offset " << offset << " (&H" << std::uppercase << std::hex << offset
       << ") on the file cannot be read as items";
  return line.str();
}

const char* FrxItemExtension(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bitmap:
      return "bmp";
    case PictureKind::Metafile:
      return "wmf";
    case PictureKind::Icon:
      return "ico";
    case PictureKind::None:
      break;
  }
  // Reached by PictureKind::None, so data of an unrecognised kind still gets an extension.
  return "bin";
}

}  // namespace vexilo::tools
