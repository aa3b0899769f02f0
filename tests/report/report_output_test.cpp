// The output engine per destination: the display buffer's overflow, text and RTF files with
// reports appended, the redirect to the display, debug columns and the editor's round trip.
#include "report/report_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "report/rtf_file_destination.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::report {
namespace {

using vexilo::testing::ReadAll;

namespace fs = std::filesystem;

// One call to the display as FakeDisplay records it. Prepare has no text to give, so its entries
// keep an empty one.
struct Shown {
  int number;
  std::string caption;
  uint32_t colour;
  std::string text;
};

// Keeps the announcements of a window apart from the finished reports, so tests can compare the
// caption and colour of both calls and count the reports that were shown.
class FakeDisplay : public DisplaySink {
 public:
  void Prepare(int number, const std::string& caption, uint32_t colour) override {
    prepared.push_back({number, caption, colour, ""});
  }
  void Show(int number, const std::string& caption, uint32_t colour,
            const std::string& text) override {
    shown.push_back({number, caption, colour, text});
  }
  std::vector<Shown> prepared;
  std::vector<Shown> shown;
};

// Appends every call to one string, so a single comparison checks the order across lines, rules
// and bold switches as well as their arguments. Columns T and S at 45 come out as "cols T|S@45;".
class FakePrinter : public PrinterSink {
 public:
  void PrintLine(std::string_view text) override { calls += "line " + std::string(text) + ";"; }
  void PrintColumns(std::string_view left, std::string_view right, int column) override {
    calls +=
        "cols " + std::string(left) + "|" + std::string(right) + "@" + std::to_string(column) + ";";
  }
  void DrawRule() override { calls += "rule;"; }
  void SetBold(bool on) override { calls += on ? "bold;" : "/bold;"; }
  void SetItalic(bool on) override { calls += on ? "italic;" : "/italic;"; }
  void NewPage() override { calls += "page;"; }
  void EndJob() override { calls += "end;"; }
  std::string calls;
};

// The banner and a blank line, as they open a report on the display and in a text file. The debug
// and stream tests spell it out themselves because their lines end in a bare line feed.
const std::string kBannerText = std::string(kBanner) + "\r\n\r\n";

// What a new RTF file begins with: the lines of kRtfHeader, each ended by CRLF. An appended report
// does not repeat it.
std::string RtfHeaderText() {
  std::string header;
  for (const char* line : kRtfHeader) header += std::string(line) + "\r\n";
  return header;
}

class ReportOutputTest : public ::testing::Test {
 protected:
  ReportOutputTest()
      : searchPath_(SearchPath()),
        files_(platform::HostEnvironment{"", searchPath_}),
        launcher_(searchPath_),
        output_(host_, files_, display_, printer_, launcher_, debug_) {
    // Records the destinations the engine reports, so tests can see a switch to the display as an
    // event and not just as the state afterwards.
    output_.SetDestinationChangedHandler([this](OutputDestination d) { changes_.push_back(d); });
  }

  // Runs from the initializer list and uses temp_, so temp_ has to be constructed before it. The
  // directory bin/ comes first, which lets fake scripts hide installed programs.
  std::string SearchPath() {
    fs::create_directories(temp_.Path("bin"));
    const char* path = std::getenv("PATH");
    return temp_.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  }

