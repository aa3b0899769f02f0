// The output engine: the destination of a report is fixed when it begins (a File or Editor
// report in Write format collects like a display report); lines are routed there until it ends.
#include "report/report_output.h"

#include <cerrno>
#include <cstring>

#include "report/debug_destination.h"
#include "report/display_destination.h"
#include "report/editor_launch.h"
#include "report/printer_destination.h"
#include "report/rtf_file_destination.h"
#include "report/text_file_destination.h"
#include "report/write_file_destination.h"

namespace vexilo::report {

const OutputFileType& FileTypeOf(OutputFormat format) {
  static const OutputFileType kTypes[] = {
      {"Text file", "Text file (*.txt)|*.txt", "txt", false},
      {"Windows Write file", "Write file (*.wri)|*.wri", "wri", true},
      {"Rich text file (RTF)", "Rich text file (*.rtf)|*.rtf", "rtf", false},
  };
  const int index = static_cast<int>(format);
  return kTypes[index >= 0 && index <= 2 ? index : 0];
}

ReportOutput::ReportOutput(EngineHost& host, const platform::HostFiles& files, DisplaySink& display,
                           PrinterSink& printer, platform::ProgramLauncher& launcher,
                           std::ostream& debugOut)
    : host_(host),
      files_(files),
      launcher_(launcher),
      buffer_(host),
      display_(std::make_unique<DisplayDestination>(buffer_, display)),
      text_(std::make_unique<TextFileDestination>()),
      rtf_(std::make_unique<RtfFileDestination>()),
      write_(std::make_unique<WriteFileDestination>(buffer_, files)),
      debug_(std::make_unique<DebugDestination>(debugOut)),
      printer_(std::make_unique<PrinterDestination>(printer)) {}

ReportOutput::~ReportOutput() = default;

void ReportOutput::SetDestination(OutputDestination destination) {
  if (destination == destination_) return;
  destination_ = destination;
  if (destinationChanged_) destinationChanged_(destination_);
}

void ReportOutput::SetDisplayNumber(int displayNumber) {
  displayNumber_ = ValidDisplayNumber(displayNumber);
}

void ReportOutput::SetStandardOutput(std::ostream* out, std::string lineEnd) {
  standardOutput_ = out;
  standardOutputLineEnd_ = std::move(lineEnd);
}

void ReportOutput::BeginReport() {
  if (busy_) busy_(true);
  buffer_.Clear();
  status_ = WriteStatus{};
  current_ = nullptr;
  toEditor_ = false;
  reportPath_.clear();
  outputRefused_ = false;
  switch (destination_) {
    case OutputDestination::Display:
      BeginDisplay();
      break;
    case OutputDestination::Printer:
      current_ = printer_.get();
      break;
    case OutputDestination::File:
    case OutputDestination::Editor:
      BeginFile();
      break;
    case OutputDestination::Debug:
      current_ = debug_.get();
      break;
  }
  OutLine(kBanner);
  OutLine("");
}

void ReportOutput::BeginDisplay() {
  display_->Begin(displayNumber_, dullGray_);
  current_ = display_.get();
}

void ReportOutput::BeginFile() {
  const bool toEditor = destination_ == OutputDestination::Editor;
  reportPath_ = outFileName_.empty() ? std::string() : files_.Resolve(outFileName_);
  std::string error = reportPath_.empty() ? std::strerror(ENOENT) : "";
  // Only a regular file, or a path where nothing is yet, takes a report; anything else stays
  // untouched.
  const bool toStream = format_ == OutputFormat::Text && standardOutput_ != nullptr && !toEditor;
  if (!toStream && !reportPath_.empty()) error = files_.OutputRefusal(reportPath_);
  outputRefused_ = !reportPath_.empty() && !error.empty();
  if (outputRefused_) {
    RedirectToDisplay(error);
    return;
  }
  bool opened = true;
  switch (format_) {
    case OutputFormat::Write:
      write_->Begin(reportPath_);
      current_ = write_.get();
      break;
    case OutputFormat::Text:
      if (standardOutput_ != nullptr && !toEditor) {
        text_->OpenStream(*standardOutput_, standardOutputLineEnd_);
      } else {
        opened = !reportPath_.empty() && text_->Open(reportPath_, &error);
      }
      current_ = text_.get();
      break;
    case OutputFormat::Rtf:
      opened = !reportPath_.empty() && rtf_->Open(reportPath_, &error);
      current_ = rtf_.get();
      break;
  }
  if (opened) {
    toEditor_ = toEditor;
    return;
  }
  RedirectToDisplay(error);
}

// The output file could not be had, so the report is not written whole: the window shows it
// in a display window with the message, the console drops it with a notice.
void ReportOutput::RedirectToDisplay(const std::string& error) {
  status_ = {false, FailureText("opening", error)};
  if (!redirectToDisplay_) {
    current_ = nullptr;
    host_.ShowNotice(status_.error);
    return;
  }
  Message message;
  message.text = kRedirectToDisplayMessage;
  message.icon = MessageIcon::Exclamation;
  if (!error.empty()) message.title = error;
  host_.ShowMessage(message);
  SetDestination(OutputDestination::Display);
  // The redirected report starts afresh in a prepared display window.
  BeginDisplay();
}

void ReportOutput::OutLine(std::string_view text) {
  if (current_ == nullptr || buffer_.truncated()) return;
  current_->Line(text);
}

void ReportOutput::OutLine2(std::string_view left, std::string_view right) {
  if (current_ == nullptr || buffer_.truncated()) return;
  current_->Line2(left, right);
}

void ReportOutput::OutHeading(std::string_view title, std::string_view subtitle) {
  if (current_ == nullptr || buffer_.truncated()) return;
  current_->Heading(title, subtitle);
}

void ReportOutput::OutBoldLine(std::string_view text) {
  if (current_ == nullptr || buffer_.truncated()) return;
  current_->BoldLine(text);
}

void ReportOutput::SetBold(bool on) {
  if (current_ != nullptr) current_->SetBold(on);
}

void ReportOutput::SetItalic(bool on) {
  if (current_ != nullptr) current_->SetItalic(on);
}

void ReportOutput::SetFont(int n) {
  if (current_ != nullptr) current_->SetFont(n);
}

void ReportOutput::OutPageBreak() {
  if (current_ != nullptr) current_->PageBreak();
}

void ReportOutput::EndReport() {
  if (current_ != nullptr) {
    std::string error;
    if (!current_->End(&error)) {
      // No message box is defined for a failed write; the console program prints notices.
      status_ = {false, FailureText("writing", error)};
      host_.ShowNotice(status_.error);
    } else if (buffer_.truncated()) {
      // The buffer gave its own message when it stopped collecting.
      status_ = {false, kOutOfStringSpaceMessage};
    }
    current_ = nullptr;
    if (toEditor_) {
      if (!useWord_ || !SendToWord(reportPath_)) OpenInEditor(launcher_, host_, reportPath_);
      SetDestination(OutputDestination::Display);
    }
    toEditor_ = false;
  }
  if (busy_) busy_(false);
}

bool ReportOutput::IsRTFOutput() const {
  return (destination_ == OutputDestination::File || destination_ == OutputDestination::Editor) &&
         format_ == OutputFormat::Rtf;
}

std::string ReportOutput::FailureText(const char* doing, const std::string& error) const {
  const bool toStream = destination_ == OutputDestination::File && format_ == OutputFormat::Text &&
                        standardOutput_ != nullptr;
  return std::string("Error ") + doing +
         (toStream ? " standard output" : " output file " + reportPath_) + ": " + error;
}

// A word processor is reached through DDE where it exists; this platform has none, so the
// associated editor always takes over.
bool ReportOutput::SendToWord(const std::string& /*path*/) {
  return false;
}

}  // namespace vexilo::report
