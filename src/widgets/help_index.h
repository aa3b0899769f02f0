// The help index: which help page answers the contents request, a help context number or a
// keyword. Qt-free so that the help pages can be checked without a window.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vexilo::widgets {

// The help topics of the program's windows and menu entries. The numbers are the help
// context numbers of the index, by which the pages are addressed.
enum class HelpTopic : int {
  None = 0,  // no topic of its own: the contents, or the topic of an enclosing window
  ListFiles = 20,
  ListProcedures = 40,
  Archive = 50,
  OpenProject = 70,
  Output = 80,
  About = 100,
  BrowsingWindows = 110,  // procedure details, file details, variables and constants
  Hypertext = 120,
  ListVariables = 130,
  SaveAnalysis = 140,
  CallTree = 170,
  Options = 300,
};

constexpr int HelpContextOf(HelpTopic topic) {
  return static_cast<int>(topic);
}

// Index text, one entry a line: "contents = PAGE", "NUMBER PAGE" or "keyword: PAGE"; blank
// lines and lines starting with '#' are ignored, as are malformed lines. Page names are file
// names relative to the help directory.
class HelpIndex {
 public:
  // Parses index text; a later entry for the same number or keyword replaces an earlier one.
  static HelpIndex Parse(std::string_view text);
  // Reads and parses the file; false (and an empty index) when it cannot be read.
  bool Load(const std::string& path);

  // The contents page; "contents.html" when the index names none.
  const std::string& ContentsPage() const { return contents_; }
  // The page of a context number, or nothing when the number is not in the index.
  std::optional<std::string> PageForContext(int context) const;
  std::optional<std::string> PageFor(HelpTopic topic) const {
    return PageForContext(HelpContextOf(topic));
  }
  // The page of a keyword, compared ignoring case and surrounding blanks.
  std::optional<std::string> PageForKeyword(std::string_view keyword) const;
  // A help topic as the menus pass it: a non-zero number is a context number, anything else
  // a keyword.
  std::optional<std::string> PageForTopic(std::string_view topic) const;

  const std::map<int, std::string>& Contexts() const { return contexts_; }
  // Keywords in lower case.
  const std::map<std::string, std::string>& Keywords() const { return keywords_; }
  bool Empty() const { return contexts_.empty() && keywords_.empty(); }

 private:
  std::string contents_ = "contents.html";
  std::map<int, std::string> contexts_;
  std::map<std::string, std::string> keywords_;
};

// The help directory: "help" beside the executable or in its share/vexilo directory.
std::string HelpDirectory();
// The name of the index file inside the help directory.
inline constexpr const char* kHelpIndexFile = "index.txt";

}  // namespace vexilo::widgets
