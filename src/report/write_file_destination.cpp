// Write file reports: the collected text handed to the Write document writer.
#include "report/write_file_destination.h"

#include "report/write_document.h"

namespace vexilo::report {

void WriteFileDestination::Begin(const std::string& path) {
  path_ = path;
  buffer_.Clear();
}

bool WriteFileDestination::End(std::string* error) {
  return WriteDocument(files_, path_, buffer_.text(), error);
}

}  // namespace vexilo::report
