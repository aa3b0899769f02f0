// Printed headings and bold lines.
#include "report/printer_destination.h"

namespace vexilo::report {

void PrinterDestination::Heading(std::string_view title, std::string_view subtitle) {
  printer_.SetBold(true);
  printer_.PrintLine("");
  printer_.DrawRule();
  Line2(title, subtitle);
  printer_.PrintLine("");
  // Bold ends up off whatever it was before, so bold that a caller had switched on must be set
  // again after a heading or a bold line.
  printer_.SetBold(false);
}

void PrinterDestination::BoldLine(std::string_view text) {
  printer_.SetBold(true);
  Line(text);
  printer_.SetBold(false);
}

// EndJob returns no result, so this reports success and leaves error untouched.
bool PrinterDestination::End(std::string* /*error*/) {
  printer_.EndJob();
  return true;
}

}  // namespace vexilo::report
