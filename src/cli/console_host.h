// The console program's host: messages and notices go to standard error, confirmations are
// answered OK, the counters are kept for the summary, and on a terminal the run's progress
// is drawn on one line of standard error.
#pragma once

#include <chrono>
#include <csignal>
#include <map>
#include <ostream>
#include <string>

#include "engine/host.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::cli {

class ConsoleHost : public EngineHost {
 public:
  explicit ConsoleHost(std::ostream& err) : err_(err) {}

  // The analysis the host serves: the project icon is loaded into it.
  void Attach(Analysis* analysis) { analysis_ = analysis; }
  // Draws progress (on a terminal); stopRequested is polled as the Stop button.
  void EnableProgress() { showProgress_ = true; }
  void SetStopFlag(const volatile std::sig_atomic_t* flag) { stopFlag_ = flag; }
  // Information boxes (the save confirmation) are not printed.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  MessageAnswer ShowMessage(const Message& message) override;
  void ShowNotice(const std::string& text) override;
  void SetCounter(Counter counter, long long value) override { counters_[counter] = value; }
  void ResetCounters() override {
    counters_.clear();
    notRead_ = 0;
  }
  void FileNotRead(int /*fileIdx*/) override { ++notRead_; }
  void SetPhaseText(const std::string& text) override { phase_ = text; }
  void FileStarted(int fileIdx) override;
  void SetProgress(long long done, long long total) override;
  bool StopRequested() override { return stopFlag_ != nullptr && *stopFlag_ != 0; }
  void FinishRun(RunEnd end) override;
  void ShowProjectIcon(int formFileIdx) override;

  // The main window's counters, one per line, as the labels read; then, when there are any,
  // the number of listed files that could not be read.
  void PrintSummary(std::ostream& out, bool completed) const;

 private:
  void DrawProgress(bool force);

  std::ostream& err_;
  Analysis* analysis_ = nullptr;
  bool showProgress_ = false;
  const volatile std::sig_atomic_t* stopFlag_ = nullptr;
  bool quiet_ = false;
  std::map<Counter, long long> counters_;
  long long notRead_ = 0;
  std::string phase_ = "0/2";
  std::string fileName_;
  long long done_ = 0, total_ = 0;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace vexilo::cli
