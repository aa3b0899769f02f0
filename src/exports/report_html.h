// A report written as a part of a page: each heading a heading, each line a row, and every
// name a line holds (a file, a procedure, a variable or constant of the file the line names)
// a link to where the site shows it.
#pragma once

#include <string>
#include <string_view>

#include "exports/site_links.h"
#include "report/report_writer.h"

namespace vexilo::exports {

class ReportHtml : public report::ReportWriter {
 public:
  explicit ReportHtml(SiteLinks& links) : links_(links) {}

  const std::string& html() const { return html_; }

  void BeginReport() override {}
  void OutLine(std::string_view text) override;
  void OutLine2(std::string_view left, std::string_view right) override;
  void OutHeading(std::string_view title, std::string_view subtitle) override;
  void OutBoldLine(std::string_view text) override { OutLine(text); }
  void SetBold(bool /*on*/) override {}
  void SetItalic(bool /*on*/) override {}
  void SetFont(int /*n*/) override {}
  void OutPageBreak() override {}
  void EndReport() override { CloseTable(); }
  bool IsRTFOutput() const override { return false; }

 private:
  void OpenTable();
  void CloseTable();
  // The text with its first word linked to the procedure or identifier of that name, looked
  // for in fileIdx first.
  void AppendNamed(std::string_view text, int32_t fileIdx);
  // A file name, and anything after it, with the name linked.
  int32_t AppendFileNamed(std::string_view text);

  SiteLinks& links_;
  std::string html_;
  bool tableOpen_ = false;
};

}  // namespace vexilo::exports
