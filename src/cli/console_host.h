// The console program's host: messages and notices go to standard error; the window's
// display operations are no-ops; nothing asks to stop.
#pragma once

#include <ostream>

#include "engine/host.h"

namespace vexilo::cli {

class ConsoleHost : public EngineHost {
 public:
  explicit ConsoleHost(std::ostream& err) : err_(err) {}

  // Confirmation boxes are answered with OK, as a script would.
  MessageAnswer ShowMessage(const Message& message) override;
  void ShowNotice(const std::string& text) override;

 private:
  std::ostream& err_;
};

}  // namespace vexilo::cli
