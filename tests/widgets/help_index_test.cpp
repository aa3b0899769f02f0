// The help index format and the installed help pages: every topic reaches a page, every link
// between pages reaches a page.
#include "widgets/help_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace vexilo::widgets {
namespace {

namespace fs = std::filesystem;

// Tests the index parser on text written in place, then the installed index and pages against each
// other. The parser tests need no files. The HelpPages tests load the installed index afresh
// through their fixture, then check its entries, the topics used by the program and the links
// inside the pages against the files in this folder.
const fs::path kHelpDir = fs::path(VEXILO_SOURCE_DIR) / "data" / "help";

// Reads the file unchanged, line ends included. A file that can't be opened gives an empty string,
// which then fails the caller's checks for the page's tags.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text mixes both line ends, tabs, padding and entries lacking a key or a page, and its last
// line has no line end.
TEST(HelpIndexParse, ReadsEntriesAndSkipsMalformedLines) {
  const HelpIndex index = HelpIndex::Parse(
      "# comment\r\n"
      "\n"
      "contents = start.html\n"
      "70 open.html\r\n"
      "  80\tout.html  \n"
      "Open Project: open.html\n"
      "list  files :  files.html\n"
      "12x bad.html\n"
      "90\n"
      ": nokey.html\n"
      "nopage:\n"
      "99999999999 big.html\n"
      "70 again.html");
  EXPECT_EQ(index.ContentsPage(), "start.html");
  // 70 is given twice and the later line wins, so a repeated number replaces its page instead of
  // adding an entry.
  EXPECT_EQ(index.PageForContext(70), "again.html");
  EXPECT_EQ(index.PageForContext(80), "out.html");
  EXPECT_EQ(index.PageForContext(90), std::nullopt);
  // Only 70 and 80 count. "12x" is no number, 90 has no page, and 99999999999 is beyond 32 bits.
  EXPECT_EQ(index.Contexts().size(), 2u);
  EXPECT_EQ(index.PageForKeyword("list  files"), "files.html");
  // "Open Project" and "list  files" remain; the line without a keyword and the one without a page
  // add nothing.
  EXPECT_EQ(index.Keywords().size(), 2u);
}

TEST(HelpIndexParse, KeywordsIgnoreCaseAndBlanks) {
  const HelpIndex index = HelpIndex::Parse("Call Tree: tree.html\n");
  for (const char* keyword : {"call tree", "CALL TREE", "  Call tree ", "cAlL tReE"}) {
    EXPECT_EQ(index.PageForKeyword(keyword), "tree.html") << keyword;
  }
  // A keyword must match as a whole; its beginning is not enough.
  EXPECT_EQ(index.PageForKeyword("call"), std::nullopt);
  EXPECT_EQ(index.PageForKeyword(""), std::nullopt);
}

// A topic given as text is tried as a context number first. "20" finds the numbered entry, while
// "0" finds the page only through the keyword entry "0:".
TEST(HelpIndexParse, TopicIsNumberUnlessZeroOrText) {
  const HelpIndex index = HelpIndex::Parse("20 files.html\n0: zero.html\nabout: about.html\n");
  EXPECT_EQ(index.PageForTopic("20"), "files.html");
  EXPECT_EQ(index.PageForTopic(" 20 "), "files.html");
  EXPECT_EQ(index.PageForTopic("0"), "zero.html");  // zero is no context number
  EXPECT_EQ(index.PageForTopic("About"), "about.html");
  EXPECT_EQ(index.PageForTopic("21"), std::nullopt);
}

TEST(HelpIndexParse, EmptyTextGivesDefaultContents) {
  const HelpIndex index = HelpIndex::Parse("");
  EXPECT_TRUE(index.Empty());
  // An index without entries still names a contents page, so callers have one to open.
  EXPECT_EQ(index.ContentsPage(), "contents.html");
}

TEST(HelpIndexLoad, MissingFileFails) {
  HelpIndex index;
  EXPECT_FALSE(index.Load((kHelpDir / "no-such-index.txt").string()));
  EXPECT_TRUE(index.Empty());
}

class HelpPages : public ::testing::Test {
 protected:
  // ASSERT in SetUp keeps the test body from running when the index can't be loaded.
  void SetUp() override { ASSERT_TRUE(index_.Load((kHelpDir / kHelpIndexFile).string())); }
  HelpIndex index_;
};

TEST_F(HelpPages, EveryIndexEntryNamesAnExistingPage) {
  EXPECT_TRUE(fs::is_regular_file(kHelpDir / index_.ContentsPage()));
  for (const auto& [context, page] : index_.Contexts()) {
    EXPECT_TRUE(fs::is_regular_file(kHelpDir / page)) << context << " " << page;
  }
  for (const auto& [keyword, page] : index_.Keywords()) {
    EXPECT_TRUE(fs::is_regular_file(kHelpDir / page)) << keyword << " " << page;
  }
}

TEST_F(HelpPages, EveryHelpTopicOfTheMenusAndDialogsHasItsPage) {
  // The windows and menus address their pages by these numbers.
  const std::pair<HelpTopic, const char*> topics[] = {
      {HelpTopic::ListFiles, "list_files.html"},
      {HelpTopic::ListProcedures, "list_procedures.html"},
      {HelpTopic::Archive, "archive.html"},
      {HelpTopic::OpenProject, "open_project.html"},
      {HelpTopic::Output, "output.html"},
      {HelpTopic::About, "about.html"},
      {HelpTopic::Hypertext, "hypertext.html"},
      {HelpTopic::ListVariables, "list_variables.html"},
      {HelpTopic::SaveAnalysis, "save_analysis.html"},
      {HelpTopic::CallTree, "call_tree.html"},
      {HelpTopic::Options, "options.html"}};
  // Compares the page name itself, so a number that leads to some other existing page fails too.
  for (const auto& [topic, page] : topics) EXPECT_EQ(index_.PageFor(topic), page);
  EXPECT_EQ(index_.PageFor(HelpTopic::None), std::nullopt);
  EXPECT_EQ(index_.PageForContext(999), std::nullopt);
  EXPECT_EQ(index_.PageForKeyword("no such topic"), std::nullopt);
}

// The targets of every href="..." of a page.
std::vector<std::string> LinkTargets(const std::string& text) {
  std::vector<std::string> targets;
  const std::string open = "href=\"";
  // Each pass moves past the opening quote and takes the text up to the next one: href="a.html#b"
  // gives a.html#b. The next search can start at the target itself, since a target holds no quote.
  // An unclosed quote ends the scan, keeping the targets found so far.
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const std::size_t close = text.find('"', at);
    if (close == std::string::npos) break;
    targets.push_back(text.substr(at, close - at));
  }
  return targets;
}

