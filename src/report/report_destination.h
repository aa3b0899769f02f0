// The output engine's internal interface to one destination: the lines and format changes of
// a report, and its delivery. Each destination opens in its own way (the engine knows which).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexilo::report {

inline constexpr std::size_t kHeadingRuleLength = 60;

class Destination {
 public:
  virtual ~Destination() = default;

  virtual void Line(std::string_view text) = 0;
  virtual void Line2(std::string_view left, std::string_view right) = 0;
  // Where no destination does better: a rule of hyphens, the two columns, an empty line.
  virtual void Heading(std::string_view title, std::string_view subtitle) {
    Line(std::string(kHeadingRuleLength, '-'));
    Line2(title, subtitle);
    Line("");
  }
  virtual void BoldLine(std::string_view text) { Line(text); }
  virtual void SetBold(bool /*on*/) {}
  virtual void SetItalic(bool /*on*/) {}
  virtual void SetFont(int /*n*/) {}
  virtual void PageBreak() {}
  // Finishes and delivers the report; false with the system's error text when writing it
  // failed.
  virtual bool End(std::string* error) = 0;
};

}  // namespace vexilo::report
