// The RTF file destination. A new file gets the header; a report added to an existing file
// overwrites that file's ending and starts a new page, so the file stays one document.
#pragma once

#include "report/output_file.h"
#include "report/report_destination.h"

namespace vexilo::report {

// The lines a new RTF file starts with: the font table (0 Times New Roman, 1 Arial, 2 Courier
// New), one tab stop at 6000 twips, Arial for the text.
inline constexpr const char* kRtfHeader[] = {
    "{\\rtf1\\ansi",
    "{\\fonttbl",
    "  \\f0\\froman Times New Roman;",
    "  \\f1\\fswiss Arial;",
    "  \\f2\\fdecor Courier New;",
    "\\deff0",
    "}",
    "\\tx6000",
    "\\f1",
};

// The text with each "\", "{" and "}" preceded by a backslash.
std::string RtfEscape(std::string_view text);

class RtfFileDestination : public Destination {
 public:
  // Opens an existing file to add a page, or creates one with the header; false with the
  // system's error text.
  bool Open(const std::string& path, std::string* error);

  void Line(std::string_view text) override;
  void Line2(std::string_view left, std::string_view right) override;
  void Heading(std::string_view title, std::string_view subtitle) override;
  void BoldLine(std::string_view text) override;
  void SetBold(bool on) override;
  void SetItalic(bool on) override;
  void SetFont(int n) override;
  void PageBreak() override;
  bool End(std::string* error) override;

 private:
  // "{\fsN " for a size in half points, "}" for size 0.
  void SizeGroup(int halfPoints);

  OutputFile file_;
};

}  // namespace vexilo::report
