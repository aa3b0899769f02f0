// The output engine: routes every report to the destination chosen in the main window (a
// display window, the printer, a text, Write or RTF file, the editor, the debug channel).
// One report is open at a time, from BeginReport to EndReport.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "engine/host.h"
#include "platform/host_files.h"
#include "platform/program_launcher.h"
#include "report/display_sink.h"
#include "report/printer_sink.h"
#include "report/report_buffer.h"
#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo::report {

// The numbers index the main window's OutputType option buttons and its output menu items.
enum class OutputDestination : int16_t {
  Display = 0,
  Printer = 1,
  File = 2,
  Editor = 3,
  Debug = 4,
};

// Used when the destination is File or Editor; the numbers are the file-type dialog's.
enum class OutputFormat : int16_t {
  Text = 0,
  Write = 1,
  Rtf = 2,
};

// What the save-as dialog shows for each output format.
struct OutputFileType {
  const char* label;   // the file-type dialog's option
  const char* filter;  // "description|pattern"
  const char* defaultExt;
  bool overwritePrompt;  // text and RTF reports are appended, so no prompt
};
const OutputFileType& FileTypeOf(OutputFormat format);

inline constexpr const char* kRedirectToDisplayMessage =
    "Error opening output file. Redirecting to display.";

class DisplayDestination;
class TextFileDestination;
class RtfFileDestination;
class WriteFileDestination;
class DebugDestination;
class PrinterDestination;
class Destination;

class ReportOutput : public ReportWriter {
 public:
  // debugOut is the debug destination's channel.
  ReportOutput(EngineHost& host, const platform::HostFiles& files, DisplaySink& display,
               PrinterSink& printer, platform::ProgramLauncher& launcher,
               std::ostream& debugOut = std::cerr);
  ~ReportOutput() override;
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  void BeginReport() override;
  void OutLine(std::string_view text) override;
  void OutLine2(std::string_view left, std::string_view right) override;
  void OutHeading(std::string_view title, std::string_view subtitle) override;
  void OutBoldLine(std::string_view text) override;
  void SetBold(bool on) override;
  void SetItalic(bool on) override;
  void SetFont(int n) override;
  void OutPageBreak() override;
  void EndReport() override;
  bool IsRTFOutput() const override;

  // The destination; Display at start-up. The engine itself switches back to Display after
  // an editor report and when the output file cannot be opened, and then tells the handler.
  void SetDestination(OutputDestination destination);
  OutputDestination destination() const { return destination_; }
  void SetDestinationChangedHandler(std::function<void(OutputDestination)> handler) {
    destinationChanged_ = std::move(handler);
  }

  void SetFormat(OutputFormat format) { format_ = format; }
  OutputFormat format() const { return format_; }
  // The file of File and Editor reports; kept until another is chosen.
  void SetOutFileName(std::string path) { outFileName_ = std::move(path); }
  const std::string& OutFileName() const { return outFileName_; }

  // The selected display window, 1 to 3 (another number counts as 1).
  void SetDisplayNumber(int displayNumber);
  int displayNumber() const { return displayNumber_; }
  // "Dull gray Display forms": every display window grey.
  void SetDullGray(bool on) { dullGray_ = on; }
  // "Use MS Word as RTF editor": there is no DDE here, so the editor opens the file anyway.
  void SetUseWord(bool on) { useWord_ = on; }

  // When set, text-format File reports go to this stream instead of OutFileName (the console
  // program's standard output), each line ended by lineEnd.
  void SetStandardOutput(std::ostream* out, std::string lineEnd = "\r\n");

  // On (the window): an output file that cannot be opened gets the redirect message and the
  // report goes to the display. Off (the console): the failure is noticed and the report is
  // dropped, so no output stands in for the one asked for.
  void SetRedirectToDisplay(bool on) { redirectToDisplay_ = on; }
  // After EndReport: whether the report was written whole, and if not, why.
  const WriteStatus& writeStatus() const { return status_; }

  // Called with true when a report begins and false when it has ended: the busy cursor.
  void SetBusyHandler(std::function<void(bool)> handler) { busy_ = std::move(handler); }

  // The last report's output file was refused unopened: something other than a regular file
  // (a device, a FIFO, a socket, a directory) stands at its path.
  bool outputRefused() const { return outputRefused_; }

  // The text collected for the display window or the Write document.
  const std::string& ReportBufferText() const { return buffer_.text(); }
  bool Truncated() const { return buffer_.truncated(); }

 private:
  void BeginDisplay();
  // Opens the text or RTF output file; on failure the message, and Display instead (or no
  // destination, without the redirect).
  void BeginFile();
  // The message that the output file failed (error as its title), and the display instead.
  void RedirectToDisplay(const std::string& error);
  bool SendToWord(const std::string& path);
  // "Error opening output file PATH: error", or writing, or "standard output" for the stream.
  std::string FailureText(const char* doing, const std::string& error) const;

  EngineHost& host_;
  const platform::HostFiles& files_;
  platform::ProgramLauncher& launcher_;
  ReportBuffer buffer_;
  std::unique_ptr<DisplayDestination> display_;
  std::unique_ptr<TextFileDestination> text_;
  std::unique_ptr<RtfFileDestination> rtf_;
  std::unique_ptr<WriteFileDestination> write_;
  std::unique_ptr<DebugDestination> debug_;
  std::unique_ptr<PrinterDestination> printer_;

  OutputDestination destination_ = OutputDestination::Display;
  OutputFormat format_ = OutputFormat::Text;
  std::string outFileName_;
  int displayNumber_ = 1;
  bool dullGray_ = false;
  bool useWord_ = false;
  std::ostream* standardOutput_ = nullptr;
  std::string standardOutputLineEnd_ = "\r\n";
  bool redirectToDisplay_ = true;
  WriteStatus status_;
  std::function<void(OutputDestination)> destinationChanged_;
  std::function<void(bool)> busy_;

  // The open report: where its lines go, whether it is an editor report, and its file.
  Destination* current_ = nullptr;
  bool toEditor_ = false;
  bool outputRefused_ = false;
  std::string reportPath_;
};

}  // namespace vexilo::report
