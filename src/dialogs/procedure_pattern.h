// The wildcard patterns of the Find Procedure dialog and its search over the procedure table.
// Qt-free; texts are Windows-1252 bytes as the tables hold them.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::dialogs {

// A compiled wildcard pattern: "*" any run of characters (also none), "?" any one character,
// "#" one digit, "[list]" one character of the list ("a-z" a range), "[!list]" one character
// not in it, "[]" nothing at all; every other character stands for itself. Letter case counts.
// A "[" without its "]" or a range running backwards makes the pattern invalid, and an
// invalid pattern matches nothing.
class ProcedurePattern {
 public:
  explicit ProcedurePattern(std::string_view pattern);

  bool valid() const { return valid_; }
  // Runs in time bounded by text length × pattern length, without recursion.
  bool Matches(std::string_view text) const;

 private:
  struct Token {
    bool isStar = false;
    std::bitset<256> accepts;  // the characters a one-character token matches
  };

  // Parses the list after a "[" at pattern[pos]; false when it is not closed or a range
  // runs backwards. pos ends after the "]".
  bool ParseList(std::string_view pattern, std::size_t& pos, Token* token, bool* empty);

  std::vector<Token> tokens_;  // runs of "*" collapsed to one
  bool valid_ = true;
};

// The platform's lower case of Windows-1252 text: A-Z and the accented capitals.
std::string LowerCaseAnsi(std::string_view text);

// One line of the dialog's result list.
struct ProcedureMatch {
  int32_t procIdx = 0;
  std::string line;  // name, tab, file name with extension
};

// The procedures whose names begin with the search text, wildcards allowed, letter case
// ignored, in table order. The name is matched as its 40-character field padded with blanks.
std::vector<ProcedureMatch> FindProcedures(const Analysis& analysis, std::string_view searchText);

}  // namespace vexilo::dialogs
