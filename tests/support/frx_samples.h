// Companion resource files written by the tests: a real bitmap, icon and placeable metafile
// that the image readers and the metafile converter accept, framed as items, and a small
// project whose form refers to them.
#pragma once

#include <cstdint>
#include <string>

#include "support/temp_project.h"

namespace vexilo::testing {

inline void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) *out += static_cast<char>(value >> (8 * k) & 0xFF);
}

// A 32-bit count followed by data.
inline std::string FrxItemBytes(const std::string& data) {
  std::string out;
  PutLittleEndian(&out, static_cast<uint32_t>(data.size()), 4);
  return out + data;
}

// A 20 x 20 24-bit bitmap file, 1254 bytes: longer than 1024 and not a multiple of it.
inline std::string SampleBitmap() {
  const int side = 20;
  const uint32_t rowBytes = side * 3;  // a multiple of 4 already
  const uint32_t size = 54 + rowBytes * side;
  std::string out = "BM";
  PutLittleEndian(&out, size, 4);
  PutLittleEndian(&out, 0, 4);
  PutLittleEndian(&out, 54, 4);
  PutLittleEndian(&out, 40, 4);
  PutLittleEndian(&out, side, 4);
  PutLittleEndian(&out, side, 4);
  PutLittleEndian(&out, 1, 2);
  PutLittleEndian(&out, 24, 2);
  PutLittleEndian(&out, 0, 4);
  PutLittleEndian(&out, rowBytes * side, 4);
  for (int k = 0; k < 4; ++k) PutLittleEndian(&out, 0, 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      out += std::string((x + y) % 2 ? "\xFF\x00\x00" : "\x00\xC0\x00", 3);
  return out;
}

// A 16 x 16 icon file with one 32-bit image.
inline std::string SampleIcon() {
  const int side = 16;
  const uint32_t pixels = side * side * 4;
  const uint32_t mask = side * 4;  // 1-bit rows padded to 4 bytes
  const uint32_t image = 40 + pixels + mask;
  std::string out;
  PutLittleEndian(&out, 0, 2);
  PutLittleEndian(&out, 1, 2);
  PutLittleEndian(&out, 1, 2);
  out += static_cast<char>(side);
  out += static_cast<char>(side);
  out += std::string(2, '\0');
  PutLittleEndian(&out, 1, 2);
  PutLittleEndian(&out, 32, 2);
  PutLittleEndian(&out, image, 4);
  PutLittleEndian(&out, 22, 4);
  PutLittleEndian(&out, 40, 4);
  PutLittleEndian(&out, side, 4);
  PutLittleEndian(&out, side * 2, 4);  // colour and mask halves
  PutLittleEndian(&out, 1, 2);
  PutLittleEndian(&out, 32, 2);
  for (int k = 0; k < 6; ++k) PutLittleEndian(&out, 0, 4);
  for (int p = 0; p < side * side; ++p) out += std::string("\x20\x40\xE0\xFF", 4);
  out += std::string(mask, '\0');
  return out;
}

// A placeable metafile of 100 x 100 units: a red rectangle with a black border.
inline std::string SampleMetafile() {
  auto record = [](uint16_t function, std::initializer_list<int16_t> params) {
    std::string r;
    PutLittleEndian(&r, 3 + static_cast<uint32_t>(params.size()), 4);
    PutLittleEndian(&r, function, 2);
    for (const int16_t p : params) PutLittleEndian(&r, static_cast<uint16_t>(p), 2);
    return r;
  };
  const std::string records = record(0x02FC, {0, 0x00FF, 0, 0}) +  // CreateBrushIndirect
                              record(0x012D, {0}) +                // SelectObject
                              record(0x041B, {90, 90, 10, 10}) +   // Rectangle
                              record(0x0000, {});                  // end of file
  std::string placeable;
  PutLittleEndian(&placeable, 0x9AC6CDD7, 4);
  for (const uint32_t word : {0, 0, 0, 100, 100, 1440}) PutLittleEndian(&placeable, word, 2);
  PutLittleEndian(&placeable, 0, 4);
  uint16_t checksum = 0;
  for (std::size_t k = 0; k < placeable.size(); k += 2)
    checksum ^= static_cast<uint16_t>(static_cast<unsigned char>(placeable[k]) |
                                      static_cast<unsigned char>(placeable[k + 1]) << 8);
  PutLittleEndian(&placeable, checksum, 2);
  std::string header;
  PutLittleEndian(&header, 1, 2);
  PutLittleEndian(&header, 9, 2);
  PutLittleEndian(&header, 0x300, 2);
  PutLittleEndian(&header, static_cast<uint32_t>(9 + records.size() / 2), 4);
  PutLittleEndian(&header, 1, 2);
  PutLittleEndian(&header, 7, 4);
  PutLittleEndian(&header, 0, 2);
  return placeable + header + records;
}

// PICS.FRX: the form's icon at 0, an empty item, the bitmap and the metafile. The offsets of
// the items the form refers to.
struct PicturesFrx {
  std::string bytes;
  uint32_t bitmapOffset = 0;
  uint32_t metafileOffset = 0;
};

inline PicturesFrx MakePicturesFrx() {
  PicturesFrx frx;
  frx.bytes = FrxItemBytes(SampleIcon()) + FrxItemBytes("");
  frx.bitmapOffset = static_cast<uint32_t>(frx.bytes.size());
  frx.bytes += FrxItemBytes(SampleBitmap());
  frx.metafileOffset = static_cast<uint32_t>(frx.bytes.size());
  frx.bytes += FrxItemBytes(SampleMetafile());
  return frx;
}

inline std::string Hex4(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[value >> shift & 0xF];
  return out;
}

// PICS.MAK with PICS.FRM, whose form, picture box and image refer to PICS.FRX; frx is written
// as given. Returns the project file's path.
inline std::string WritePicturesProject(TempProject& dir, const PicturesFrx& frx) {
  dir.WriteBytes("PICS.FRX", frx.bytes);
  dir.Write("PICS.FRM",
            "VERSION 2.00\n"
            "Begin Form frmPics\n"
            "   Caption         =   \"Pictures\"\n"
            "   Icon            =   PICS.FRX:0000\n"
            "   Begin PictureBox picPhoto\n"
            "      Picture         =   PICS.FRX:" +
                Hex4(frx.bitmapOffset) +
                "\n"
                "   End\n"
                "   Begin Image imgChart\n"
                "      Picture         =   PICS.FRX:" +
                Hex4(frx.metafileOffset) +
                "\n"
                "   End\n"
                "End\n"
                "Sub Form_Load ()\n"
                "End Sub\n");
  return dir.Write("PICS.MAK", "PICS.FRM\n");
}

}  // namespace vexilo::testing