  void WriteScript(const std::string& name, const std::string& body) {
    const std::string path = temp_.WriteBytes(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
  }

  // A redirect or an editor report leaves the destination at Display, so a test has to call this
  // again before its next report to a file.
  void ToFile(OutputDestination destination, OutputFormat format, const std::string& name) {
    output_.SetDestination(destination);
    output_.SetFormat(format);
    output_.SetOutFileName(temp_.Path(name));
  }

  // A report with a line, two columns, a heading and a bold line.
  void SampleReport(const std::string& tag) {
    // The two blanks after the tag are deliberate: display and text output keep them in front of
    // the tab.
    output_.BeginReport();
    output_.OutHeading("Report " + tag + "  ", "sub");
    output_.OutLine2("left", "right");
    output_.OutBoldLine("bold " + tag);
    output_.EndReport();
  }

  // Members are constructed in this order, whatever the initializer list says. temp_ must precede
  // searchPath_, which is made from it; files_ and launcher_ need searchPath_; and output_ comes
  // after everything passed to its constructor.
  testing::TempProject temp_;
  std::string searchPath_;
  testing::RecordingHost host_;
  platform::HostFiles files_;
  FakeDisplay display_;
  FakePrinter printer_;
  std::ostringstream debug_;
  platform::ProgramLauncher launcher_;
  ReportOutput output_;
  std::vector<OutputDestination> changes_;
};

// Each line takes 102 characters with its CRLF, so 400 of them come to 40,800, enough to pass the
// limit. What follows the overflow, columns and heading included, must leave no trace and raise no
// second message.
TEST_F(ReportOutputTest, DisplayReportOverflowsOnceAndDropsTheRest) {
  const std::string line(100, 'x');
  output_.BeginReport();
  for (int i = 0; i < 400; ++i) output_.OutLine(line);
  output_.OutLine2("after", "mark");
  output_.OutHeading("after", "mark");
  output_.EndReport();

  // The limit is tested before a line is added, so the line that crosses it is kept whole and the
  // mark comes after it. The expected text can therefore be longer than kReportBufferLimit.
  std::string expected = kBannerText;
  while (expected.size() <= kReportBufferLimit) expected += line + "\r\n";
  expected += "<truncated>\r\n";
  ASSERT_EQ(display_.shown.size(), 1u);
  EXPECT_EQ(display_.shown[0].text, expected);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text,
            "Sorry, out of string space! Output truncated. Use the 'File...' option with a text "
            "file for large reports!");
  EXPECT_EQ(host_.messages[0].icon, MessageIcon::Stop);

