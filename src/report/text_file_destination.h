// The text file destination: reports are appended to the file, lines ended by CR LF, two
// columns split by a TAB. It can write to a stream instead (the console's standard output).
#pragma once

#include <ostream>

#include "report/output_file.h"
#include "report/report_destination.h"

namespace vexilo::report {

class TextFileDestination : public Destination {
 public:
  // Opens path for appending, creating it when absent; false with the system's error text.
  bool Open(const std::string& path, std::string* error);
  // Writes to out until End, each line ended by lineEnd.
  void OpenStream(std::ostream& out, std::string_view lineEnd = "\r\n");

  void Line(std::string_view text) override;
  void Line2(std::string_view left, std::string_view right) override;
  bool End(std::string* error) override;

 private:
  void Put(std::string_view bytes);

  OutputFile file_;
  std::ostream* stream_ = nullptr;
  std::string lineEnd_ = "\r\n";
};

}  // namespace vexilo::report
