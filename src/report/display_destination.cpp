// Display windows: their captions and colours, and the hand-over of the collected report.
#include "report/display_destination.h"

namespace vexilo::report {

// Every other function here passes its number through this one, so a bad number gives the same
// window, caption and colour everywhere.
int ValidDisplayNumber(int displayNumber) {
  return displayNumber >= 1 && displayNumber <= 3 ? displayNumber : 1;
}

std::string DisplayCaption(int displayNumber) {
  return "Display #" + std::to_string(ValidDisplayNumber(displayNumber));
}

uint32_t DisplayBackColour(int displayNumber, bool dullGray) {
  if (dullGray) return kDullGrayBackColour;
  // The number is within 1 to 3 by now, so the index stays inside the table: display 3 reads entry
  // 2, display 7 counts as 1 and reads entry 0.
  return kDisplayBackColours[ValidDisplayNumber(displayNumber) - 1];
}

void DisplayDestination::Begin(int displayNumber, bool dullGray) {
  displayNumber_ = ValidDisplayNumber(displayNumber);
  caption_ = DisplayCaption(displayNumber_);
  backColour_ = DisplayBackColour(displayNumber_, dullGray);
  sink_.Prepare(displayNumber_, caption_, backColour_);
  // End leaves the text in the buffer, so without this the lines of the previous report would come
  // before the new ones.
  buffer_.Clear();
}

bool DisplayDestination::End(std::string* /*error*/) {
  sink_.Show(displayNumber_, caption_, backColour_, buffer_.text());
  return true;
}

}  // namespace vexilo::report
