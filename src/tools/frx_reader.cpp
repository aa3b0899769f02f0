// Form resource items: bounds-checked reading of counts and data, and the picture kinds.
#include "tools/frx_reader.h"

#include <utility>

namespace vexilo::tools {
namespace {

constexpr int64_t kCountSize = 4;

// Drops what the item held before but leaves its offset, which ReadFrxItem has already set. error
// must not be null here; ReadFrxItem puts a local string in its place.
FrxStatus Fail(FrxStatus status, const char* text, FrxItem* item, std::string* error) {
  item->data.clear();
  item->kind = PictureKind::None;
  *error = text;
  return status;
}

}  // namespace

PictureKind ClassifyPicture(std::string_view data) {
  if (data.size() < 2) return PictureKind::None;
  const auto b0 = static_cast<unsigned char>(data[0]);
  const auto b1 = static_cast<unsigned char>(data[1]);
  if (b0 == 'B' && b1 == 'M') return PictureKind::Bitmap;
  if (b0 == 0xD7 && b1 == 0xCD) return PictureKind::Metafile;
  // Only two bytes are looked at, so data starting with two zero bytes counts as an icon whatever
  // follows.
  if (b0 == 0x00 && b1 == 0x00) return PictureKind::Icon;
  return PictureKind::None;
}

const char* PictureKindText(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bitmap:
      return "(Bitmap) ";
    case PictureKind::Metafile:
      return "(Metafile) ";
    case PictureKind::Icon:
      return "(Icon) ";
    case PictureKind::None:
      break;
  }
  return "";
}

FrxStatus ReadFrxItem(std::string_view contents, int64_t offset, FrxItem* item,
                      std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  item->offset = offset;
  const auto size = static_cast<int64_t>(contents.size());
  // Empty contents end here even for offset 0, since size is then 0.
  if (offset < 0 || offset >= size)
    return Fail(FrxStatus::OffsetPastEnd, "Item offset past end of file", item, error);
  // Subtracting from size, once offset is known to be in range, avoids the overflow that offset +
  // kCountSize could meet.
  if (size - offset < kCountSize)
    return Fail(FrxStatus::CountCut, "Item count past end of file", item, error);

  uint32_t count = 0;
  // Goes from the highest byte down: the bytes 10 01 00 00 (hex) build up to 0x110, a count of
  // 272.
  for (int k = 3; k >= 0; --k)
    count = count << 8 | static_cast<unsigned char>(contents[offset + k]);
  // The count is a signed 32-bit number: the top bit makes it negative.
  if (count > 0x7FFFFFFFu)
    return Fail(FrxStatus::NegativeCount, "Negative item count", item, error);
  const int64_t start = offset + kCountSize;
  // A count that exactly fills the rest passes: with 20 bytes of contents and offset 0, start is 4
  // and counts up to 16 are accepted.
  if (static_cast<int64_t>(count) > size - start)
    return Fail(FrxStatus::DataCut, "Item data past end of file", item, error);

  // Copied only after the checks above, so a damaged count cannot cause a huge allocation. The
  // item owns its bytes and does not depend on contents afterwards.
  item->data.assign(contents.substr(start, count));
  item->kind = ClassifyPicture(item->data);
  error->clear();
  return FrxStatus::Ok;
}

FrxStatus ReadFrxItemFromFile(const platform::HostFiles& files, std::string_view path,
                              int64_t offset, FrxItem* item, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::string contents;
  if (!files.ReadFile(path, &contents, error)) {
    // Leaves the item as Fail would, but *error keeps the text from the file layer.
    item->offset = offset;
    item->data.clear();
    item->kind = PictureKind::None;
    return FrxStatus::CannotRead;
  }
  return ReadFrxItem(contents, offset, item, error);
}

FrxStatus ReadFrxItems(std::string_view contents, std::vector<FrxItem>* items, std::string* error,
                       int64_t* stopOffset) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  int64_t unused = 0;
  if (stopOffset == nullptr) stopOffset = &unused;
  *stopOffset = -1;
  items->clear();
  error->clear();
  FrxItem item;
  int64_t offset = 0;
  // Each step moves past at least the 4-byte count, so the loop ends.
  while (offset < static_cast<int64_t>(contents.size())) {
    const FrxStatus status = ReadFrxItem(contents, offset, &item, error);
    if (status != FrxStatus::Ok) {
      *stopOffset = offset;
      return status;
    }
    // Must come before the move below, because EndOffset uses the data size: an item at 0 with 10
    // bytes ends at 14. An empty item advances by 4 and is not listed.
    offset = item.EndOffset();
    if (!item.data.empty()) items->push_back(std::move(item));
    // A moved-from string has unspecified contents, so the next round starts with a fresh item.
    item = FrxItem{};
  }
  return FrxStatus::Ok;
}

}  // namespace vexilo::tools
