// A host that asks to stop once a given phase has started a given file, as the Stop button
// or Ctrl-C would at that moment.
#pragma once

#include <string>

#include "support/recording_host.h"

namespace vexilo::testing {

class StoppingHost : public RecordingHost {
 public:
  void SetPhaseText(const std::string& text) override { phase = text; }
  void FileStarted(int fileIdx) override {
    if (phase == stopPhase && fileIdx == stopAtFile) stopNow = true;
  }
  bool StopRequested() override { return stopNow; }

  std::string phase, stopPhase;
  int stopAtFile = 0;
  bool stopNow = false;
};

}  // namespace vexilo::testing
