// The Write document writer: the page layout byte for byte for texts around the page size,
// the tab stops of two-column lines, Windows-1252 bytes, replacing a file, and a read-back
// through LibreOffice when it is installed.
#include "report/write_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host_files.h"
#include "support/temp_project.h"

namespace vexilo::report {
namespace {

using testing::ReadAll;

namespace fs = std::filesystem;

constexpr std::size_t kPage = 128;

uint32_t U16(const std::string& doc, std::size_t at) {
  return static_cast<uint8_t>(doc[at]) | static_cast<uint8_t>(doc[at + 1]) << 8;
}

uint32_t U32(const std::string& doc, std::size_t at) {
  return U16(doc, at) | U16(doc, at + 2) << 16;
}

bool AllBytes(const std::string& doc, std::size_t from, std::size_t to, char value) {
  for (std::size_t i = from; i < to; ++i) {
    if (doc[i] != value) return false;
  }
  return true;
}

std::string Build(std::string_view text) {
  std::string doc, error;
  EXPECT_TRUE(BuildWriteDocument(text, &doc, &error)) << error;
  return doc;
}

// Report-like text of exactly `size` bytes: CR LF lines, two-column lines, Windows-1252
// letters.
std::string ReportText(std::size_t size) {
  static const std::string kLines =
      "Vexilo 2.1.05\r\n\r\nMAIN.FRM\tForm_Load\r\nGr\xF6\xDF"
      "e \x80 12\r\n";
  std::string text;
  while (text.size() < size) text += kLines;
  text.resize(size);
  return text;
}

struct LayoutCase {
  std::size_t textSize;
  uint32_t textPages;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.textSize << " bytes, " << c.textPages << " text pages";
}

class WriteLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WriteLayoutTest, PagesHeaderAndProperties) {
  const LayoutCase c = GetParam();
  const std::string text = ReportText(c.textSize);
  const std::string doc = Build(text);
  const uint32_t t = c.textPages;
  const uint32_t fcMac = static_cast<uint32_t>(kPage + c.textSize);
  ASSERT_EQ(doc.size(), (t + 4) * kPage);

  // Header.
  EXPECT_EQ(U16(doc, 0), 0xBE31u);
  EXPECT_EQ(U16(doc, 2), 0u);
  EXPECT_EQ(U16(doc, 4), 0xAB00u);
  EXPECT_TRUE(AllBytes(doc, 6, 14, '\0'));
  EXPECT_EQ(U32(doc, 14), fcMac);
  EXPECT_EQ(U16(doc, 18), t + 2);  // pnPara
  for (std::size_t at : {20u, 22u, 24u, 26u, 28u}) EXPECT_EQ(U16(doc, at), t + 3) << at;
  EXPECT_TRUE(AllBytes(doc, 30, 96, '\0'));
  EXPECT_EQ(U16(doc, 96), t + 4);  // pnMac
  EXPECT_TRUE(AllBytes(doc, 98, 128, '\0'));

  // Text, then blanks to the end of the last text page.
  EXPECT_EQ(doc.substr(kPage, c.textSize), text);
  EXPECT_TRUE(AllBytes(doc, kPage + c.textSize, (t + 1) * kPage, ' '));

  // Character page: one FOD over the whole text with an empty FPROP ending at byte 126.
  const std::string chr = doc.substr((t + 1) * kPage, kPage);
  EXPECT_EQ(U32(chr, 0), 128u);
  EXPECT_EQ(U32(chr, 4), fcMac);
  EXPECT_EQ(U16(chr, 8), 122u);
  EXPECT_TRUE(AllBytes(chr, 10, 127, '\0'));  // cch 0 at byte 126 included
  EXPECT_EQ(chr[127], 1);

