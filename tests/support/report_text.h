// Reports written through the output engine itself, as the console program writes them to
// standard output: what a text file gets. Tests compare its text byte for byte.
#pragma once

#include <sstream>
#include <string>

#include "engine/host.h"
#include "platform/host_files.h"
#include "platform/program_launcher.h"
#include "report/display_sink.h"
#include "report/printer_sink.h"
#include "report/report_output.h"

namespace vexilo::testing {

class ReportText {
 public:
  ReportText(EngineHost& host, const platform::HostFiles& files)
      : output_(host, files, display_, printer_, launcher_) {
    output_.SetDestination(report::OutputDestination::File);
    output_.SetFormat(report::OutputFormat::Text);
    output_.SetStandardOutput(&text_);
  }

  report::ReportWriter& writer() { return output_; }
  operator report::ReportWriter&() { return output_; }

  std::string text() const { return text_.str(); }
  void Clear() { text_.str({}); }

 private:
  // A text report never reaches the display windows; one that did would show here.
  class NoDisplay : public report::DisplaySink {
   public:
    void Show(int, const std::string&, uint32_t, const std::string& text) override {
      shown += text;
    }
    std::string shown;
  };

  NoDisplay display_;
  report::NullPrinterSink printer_;
  platform::ProgramLauncher launcher_{""};
  std::ostringstream text_;
  report::ReportOutput output_;
};

}  // namespace vexilo::testing
