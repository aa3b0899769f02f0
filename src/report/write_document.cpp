// Lays out the Write document page by page. Page numbers follow from the text length alone:
// the text fills pages 1..T after the header, then come the character-property page, the
// paragraph-property page and the font table.
#include "report/write_document.h"

#include <cstdint>
#include <utility>

namespace vexilo::report {
namespace {

constexpr std::size_t kPage = 128;
constexpr std::size_t kTextStart = kPage;  // the text begins on page 1

// A property page's FPROP (its length byte and the property bytes) ends at this byte.
constexpr std::size_t kFpropEnd = 126;
constexpr std::size_t kFodArray = 4;  // FOD offsets (bfprop) count from here

// The character run carries an empty FPROP (cch 0): the reader's default character
// properties, which show the report in the first font of the table, Arial, at the normal
// size. The alternative, the four bytes for bold 20-point "Bahamas", makes a report hard to
// read and depends on a font few systems have.
constexpr std::string_view kCharProps{};

// Paragraph properties: left-aligned body text, single line spacing, two left tab stops.
constexpr std::size_t kParaPropsSize = 79;

void PutU16(std::string& out, std::size_t at, uint32_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, std::size_t at, uint32_t value) {
  PutU16(out, at, value & 0xFFFF);
  PutU16(out, at + 2, value >> 16);
}

std::string Header(uint32_t fcMac, uint32_t textPages) {
  std::string page(kPage, '\0');
  PutU16(page, 0, 0xBE31);  // wIdent
  PutU16(page, 2, 0);       // dty
  PutU16(page, 4, 0xAB00);  // wTool
  PutU32(page, 14, fcMac);
  PutU16(page, 18, textPages + 2);  // pnPara
  // The footnote, section, section-property and page tables are empty: they all point at
  // the font table.
  for (std::size_t at : {20u, 22u, 24u, 26u, 28u}) PutU16(page, at, textPages + 3);
  PutU16(page, 96, textPages + 4);  // pnMac
  return page;
}

// One property page whose single FOD covers the whole text with the given property bytes.
std::string PropertyPage(uint32_t fcMac, std::string_view props) {
  std::string page(kPage, '\0');
  const std::size_t fprop = kFpropEnd - props.size();         // the cch byte
  PutU32(page, 0, static_cast<uint32_t>(kTextStart));         // fcFirst
  PutU32(page, 4, fcMac);                                     // fcLim
  PutU16(page, 8, static_cast<uint32_t>(fprop - kFodArray));  // bfprop
  page[fprop] = static_cast<char>(props.size());
  page.replace(fprop + 1, props.size(), props);
  page[127] = 1;  // cfod
  return page;
}

std::string ParagraphPage(uint32_t fcMac) {
  std::string pap(kParaPropsSize, '\0');
  PutU16(pap, 10, 240);  // dyaLine: single spacing
  // Tab descriptors: dxa, then jcTab 0 (left) and chAlign 0.
  PutU16(pap, 22, kWriteTabStop1);
  PutU16(pap, 26, kWriteTabStop2);
  return PropertyPage(fcMac, pap);
}

std::string FontTable() {
  std::string page(kPage, '\0');
  std::size_t at = 0;
  PutU16(page, at, 2);  // cffn
  at += 2;
  struct Font {
    std::string_view name;
    uint8_t family;
  };
  for (const Font& font : {Font{"Arial", 0x20}, Font{"Bahamas", 0x00}}) {
    PutU16(page, at, static_cast<uint32_t>(font.name.size() + 2));  // ffid, name, zero
    page[at + 2] = static_cast<char>(font.family);
    page.replace(at + 3, font.name.size(), font.name);
    at += 2 + font.name.size() + 2;  // past the zero byte
  }
  // A cbFfn of 0 ends the table; the page is zero already.
  return page;
}

}  // namespace

bool BuildWriteDocument(std::string_view text, std::string* document, std::string* error) {
  if (text.size() > kMaxWriteDocumentText) {
    if (error != nullptr) {
      *error = "The report of " + std::to_string(text.size()) +
               " bytes is too long for a Write document.";
    }
    return false;
  }
  // An empty text gets no text page: readers look for the character properties at fcMac
  // rounded up to a page, page 1 here, so a page of blanks would stand in their place.
  const auto fcMac = static_cast<uint32_t>(kTextStart + text.size());
  const auto textPages = static_cast<uint32_t>((fcMac - 1) / kPage);
  std::string out = Header(fcMac, textPages);
  out.reserve((textPages + 4) * kPage);
  out.append(text);
  out.resize((textPages + 1) * kPage, ' ');  // the last text page is filled with blanks
  out += PropertyPage(fcMac, kCharProps);
  out += ParagraphPage(fcMac);
  out += FontTable();
  *document = std::move(out);
  return true;
}

bool WriteDocument(const platform::HostFiles& files, std::string_view path, std::string_view text,
                   std::string* error) {
  std::string document;
  if (!BuildWriteDocument(text, &document, error)) return false;
  return files.WriteFileReplacing(path, document, error);
}

}  // namespace vexilo::report
