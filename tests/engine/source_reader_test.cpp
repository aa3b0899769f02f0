#include "engine/phase1/source_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_project.h"

namespace vexilo {
namespace {

using namespace std::string_literals;

struct Line {
  std::string text;
  int64_t position;  // where it starts
};

std::vector<Line> ReadAll(SourceReader& reader) {
  std::vector<Line> lines;
  while (!reader.AtEnd()) {
    const int64_t at = reader.Position();
    lines.push_back({std::string(reader.ReadLine()), at});
  }
  return lines;
}

// Lines of every length and every line end, so that lines and CR LF pairs fall across the
// blocks the file is read in.
std::string MixedText(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  const char* ends[] = {"\r\n", "\n", "\r"};
  std::string text;
  while (text.size() < size) {
    text.append(random() % 3 == 0 ? random() % 5000 : random() % 90, 'a' + random() % 26);
    text += ends[random() % 3];
  }
  return text;
}

class SourceReaderTest : public ::testing::Test {
 protected:
  SourceReader& OpenFile(const std::string& bytes) {
    std::string error;
    EXPECT_TRUE(file_.Open(files_, project_.WriteBytes("SRC.BAS", bytes), &error)) << error;
    return file_;
  }

  vexilo::testing::TempProject project_;
  SourceReader file_;
  const platform::HostFiles files_{platform::HostEnvironment::FromProcess()};
};

TEST_F(SourceReaderTest, AFileReadInBlocksGivesTheLinesOfTheWholeText) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    const std::string text = MixedText(1200 * 1024, seed);
    SourceReader whole;
    whole.OpenText(text);
    SourceReader& file = OpenFile(text);
    EXPECT_EQ(file.Length(), static_cast<int64_t>(text.size()));
    const std::vector<Line> expected = ReadAll(whole);
    const std::vector<Line> got = ReadAll(file);
    ASSERT_EQ(got.size(), expected.size()) << "seed " << seed;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].text, expected[i].text) << "line " << i;
      ASSERT_EQ(got[i].position, expected[i].position) << "line " << i;
    }
  }
}

TEST_F(SourceReaderTest, SeeksBackBeyondTheWindowReadTheSameLines) {
  const std::string text = MixedText(900 * 1024, 7);
  SourceReader& file = OpenFile(text);
  const std::vector<Line> lines = ReadAll(file);
  for (const std::size_t i : {std::size_t{0}, lines.size() / 3, lines.size() - 1}) {
    file.Seek(lines[i].position);
    EXPECT_EQ(file.ReadLine(), lines[i].text);
  }
  file.Seek(static_cast<int64_t>(text.size()) + 10);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "");
}

// A CR as the last byte of a block with its LF in the next; a line longer than any window.
TEST_F(SourceReaderTest, LineEndsAndLinesAcrossBlocksStayWhole) {
  const std::string first(256 * 1024 - 1, 'x');
  const std::string longLine(9 * 1024 * 1024, 'y');
  SourceReader& file = OpenFile(first + "\r\n" + longLine + "\r\nEnd\r");
  EXPECT_EQ(file.ReadLine(), first);
  EXPECT_EQ(file.ReadLine(), longLine);
  EXPECT_EQ(file.ReadLine(), "End");
  EXPECT_TRUE(file.AtEnd());
}

// The lines of text split one byte at a time: CR LF, LF or CR end a line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Short lines of bytes next to CR and LF in value (and CR and LF with the high bit set), with
// every line end, against the byte-by-byte split: the line ends fall anywhere in the eight
// bytes the reader looks at at once.
TEST_F(SourceReaderTest, LineEndsAreFoundAtEveryOffset) {
  const std::string alphabet = "a\x09\x0B\x0C\x0E\x8A\x8D\xFF\x00 "s;
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
  std::mt19937 random(11);
  std::string text;
  for (int line = 0; line < 3000; ++line) {
    for (std::size_t k = random() % 20; k > 0; --k) text += alphabet[random() % alphabet.size()];
    text += ends[random() % 4];
  }
  text += "last";
  SourceReader reader;
  reader.OpenText(text);
  std::vector<std::string> got;
  while (!reader.AtEnd()) got.emplace_back(reader.ReadLine());
  EXPECT_EQ(got, SplitLines(text));
}

TEST_F(SourceReaderTest, AnEmptyFileHasNoLines) {
  SourceReader& file = OpenFile("");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadLine(), "");
}

}  // namespace
}  // namespace vexilo
