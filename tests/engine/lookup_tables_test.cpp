// The look-up tables: line numbers of words, walks over repeated entries, files with every
// kind of line end, and the keyword list the program ships.
#include "engine/companion/lookup_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef VEXILO_BIN_DIR
// Adjacent string literals join here, so VEXILO_SOURCE_DIR has to be defined as a quoted string,
// not as a bare path.
#define VEXILO_KEYWORD_FILE VEXILO_SOURCE_DIR "/data/freqkeyw.txt"
#else
#define VEXILO_KEYWORD_FILE VEXILO_BIN_DIR "/freqkeyw.txt"
#endif

namespace vexilo {
namespace {

namespace fs = std::filesystem;

std::vector<int32_t> Walk(const LookupTables& tables, int32_t handle, const std::string& word) {
  std::vector<int32_t> found;
  for (int32_t n = tables.FindNext(handle, word, -1); n >= 0;
       n = tables.FindNext(handle, word, n)) {
    found.push_back(n);
  }
  return found;
}

class LookupTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the directories of this fixture's tests apart, even when they run side
    // by side.
    dir_ = fs::temp_directory_path() /
           ("vexilo_lookup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code form does not throw, so a directory that cannot be removed does not fail the
    // test.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // Binary mode keeps the "\r" and "\n" bytes exactly as given, which the line-end cases depend
    // on. The unnamed stream closes at the end of the statement, so the bytes are in the file
    // before Load reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
  LookupTables tables_;
};

TEST_F(LookupTablesTest, WalksRepeatedEntriesInLineOrder) {
  const int32_t h = tables_.Build({"count", "total", "count", "", "i", "count", "total"});
  ASSERT_GT(h, 0);
  EXPECT_EQ(tables_.Find(h, "count"), 0);
  EXPECT_EQ(tables_.Find(h, "total"), 1);
  EXPECT_EQ(Walk(tables_, h, "count"), (std::vector<int32_t>{0, 2, 5}));
  EXPECT_EQ(Walk(tables_, h, "total"), (std::vector<int32_t>{1, 6}));
  // A previous line that is not itself an entry of the word still finds the next one.
  EXPECT_EQ(tables_.FindNext(h, "count", 3), 5);
  EXPECT_EQ(tables_.FindNext(h, "count", 5), -1);
  // A previous line beyond the seven entries is accepted and finds nothing.
  EXPECT_EQ(tables_.FindNext(h, "i", 100), -1);
}

TEST_F(LookupTablesTest, ComparesBytesExactly) {
  // The literal is split after \xF1 because a hex escape takes in every hex digit that follows,
  // and the "a" and "d" of "adir" are both hex digits.
  const int32_t h = tables_.Build({"total",
                                   "cmd_a\xF1"
                                   "adir"});
  EXPECT_EQ(tables_.Find(h, "Total"), -1);
  EXPECT_EQ(tables_.Find(h, "total "), -1);
  EXPECT_EQ(tables_.Find(h, "tota"), -1);
  EXPECT_EQ(tables_.Find(h, "absent"), -1);
  EXPECT_EQ(tables_.FindNext(h, "absent", -1), -1);
  EXPECT_EQ(tables_.Find(h,
                         "cmd_a\xF1"
                         "adir"),
            1);
}

TEST_F(LookupTablesTest, ZeroUnknownAndUnloadedHandlesFindNothing) {
  EXPECT_EQ(tables_.Find(0, "x"), -1);
  EXPECT_EQ(tables_.FindNext(0, "x", -1), -1);
  // No table has been built in this test yet, so 7 is a handle never given out.
  EXPECT_EQ(tables_.Find(7, "x"), -1);
  EXPECT_EQ(tables_.Find(-3, "x"), -1);
  // Unloading handles that name no table has to return quietly; there is no result to check.
  tables_.Unload(0);
  tables_.Unload(42);

  const int32_t first = tables_.Build({"x"});
  tables_.Unload(first);
  EXPECT_EQ(tables_.Find(first, "x"), -1);
  tables_.Unload(first);  // twice is harmless

  // A later table gets a new handle; the stale one stays dead.
  const int32_t second = tables_.Build({"x"});
  EXPECT_NE(second, first);
  EXPECT_EQ(tables_.Find(second, "x"), 0);
  EXPECT_EQ(tables_.Find(first, "x"), -1);
}

TEST_F(LookupTablesTest, LoadsEveryKindOfLineEnd) {
  struct Case {
    std::string name, bytes;
  };
  const std::vector<Case> cases = {
      {"crlf.txt", "alpha\r\nbeta\r\n\r\nalpha\r\n"},
      {"lf.txt", "alpha\nbeta\n\nalpha"},
      {"cr.txt", "alpha\rbeta\r\ralpha\r"},
      {"mixed.txt", "alpha\r\nbeta\r\nalpha\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t h = tables_.Load(WriteFile(c.name, c.bytes));
    ASSERT_GT(h, 0);
    EXPECT_EQ(tables_.Find(h, "beta"), 1);
    EXPECT_EQ(tables_.Find(h, "alpha\r"), -1);
    EXPECT_EQ(tables_.Find(h, "alpha"), 0);
    const int32_t second = c.name == "mixed.txt" ? 2 : 3;
    EXPECT_EQ(tables_.FindNext(h, "alpha", 0), second);
    EXPECT_EQ(tables_.FindNext(h, "alpha", second), -1);
  }
}

TEST_F(LookupTablesTest, KeepsTrailingBlanksAndEmptyFiles) {
  const int32_t h = tables_.Load(WriteFile("blanks.txt", "a \nb\n"));
  EXPECT_EQ(tables_.Find(h, "a "), 0);
  EXPECT_EQ(tables_.Find(h, "a"), -1);

  const int32_t empty = tables_.Load(WriteFile("empty.txt", ""));
  // An empty file loads as a table with no entries, not as one empty line: the handle is valid,
  // yet even "" is not found.
  ASSERT_GT(empty, 0);
  EXPECT_EQ(tables_.Find(empty, ""), -1);
}

TEST_F(LookupTablesTest, UnreadableFilesGiveNoHandle) {
  // The failure value 0 is also a handle that finds nothing, so a failed load can be searched like
  // an empty table.
  EXPECT_EQ(tables_.Load((dir_ / "missing.txt").string()), 0);
  EXPECT_EQ(tables_.Load(dir_.string()), 0);  // a directory
  EXPECT_EQ(tables_.Load(""), 0);
}

TEST(KeywordList, IsSortedLowerCaseWordsThatLoad) {
  // Read in binary so that a "\r" before the line end stays in the line and fails the letter check
  // below.
  std::ifstream in(VEXILO_KEYWORD_FILE, std::ios::binary);
  ASSERT_TRUE(in) << VEXILO_KEYWORD_FILE;
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty()) << "after " << (words.empty() ? "" : words.back());
    for (char c : line) ASSERT_TRUE(c >= 'a' && c <= 'z') << '"' << line << '"';
    if (!words.empty()) {
      // Strictly less than its neighbour rules out duplicates as well as disorder. The position
      // check below needs that, since Find gives the first line of a repeated word.
      EXPECT_LT(words.back(), line) << "sorted and unique";
    }
    words.push_back(line);
  }

  LookupTables tables;
  const int32_t h = tables.Load(VEXILO_KEYWORD_FILE);
  ASSERT_GT(h, 0);
  for (std::size_t k = 0; k < words.size(); ++k)
    EXPECT_EQ(tables.Find(h, words[k]), static_cast<int32_t>(k));
  for (const char* word : {"dim", "left", "mid", "then", "integer", "true", "me", "app"})
    EXPECT_GE(tables.Find(h, word), 0) << word;
  for (const char* word : {"caption", "text1", "form", "show", "form1"})
    EXPECT_LT(tables.Find(h, word), 0) << word;
}

}  // namespace
}  // namespace vexilo