TEST_F(HelpPages, EveryLinkReachesAPageAndEveryPageIsReachable) {
  std::set<std::string> pages;
  // The contents page is where a reader starts, so it counts as reached without a link.
  std::set<std::string> linked = {index_.ContentsPage()};
  for (const auto& entry : fs::directory_iterator(kHelpDir)) {
    if (entry.path().extension() != ".html") continue;
    const std::string name = entry.path().filename().string();
    pages.insert(name);
    const std::string text = ReadFile(entry.path());
    EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << name;
    EXPECT_NE(text.find("<title>"), std::string::npos) << name;
    EXPECT_NE(text.find("</html>"), std::string::npos) << name;
    for (std::string target : LinkTargets(text)) {
      // Drops the anchor: "a.html#b" becomes "a.html". Without a '#', find returns npos and the
      // target stays whole. A bare "#b" becomes empty and is skipped, as it stays on its own page.
      target = target.substr(0, target.find('#'));
      if (target.empty()) continue;
      EXPECT_TRUE(fs::is_regular_file(kHelpDir / target)) << name << " -> " << target;
      linked.insert(target);
    }
  }
  EXPECT_FALSE(pages.empty());
  // Runs after the folder has been read, because the link to a page may stand in a page read
  // later. One link from any page is enough.
  for (const std::string& page : pages) {
    EXPECT_TRUE(linked.count(page)) << page << " is reached by no link";
  }
}

}  // namespace
}  // namespace vexilo::widgets