  // Paragraph page: cch 79 at byte 47, single spacing, tab stops at 80 and 170 mm.
  const std::string para = doc.substr((t + 2) * kPage, kPage);
  EXPECT_EQ(U32(para, 0), 128u);
  EXPECT_EQ(U32(para, 4), fcMac);
  EXPECT_EQ(U16(para, 8), 43u);
  EXPECT_TRUE(AllBytes(para, 10, 47, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(para[47]), 79u);
  std::string pap(79, '\0');
  pap[10] = static_cast<char>(240);
  pap[22] = static_cast<char>(4535 & 0xFF);
  pap[23] = static_cast<char>(4535 >> 8);
  pap[26] = static_cast<char>(9638 & 0xFF);
  pap[27] = static_cast<char>(9638 >> 8);
  EXPECT_EQ(para.substr(48, 79), pap);
  EXPECT_EQ(para[127], 1);

  // Font table.
  std::string fonts(
      "\x02\x00\x07\x00\x20"
      "Arial\0\x09\x00\x00"
      "Bahamas\0\x00\x00",
      25);
  fonts.resize(kPage, '\0');
  EXPECT_EQ(doc.substr((t + 3) * kPage), fonts);
}

// An empty text has no text page: the character page follows the header, where a reader
// looks for it after fcMac 128.
INSTANTIATE_TEST_SUITE_P(TextSizes, WriteLayoutTest,
                         ::testing::Values(LayoutCase{0, 0}, LayoutCase{127, 1}, LayoutCase{128, 1},
                                           LayoutCase{129, 2}, LayoutCase{5000, 40}),
                         [](const auto& info) { return std::to_string(info.param.textSize); });

TEST(WriteDocumentTest, TwoColumnLineMeetsFirstTabStopAt80mm) {
  const std::string doc = Build("MAIN.FRM\tForm_Load\r\n");
  EXPECT_EQ(doc.substr(kPage, 20), "MAIN.FRM\tForm_Load\r\n");
  const std::size_t pap = 3 * kPage + 48;  // one text page
  const auto twips = [](double mm) { return static_cast<uint32_t>(std::lround(mm / 25.4 * 1440)); };
  EXPECT_EQ(U16(doc, pap + 22), twips(80));
  EXPECT_EQ(doc[pap + 24], 0);  // left-aligned
  EXPECT_EQ(U16(doc, pap + 26), twips(170));
}

TEST(WriteDocumentTest, KeepsWindows1252Bytes) {
  std::string text;
  for (int b = 0x80; b <= 0xFF; ++b) text += static_cast<char>(b);
  text += "\t\r\n";
  const std::string doc = Build(text);
  EXPECT_EQ(doc.substr(kPage, text.size()), text);
}

TEST(WriteDocumentTest, TextBeyondTheLastPageNumberIsRefused) {
  std::string doc = "unchanged", error;
  EXPECT_TRUE(BuildWriteDocument(std::string(kMaxWriteDocumentText, 'x'), &doc, &error));
  EXPECT_EQ(U16(doc, 96), 0xFFFFu);
  doc = "unchanged";
  EXPECT_FALSE(BuildWriteDocument(std::string(kMaxWriteDocumentText + 1, 'x'), &doc, &error));
  EXPECT_EQ(doc, "unchanged");
  EXPECT_EQ(error, "The report of 8387969 bytes is too long for a Write document.");
}

TEST(WriteDocumentTest, ReplacesALongerFileWhole) {
  testing::TempProject dir;
  const std::string path = dir.Path("REPORT.WRI");
  std::ofstream(path, std::ios::binary) << std::string(20000, 'x');
  const platform::HostFiles files{platform::HostEnvironment{}};
  std::string error;
  ASSERT_TRUE(WriteDocument(files, path, "Vexilo 2.1.05\r\n", &error)) << error;
  EXPECT_EQ(ReadAll(path), Build("Vexilo 2.1.05\r\n"));
}

TEST(WriteDocumentTest, ReportsTheSystemErrorWhenTheFolderIsMissing) {
  testing::TempProject dir;
  const platform::HostFiles files{platform::HostEnvironment{}};
  std::string error;
  EXPECT_FALSE(WriteDocument(files, dir.Path("missing/REPORT.WRI"), "x\r\n", &error));
  EXPECT_EQ(error, "No such file or directory");
}

// LibreOffice as a real reader of the document.

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Runs the program with the arguments, its output to `log`, in a process group of its own
// so a hung converter can be stopped whole. The exit status, or -1 on failure or timeout.
int RunWithTimeout(const std::vector<std::string>& args, const std::string& log,
                   std::chrono::seconds timeout) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WriteDocumentReadBackTest, LibreOfficeReadsTheReportText) {
  const std::string soffice = FindOnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "soffice is not on PATH";
  testing::TempProject dir;

  // Longer than a page so the reader must stop at fcMac, not at the blanks after it; the
  // expected text is the same report in UTF-8 with LF line ends, as the text export writes.
  std::string text = "Vexilo 2.1.05\r\n\r\n" + std::string(60, '-') + "\r\nFile list\tMAKE.MAK\r\n";
  std::string expected = "Vexilo 2.1.05\n\n" + std::string(60, '-') + "\nFile list\tMAKE.MAK\n";
  for (int i = 1; i <= 40; ++i) {
    text += "FORM" + std::to_string(i) +
            ".FRM\tGr\xF6\xDF"
            "e \x80 " +
            std::to_string(i) + "\r\n";
    expected += "FORM" + std::to_string(i) +
                ".FRM\tGr\xC3\xB6\xC3\x9F"
                "e \xE2\x82\xAC " +
                std::to_string(i) + "\n";
  }
  ASSERT_GT(text.size(), 2 * kPage);

  const std::string wri = dir.Path("report.wri");
  const platform::HostFiles files{platform::HostEnvironment{}};
  std::string error;
  ASSERT_TRUE(WriteDocument(files, wri, text, &error)) << error;

  const std::string log = dir.Path("soffice.log");
  const int status =
      RunWithTimeout({soffice, "-env:UserInstallation=file://" + dir.Path("profile"), "--headless",
                      "--convert-to", "txt:Text", "--outdir", dir.Path("out"), wri},
                     log, std::chrono::seconds(120));
  ASSERT_EQ(status, 0) << ReadAll(log);
  std::string got = ReadAll(dir.Path("out/report.txt"));
  ASSERT_FALSE(got.empty()) << ReadAll(log);
  if (got.rfind("\xEF\xBB\xBF", 0) == 0) got.erase(0, 3);  // the export's byte order mark
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace vexilo::report