  // The next report starts untruncated.
  output_.BeginReport();
  output_.OutLine("short");
  output_.EndReport();
  EXPECT_EQ(display_.shown.back().text, kBannerText + "short\r\n");
  // Still the one message from the first report: the short one neither overflowed nor repeated it.
  EXPECT_EQ(host_.messages.size(), 1u);
}

TEST_F(ReportOutputTest, DisplayWindowCaptionAndColour) {
  struct Case {
    int number;
    bool gray;
    std::string caption;
    uint32_t colour;
  };
  // Gray replaces the colour but leaves the caption alone, and number 9, which has no window,
  // falls back to the first one with its caption and colour.
  const Case cases[] = {
      {1, false, "Display #1", 0x0063B643}, {2, false, "Display #2", 0x00FF80FF},
      {3, false, "Display #3", 0x00FF8080}, {2, true, "Display #2", 0x00C0C0C0},
      {9, false, "Display #1", 0x0063B643},
  };
  for (const Case& c : cases) {
    output_.SetDisplayNumber(c.number);
    output_.SetDullGray(c.gray);
    SampleReport("d");
    ASSERT_FALSE(display_.shown.empty());
    // The window is prepared and later shown with the same caption and colour, so both records are
    // compared.
    EXPECT_EQ(display_.prepared.back().caption, c.caption);
    EXPECT_EQ(display_.prepared.back().colour, c.colour);
    EXPECT_EQ(display_.shown.back().caption, c.caption);
    EXPECT_EQ(display_.shown.back().colour, c.colour);
  }
  EXPECT_EQ(display_.shown.back().text, kBannerText + std::string(60, '-') +
                                            "\r\nReport d  \tsub\r\n\r\nleft\tright\r\nbold d\r\n");
}

// The second report follows the first directly, with its own banner and no separator or page
// break, unlike RTF output.
TEST_F(ReportOutputTest, TextReportsAreAppended) {
  ToFile(OutputDestination::File, OutputFormat::Text, "out.txt");
  SampleReport("1");
  SampleReport("2");
  const auto report = [](const std::string& tag) {
    return kBannerText + std::string(60, '-') + "\r\nReport " + tag +
           "  \tsub\r\n\r\nleft\tright\r\nbold " + tag + "\r\n";
  };
  EXPECT_EQ(ReadAll(temp_.Path("out.txt")), report("1") + report("2"));
  EXPECT_TRUE(display_.shown.empty());
  EXPECT_FALSE(output_.IsRTFOutput());
}

TEST_F(ReportOutputTest, RtfEscapesAndFormats) {
  ToFile(OutputDestination::File, OutputFormat::Rtf, "out.rtf");
  EXPECT_TRUE(output_.IsRTFOutput());
  output_.BeginReport();
  // Backslashes and braces are RTF syntax and must be escaped: C:\VB\{x} is written as
  // C:\\VB\\\{x\}.
  output_.OutLine("C:\\VB\\{x}");
  output_.OutLine2("a{", "}b");
  // Trailing blanks of a title are dropped here, and a second part of nothing but blanks leaves
  // out the tab. Text output keeps such blanks.
  output_.OutHeading("Title\\  ", "  ");
  // Font, bold and italic each open a group, and switching one off closes a group with a plain
  // brace. They have to be switched off in reverse order, as below, for each brace to match its
  // own group.
  output_.SetFont(2);
  output_.SetBold(true);
  output_.SetItalic(true);
  output_.OutLine("f");
  output_.SetItalic(false);
  output_.SetBold(false);
  output_.SetFont(-1);
  output_.OutBoldLine("b");
  output_.OutPageBreak();
  output_.EndReport();
  EXPECT_EQ(ReadAll(temp_.Path("out.rtf")),
            RtfHeaderText() +
                "Vexilo 2.1.05\\par\r\n\\par\r\n"
                "C:\\\\VB\\\\\\{x\\}\\par\r\n"
                "a\\{\\tab \\}b\\par\r\n"
                "{\\par \\b \r\n{\\fs48 \r\n{\\qc \r\nTitle\\\\\r\n}\r\n\\par}\r\n}\r\n"
                "{\\f2 \r\n{\\b \r\n{\\i \r\nf\\par\r\n}\r\n}\r\n}\r\n"
                "{\\b \r\nb\\par\r\n}\r\n"
                "\\page \r\n"
                "\\par\r\n}\r\n");
}

TEST_F(ReportOutputTest, SecondRtfReportIsANewPage) {
  ToFile(OutputDestination::File, OutputFormat::Rtf, "two.rtf");
  output_.BeginReport();
  output_.OutLine("first");
  output_.EndReport();
  // EndReport leaves a complete document, closed by its brace, so the file can be read between two
  // reports.
  const std::string first = ReadAll(temp_.Path("two.rtf"));
  EXPECT_EQ(first, RtfHeaderText() + "Vexilo 2.1.05\\par\r\n\\par\r\nfirst\\par\r\n\\par\r\n}\r\n");
  output_.BeginReport();
  output_.OutHeading("Second", "report");
  output_.EndReport();
  // The last four characters, a line feed, the closing brace and CRLF, give way to the page break.
  // The second report thus lands inside the same document group, and one closing brace ends the
  // file again.
  EXPECT_EQ(
      ReadAll(temp_.Path("two.rtf")),
      first.substr(0, first.size() - 4) + "\\page \r\nVexilo 2.1.05\\par\r\n\\par\r\n" +
          "{\\par \\b \r\n{\\fs48 \r\n{\\qc \r\nSecond\r\n\\tab report\r\n}\r\n\\par}\r\n}\r\n" +
          "\\par\r\n}\r\n");
}

// With two bytes there is no four-character ending to take off, so the report goes after the
// existing text. The file is not new, so no RTF header is written either.
TEST_F(ReportOutputTest, ShortExistingRtfFileIsAppendedTo) {
  temp_.WriteBytes("short.rtf", "{}");
  ToFile(OutputDestination::File, OutputFormat::Rtf, "short.rtf");
  output_.BeginReport();
  output_.EndReport();
  EXPECT_EQ(ReadAll(temp_.Path("short.rtf")),
            "{}\\page \r\nVexilo 2.1.05\\par\r\n\\par\r\n\\par\r\n}\r\n");
}

TEST_F(ReportOutputTest, UnopenableFileRedirectsToTheDisplay) {
  for (OutputFormat format : {OutputFormat::Text, OutputFormat::Rtf}) {
    SCOPED_TRACE(static_cast<int>(format));
    host_.messages.clear();
    changes_.clear();
    for (OutputDestination destination : {OutputDestination::File, OutputDestination::Editor}) {
      ToFile(destination, format, "missing/dir/out.txt");
      // ToFile sets the destination and may itself be recorded as a change. Clearing here leaves
      // just the switch made by the failed open.
      changes_.clear();
      output_.BeginReport();
      output_.OutLine("line");
      output_.EndReport();
      ASSERT_FALSE(host_.messages.empty());
      EXPECT_EQ(host_.messages.back().text, "Error opening output file. Redirecting to display.");
      EXPECT_EQ(host_.messages.back().icon, MessageIcon::Exclamation);
      // The system's reason goes into the title, while the text of the message stays fixed.
      EXPECT_EQ(host_.messages.back().title, "No such file or directory");
      EXPECT_EQ(output_.destination(), OutputDestination::Display);
      EXPECT_EQ(changes_, std::vector<OutputDestination>{OutputDestination::Display});
      ASSERT_FALSE(display_.shown.empty());
      // The complete report, banner included, arrives on the display, so nothing written before or
      // after the failed open is lost.
      EXPECT_EQ(display_.shown.back().text, kBannerText + "line\r\n");
      EXPECT_EQ(display_.shown.back().caption, "Display #1");
      // The window keeps its fallback, but the report asked for was not written.
      EXPECT_FALSE(output_.writeStatus().whole);
      EXPECT_EQ(output_.writeStatus().error, "Error opening output file " +
                                                 temp_.Path("missing/dir/out.txt") +
                                                 ": No such file or directory");
    }
    // The editor's failure messages do not follow a redirected report.
    EXPECT_EQ(host_.messages.size(), 2u);
  }
  // Opening a report file must not create the directories missing from its path.
  EXPECT_FALSE(fs::exists(temp_.Path("missing")));
}

TEST_F(ReportOutputTest, WithoutTheRedirectAFailedOpenDropsTheReport) {
  // Without the redirect the failure raises no message box and the destination stays File. The
  // error is left in writeStatus and goes to the host as a notice.
  output_.SetRedirectToDisplay(false);
  ToFile(OutputDestination::File, OutputFormat::Text, "missing/out.txt");
  output_.BeginReport();
  output_.OutLine("line");
  output_.EndReport();
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(display_.shown.empty());
  EXPECT_EQ(output_.destination(), OutputDestination::File);
  const std::string error =
      "Error opening output file " + temp_.Path("missing/out.txt") + ": No such file or directory";
  EXPECT_EQ(output_.writeStatus().error, error);
  ASSERT_FALSE(host_.notices.empty());
  EXPECT_EQ(host_.notices.back(), error);
  // The next report starts with a clean status.
  ToFile(OutputDestination::File, OutputFormat::Text, "out.txt");
  // This report can be written, and starting it must clear the error kept from the failed one.
  SampleReport("1");
  EXPECT_TRUE(output_.writeStatus().whole);
  EXPECT_EQ(output_.writeStatus().error, "");
}

TEST_F(ReportOutputTest, WhatIsNotARegularFileIsRefusedInEveryFormat) {
  fs::create_directory(temp_.Path("dir.out"));
  ASSERT_EQ(::mkfifo(temp_.Path("fifo.out").c_str(), 0644), 0);
  // A reader keeps the FIFO open, so that a report written into it would show, not block.
  const int reader = ::open(temp_.Path("fifo.out").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_symlink("/dev/null", temp_.Path("null.out"));
  for (OutputFormat format : {OutputFormat::Text, OutputFormat::Rtf, OutputFormat::Write}) {
    // A FIFO, a link to a device and a directory are tried in all three formats, since Text and
    // Rtf append to a file while Write replaces it.
    for (const std::string name : {"fifo.out", "null.out", "dir.out"}) {
      SCOPED_TRACE(name + " " + std::to_string(static_cast<int>(format)));
      host_.messages.clear();
      ToFile(OutputDestination::File, format, name);
      SampleReport("x");
      EXPECT_TRUE(output_.outputRefused());
      ASSERT_EQ(host_.messages.size(), 1u);
      // The title starts with the quoted path; what follows depends on the kind of file, so it is
      // left unchecked.
      EXPECT_TRUE(host_.messages[0].title.starts_with("'" + temp_.Path(name) + "' is "))
          << host_.messages[0].title;
      EXPECT_EQ(output_.destination(), OutputDestination::Display);
    }
  }
  char byte = 0;
  // With no writer the read gives 0 at end of file, or -1 when nothing is waiting. A report
  // written into the FIFO would give 1.
  EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing was written into the FIFO
  ::close(reader);
  // The refusal must leave all three in place, neither replaced by a regular file nor filled.
  EXPECT_TRUE(fs::is_fifo(temp_.Path("fifo.out")));
  EXPECT_EQ(fs::read_symlink(temp_.Path("null.out")), "/dev/null");
  EXPECT_TRUE(fs::is_empty(temp_.Path("dir.out")));
  ToFile(OutputDestination::File, OutputFormat::Text, "plain.txt");
  SampleReport("y");
  // The refusal belongs to the last report, so an ordinary file clears it.
  EXPECT_FALSE(output_.outputRefused());
  EXPECT_NE(ReadAll(temp_.Path("plain.txt")).find("bold y"), std::string::npos);
}

TEST_F(ReportOutputTest, WriteReportReplacesTheFile) {
  ToFile(OutputDestination::File, OutputFormat::Write, "out.wri");
  SampleReport("1");
  const std::string once = ReadAll(temp_.Path("out.wri"));
  ASSERT_GE(once.size(), 128u);
  EXPECT_EQ(once.substr(0, 2), "\x31\xBE");
  EXPECT_NE(once.find("bold 1\r\n"), std::string::npos);
  SampleReport("2");
  const std::string twice = ReadAll(temp_.Path("out.wri"));
  // The tags 1 and 2 are equally long, so an equal size means the file was replaced; an appended
  // report would have made it grow.
  EXPECT_EQ(twice.size(), once.size());
  EXPECT_EQ(twice.find("bold 1"), std::string::npos);
  EXPECT_NE(twice.find("bold 2\r\n"), std::string::npos);
  EXPECT_TRUE(display_.shown.empty());
}

TEST_F(ReportOutputTest, DebugSecondColumnAtPrintColumn40) {
  output_.SetDestination(OutputDestination::Debug);
  const std::string longLeft(40, 'L');
  output_.BeginReport();
  // Column 40 counts from one, so 39 characters come before it. "abc" gets 36 blanks, 39 k's touch
  // the second text without a gap, and 40 L's are already past the column, so the second text goes
  // to the next line after 39 blanks.
  output_.OutLine2("abc", "def");
  output_.OutLine2(std::string(39, 'k'), "next");
  output_.OutLine2(longLeft, "below");
  output_.OutHeading("T", "S");
  output_.EndReport();
  EXPECT_EQ(debug_.str(), std::string(kBanner) + "\n\n" + "abc" + std::string(36, ' ') + "def\n" +
                              std::string(39, 'k') + "next\n" + longLeft + "\n" +
                              std::string(39, ' ') + "below\n" + std::string(60, '-') + "\nT" +
                              std::string(38, ' ') + "S\n\n");
}

// A heading is bold from its leading blank line to its trailing one, with the rule and the columns
// in between. EndReport has to finish the job as the last call.
TEST_F(ReportOutputTest, PrinterGetsColumnsAtPrintColumn45AndBoldHeadings) {
  output_.SetDestination(OutputDestination::Printer);
  output_.BeginReport();
  output_.OutHeading("T", "S");
  output_.OutBoldLine("b");
  output_.OutPageBreak();
  output_.EndReport();
  EXPECT_EQ(printer_.calls,
            "line Vexilo 2.1.05;line ;bold;line ;rule;cols T|S@45;line ;/bold;bold;line b;"
            "/bold;page;end;");
}

TEST_F(ReportOutputTest, TextReportToAStream) {
  std::ostringstream out;
  // With a stream set, the File destination needs no file name, and the given line end replaces
  // CRLF. Columns are still separated by a tab.
  output_.SetStandardOutput(&out, "\n");
  output_.SetDestination(OutputDestination::File);
  output_.SetFormat(OutputFormat::Text);
  output_.BeginReport();
  output_.OutLine2("a", "b");
  output_.EndReport();
  EXPECT_EQ(out.str(), std::string(kBanner) + "\n\na\tb\n");
}

TEST_F(ReportOutputTest, EditorWithoutAssociatedProgram) {
  // The type is known but the default query prints nothing, which is how a missing association
  // looks.
  WriteScript("bin/xdg-mime", "if [ \"$2\" = filetype ]; then echo text/plain; fi\nexit 0\n");
  WriteScript("bin/xdg-open", "exit 0\n");
  ToFile(OutputDestination::Editor, OutputFormat::Text, "edit.txt");
  output_.SetUseWord(true);
  output_.BeginReport();
  output_.OutLine("for the editor");
  output_.EndReport();
  // The report is written before the editor is looked for, so the file is complete even though
  // nothing can open it.
  EXPECT_EQ(ReadAll(temp_.Path("edit.txt")), kBannerText + "for the editor\r\n");
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text,
            "No editor specified for file type .txt. Please assign an editor to this file type "
            "in the desktop's \"Open With\" settings or with \"xdg-mime default\".");
  EXPECT_EQ(output_.destination(), OutputDestination::Display);
}

TEST_F(ReportOutputTest, AfterAnEditorReportTheDisplayTakesOver) {
  WriteScript("bin/xdg-mime",
              "if [ \"$2\" = filetype ]; then echo text/rtf; else echo editor.desktop; fi\n");
  WriteScript("bin/xdg-open", "printf '%s\\n' \"$@\" > \"" + temp_.Path("opened.tmp") +
                                  "\" && mv \"" + temp_.Path("opened.tmp") + "\" \"" +
                                  temp_.Path("opened.log") + "\"\n");
  ToFile(OutputDestination::Editor, OutputFormat::Rtf, "edit.rtf");
  // Drops what ToFile recorded, so that the check below sees just the switch made when the report
  // ended.
  changes_.clear();
  SampleReport("e");
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(output_.destination(), OutputDestination::Display);
  EXPECT_EQ(changes_, std::vector<OutputDestination>{OutputDestination::Display});
  // The test sets no other format, yet IsRTFOutput turns false once the display has taken over.
  EXPECT_FALSE(output_.IsRTFOutput());
  // The opener runs on its own, so its log may come after EndReport. It is renamed into place,
  // hence complete once it exists.
  for (int i = 0; i < 500 && !fs::exists(temp_.Path("opened.log")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadAll(temp_.Path("opened.log")), temp_.Path("edit.rtf") + "\n");

  output_.BeginReport();
  output_.OutLine("next");
  output_.EndReport();
  // One entry means that the editor's report was not shown on the display as well, and the check
  // on edit.rtf shows that the later report did not reach the file.
  ASSERT_EQ(display_.shown.size(), 1u);
  EXPECT_EQ(display_.shown[0].text, kBannerText + "next\r\n");
  EXPECT_EQ(ReadAll(temp_.Path("edit.rtf")).find("next"), std::string::npos);
}

// A word processor reads both reports of an appended RTF file.
TEST_F(ReportOutputTest, TwoReportRtfConvertsToText) {
  const char* path = std::getenv("PATH");
  const std::string soffice = platform::FindProgramOnPath("soffice", path != nullptr ? path : "");
  if (soffice.empty()) GTEST_SKIP() << "soffice is not on PATH";
  ToFile(OutputDestination::File, OutputFormat::Rtf, "both.rtf");
  output_.BeginReport();
  output_.OutLine("First report {one} C:\\VB");
  output_.EndReport();
  output_.BeginReport();
  output_.OutHeading("Second report", "two");
  output_.OutLine2("left", "right");
  output_.EndReport();

  platform::ProcessOptions options;
  options.wait = true;
  // Three minutes, because a first start with an empty profile can be slow; a hanging conversion
  // is killed instead of blocking the test run.
  options.timeoutMs = 180000;
  std::string ignored;
  options.output = &ignored;
  platform::ProcessResult result;
  const std::string outDir = temp_.Path("converted");
  // The profile inside the temporary directory keeps the conversion apart from the user's settings
  // and from an instance that is already running.
  ASSERT_TRUE(platform::StartProgram(
      {soffice, "--headless", "-env:UserInstallation=file://" + temp_.Path("profile"),
       "--convert-to", "txt:Text", "--outdir", outDir, temp_.Path("both.rtf")},
      options, &result))
      << result.error;
  ASSERT_FALSE(result.timedOut);
  const std::string text = ReadAll(outDir + "/both.txt");
  // The escaped braces and backslash must come back as plain characters. Finding the second report
  // shows that the reader did not stop at a brace left over from the first, and the RTF tab must
  // turn into a real one.
  EXPECT_NE(text.find("First report {one} C:\\VB"), std::string::npos) << text;
  EXPECT_NE(text.find("Second report"), std::string::npos) << text;
  EXPECT_NE(text.find("left\tright"), std::string::npos) << text;
}

}  // namespace
}  // namespace vexilo::report
