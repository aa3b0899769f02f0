// Form resource files: the binary property values (pictures, icons) a text form keeps in
// its companion file, as a sequence of items with no header, each a 32-bit little-endian
// byte count and that many bytes. A form refers to an item by the offset of its count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace vexilo::tools {

// Recognised from an item's first two data bytes.
enum class PictureKind { None, Bitmap, Metafile, Icon };

PictureKind ClassifyPicture(std::string_view data);
// The inspector's kind column: "(Bitmap) ", "(Metafile) ", "(Icon) ", or empty.
const char* PictureKindText(PictureKind kind);

enum class FrxStatus {
  Ok,
  CannotRead,     // the file layer failed; the error is the system's text
  OffsetPastEnd,  // the offset is negative or at or past the end of the file
  CountCut,       // fewer than 4 bytes left for the count
  NegativeCount,  // the count has its top bit set
  DataCut,        // the count is larger than what follows it
};

struct FrxItem {
  int64_t offset = 0;  // of the count
  std::string data;    // the bytes after the count; empty for an empty item
  PictureKind kind = PictureKind::None;

  // The offset of the item that follows this one.
  int64_t EndOffset() const { return offset + 4 + static_cast<int64_t>(data.size()); }
};

// The item at offset of a companion file's contents. Damaged input gives a status other
// than Ok, its text in *error, and an item left empty; nothing outside contents is read.
FrxStatus ReadFrxItem(std::string_view contents, int64_t offset, FrxItem* item, std::string* error);

// The same, reading the file through the file layer (paths resolved ignoring case).
FrxStatus ReadFrxItemFromFile(const platform::HostFiles& files, std::string_view path,
                              int64_t offset, FrxItem* item, std::string* error);

// Every non-empty item of a companion file in order, as the inspector lists them. The walk
// ends at the end of the contents or where they stop being items: custom controls write items
// in their own framing, so a count may run past the end. Then that status and its text are
// returned, *stopOffset (when given) is the offset of the count that could not be read as an
// item, and the items before it are kept; no item larger than the contents is ever copied.
FrxStatus ReadFrxItems(std::string_view contents, std::vector<FrxItem>* items, std::string* error,
                       int64_t* stopOffset = nullptr);

}  // namespace vexilo::tools
