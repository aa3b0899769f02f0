// Where a display report ends up: one of the three display windows. The desktop provides the
// windows; the output engine only hands over the caption, the back colour and the text.
#pragma once

#include <cstdint>
#include <string>

namespace vexilo::report {

// Back colours as 0x00BBGGRR.
inline constexpr uint32_t kDullGrayBackColour = 0x00C0C0C0;
inline constexpr uint32_t kDisplayBackColours[3] = {0x0063B643, 0x00FF80FF, 0x00FF8080};

// Display numbers outside 1..3 count as 1.
int ValidDisplayNumber(int displayNumber);
// "Display #n".
std::string DisplayCaption(int displayNumber);
// Grey for every window when "Dull gray Display forms" is checked, else the window's own.
uint32_t DisplayBackColour(int displayNumber, bool dullGray);

class DisplaySink {
 public:
  virtual ~DisplaySink() = default;

  // A report begins: window n is hidden, its text cleared, its caption and colour set.
  virtual void Prepare(int /*displayNumber*/, const std::string& /*caption*/,
                       uint32_t /*backColour*/) {}
  // The report has ended: window n shows `text` and is shown, not modal.
  virtual void Show(int displayNumber, const std::string& caption, uint32_t backColour,
                    const std::string& text) = 0;
};

}  // namespace vexilo::report
