// Wildcard patterns of the procedure search, and the search over a hand-built procedure table.
#include "dialogs/procedure_pattern.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/host.h"
#include "platform/host_files.h"

namespace vexilo::dialogs {
namespace {

// Checks the procedure search from the bottom up: compiled patterns against single texts, then the
// lowering of ANSI text, then FindProcedures over a small table built by hand. The first part is a
// table of pattern, text and expected answer that one parametrised test runs through
// ProcedurePattern::Matches. The fixture further down fills an Analysis with two files and six
// procedures and reduces each search to the table indexes it returns. Those indexes start at 1 and
// follow the order in which the fixture adds the procedures, so adding or moving one changes the
// expected lists.
struct PatternCase {
  const char* pattern;
  const char* text;
  bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

// Matches compares case as given: "GetName" does not match "getname" in the table below. Ignoring
// case is left to FindProcedures, which has its own test.
TEST_P(PatternTest, MatchesAsTheWildcardRulesSay) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(ProcedurePattern(c.pattern).Matches(c.text), c.matches)
      << '"' << c.text << "\" against \"" << c.pattern << '"';
}

// Cases with a star make the matcher try again further on: for "*ab" against "aab", a star that
// takes nothing fails at the second "a", so it has to take one character first. When adding bytes
// above 127, mind that a hex escape swallows every hex digit after it; "\xe0-" ends at the hyphen,
// but a letter from a to f there would join the number.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, PatternTest,
    ::testing::Values(
        // Literals, and the whole text must be used up.
        PatternCase{"getname", "getname", true}, PatternCase{"getname", "getnames", false},
        PatternCase{"getname", "getnam", false}, PatternCase{"", "", true},
        PatternCase{"", "a", false}, PatternCase{"GetName", "getname", false},
        // "*": any run, also none, anywhere, several.
        PatternCase{"*", "", true}, PatternCase{"get*", "get", true},
        PatternCase{"get*", "getfile", true}, PatternCase{"get*", "doget", false},
        PatternCase{"*get*", "doget", true}, PatternCase{"*get*", "getname", true},
        PatternCase{"*get", "dogetx", false}, PatternCase{"a*b*c", "axxbyyc", true},
        PatternCase{"a*b*c", "axxcyyb", false}, PatternCase{"*ab", "aab", true},
        PatternCase{"a**b", "ab", true}, PatternCase{"*a*a*a*", "aa", false},
        // "?" exactly one character; "#" one digit.
        PatternCase{"?", "", false}, PatternCase{"g?t", "gst", true},
        PatternCase{"g?t", "gt", false}, PatternCase{"??", "a ", true},
        PatternCase{"form#", "form1", true}, PatternCase{"form#", "formx", false},
        PatternCase{"form#", "form", false}, PatternCase{"##", "42", true},
        PatternCase{"*#", "x9", true},
        // Lists, ranges, negated lists.
        PatternCase{"[abc]x", "bx", true}, PatternCase{"[abc]x", "dx", false},
        PatternCase{"[a-c]", "b", true}, PatternCase{"[a-c]", "d", false},
        PatternCase{"[a-cx-z]", "y", true}, PatternCase{"[0-9a-f]", "e", true},
        PatternCase{"[!a-c]", "d", true}, PatternCase{"[!a-c]", "b", false},
        PatternCase{"[!a-c]", "", false}, PatternCase{"[a-a]", "a", true},
        // The special characters stand for themselves inside a list.
        PatternCase{"[*]", "*", true}, PatternCase{"[*]", "a", false},
        PatternCase{"[?]", "?", true}, PatternCase{"[#]", "#", true}, PatternCase{"[[]", "[", true},
        PatternCase{"[a!]", "!", true},
        // A hyphen first or last in a list is a hyphen.
        PatternCase{"[-a]", "-", true}, PatternCase{"[a-]", "-", true},
        PatternCase{"[!-]", "-", false}, PatternCase{"[!-]", "x", true},
        // "!" and "]" outside a list are plain characters.
        PatternCase{"a!", "a!", true}, PatternCase{"a]", "a]", true},
        // "[]" is the empty text; "[!]" any one character.
        PatternCase{"a[]b", "ab", true}, PatternCase{"[]", "", true}, PatternCase{"[]", "x", false},
        PatternCase{"[]]", "]", true}, PatternCase{"[!]", "x", true}, PatternCase{"[!]", "", false},
        // Bytes above 127 compare by code.
        PatternCase{"caf\xe9", "caf\xe9", true}, PatternCase{"[\xe0-\xff]", "\xe9", true},
        PatternCase{"[\xe0-\xff]", "e", false}));

// One bad list spoils the whole pattern, even when what stands before it could match, as in
// "a*[b". In "[a--z]" the range runs from "a" (97) down to "-" (45), so it is backward just like
// "[z-a]".
TEST(ProcedurePatternTest, UnclosedOrBackwardListIsInvalidAndMatchesNothing) {
  for (const char* pattern : {"[", "[abc", "get[*", "[!", "[a-", "[z-a]", "[a--z]", "a*[b"}) {
    const ProcedurePattern compiled(pattern);
    EXPECT_FALSE(compiled.valid()) << pattern;
    EXPECT_FALSE(compiled.Matches("")) << pattern;
    EXPECT_FALSE(compiled.Matches("abc")) << pattern;
  }
  // The counterpart to the loop: a forward range is valid, so the failures above come from the
  // order or the missing bracket.
  EXPECT_TRUE(ProcedurePattern("[a-z]").valid());
}

// A matcher that calls itself for each star would go thousands of levels deep here, and one that
// tries every split between stars would not finish. The patterns ending in "b" are the hard ones,
// since the names hold only "a" and every attempt has to fail.
TEST(ProcedurePatternTest, DeepPatternsRunFastWithoutRecursion) {
  const std::string longName(20000, 'a');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ProcedurePattern(std::string(10000, '*')).Matches(longName));
  EXPECT_FALSE(ProcedurePattern(std::string(10000, '*') + "b").Matches(longName));
  std::string alternating;
  for (int i = 0; i < 5000; ++i) alternating += "*?";
  EXPECT_TRUE(ProcedurePattern(alternating).Matches(longName));
  EXPECT_FALSE(ProcedurePattern(alternating + "b").Matches(longName));
  // Each "*?" needs at least one character, so 5000 of them cannot match 4999.
  EXPECT_FALSE(ProcedurePattern(alternating).Matches(std::string(4999, 'a')));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The limit covers all five matches together and the building of their patterns.
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

TEST(LowerCaseAnsiTest, LowersAsciiAndWindows1252Capitals) {
  EXPECT_EQ(LowerCaseAnsi("GetName_1 [A-Z]"), "getname_1 [a-z]");
  // Most accented capitals lie 0x20 below their small letters, as C0 to E0. The multiplication
  // sign D7 sits among them and must stay. 8A, 8C and 8E move by only 0x10, and 9F goes to FF, so
  // one fixed offset would not do.
  EXPECT_EQ(LowerCaseAnsi("\xc0\xc9\xde\xd7\x8a\x8c\x8e\x9f"), "\xe0\xe9\xfe\xd7\x9a\x9c\x9e\xff");
}

class FindProceduresTest : public ::testing::Test {
 protected:
  // File 1 is MAIN.FRM and file 2 is MODULE.BAS; AddProc refers to them by these numbers, so the
  // files are added first.
  FindProceduresTest() : files(platform::HostEnvironment{"/nonexistent", ""}), a(host, files) {
    a.AddFile("C:\\VB\\APP\\MAIN.FRM");
    a.AddFile("MODULE.BAS");
    AddProc("(declarations of form frmMain)", 1);
    AddProc("GetName", 1);
    AddProc("DoGet", 2);
    AddProc("Getfile", 2);
    AddProc("Form_Load", 1);
    AddProc("Mid$", 0);  // no file: a library procedure not placed in Files
  }

  void AddProc(const std::string& name, int32_t fileIdx) {
    ProcRecord& proc = a.AddProc();
    proc.Name = name;
    proc.FileIdx = fileIdx;
  }

  // Keeps the order in which FindProcedures returns its matches, so the comparisons check order as
  // well as content.
  std::vector<int32_t> Found(const std::string& text) const {
    std::vector<int32_t> indexes;
    for (const ProcedureMatch& match : FindProcedures(a, text)) indexes.push_back(match.procIdx);
    return indexes;
  }

  // The analysis is constructed from host and files, and members are built in the order declared,
  // so both have to stand before it.
  SilentHost host;
  platform::HostFiles files;
  Analysis a;
};

// "get" behaves as if a star followed it: it finds GetName (2) and Getfile (4) but not DoGet (3),
// which needs the leading star. "[d-g]?[gt]" takes "get" from 2 and 4 and "dog" from 3. The
// unclosed "get[" gives an empty result, not an error.
TEST_F(FindProceduresTest, TextMatchesAtTheStartIgnoringCase) {
  EXPECT_EQ(Found("get"), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(Found("GET"), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(Found("*get"), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(Found("[d-g]?[gt]"), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(Found("form_"), (std::vector<int32_t>{5}));
  EXPECT_EQ(Found("(*"), (std::vector<int32_t>{1}));
  EXPECT_TRUE(Found("nothing").empty());
  EXPECT_TRUE(Found("get[").empty());
}

TEST_F(FindProceduresTest, EmptyTextListsEveryProcedureInTableOrder) {
  EXPECT_EQ(Found(""), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(FindProceduresTest, NameIsMatchedAsItsBlankPaddedField) {
  // Trailing blanks of the text still find the name; one character past the field does not.
  EXPECT_EQ(Found("getname "), (std::vector<int32_t>{2}));
  // "dog" and 37 question marks make 40 characters, the width of the field. DoGet has 5 letters,
  // so 35 of the question marks fall on padding blanks; with 38 the pattern needs a 41st
  // character.
  EXPECT_EQ(Found("dog" + std::string(37, '?')), (std::vector<int32_t>{3}));
  EXPECT_TRUE(Found("dog" + std::string(38, '?')).empty());
}

// The vector counts from 0 and the table from 1, so matches[1] is procedure 2. The directory of
// MAIN.FRM is dropped, and a procedure without a file keeps its tab with nothing after it.
TEST_F(FindProceduresTest, LineIsNameTabFileNameWithExtension) {
  const std::vector<ProcedureMatch> matches = FindProcedures(a, "");
  ASSERT_EQ(matches.size(), 6u);
  EXPECT_EQ(matches[1].line, "GetName\tMAIN.FRM");
  EXPECT_EQ(matches[2].line, "DoGet\tMODULE.BAS");
  EXPECT_EQ(matches[5].line, "Mid$\t");
}

// NumProcs is set past the end of Procs, so a loop that trusted the count alone would read outside
// the vector. The check asks only that the six real procedures are still found.
TEST_F(FindProceduresTest, CountBeyondTheTableIsNotRead) {
  a.NumProcs = static_cast<int32_t>(a.Procs.size()) + 10;
  EXPECT_GE(Found("").size(), 6u);
}

}  // namespace
}  // namespace vexilo::dialogs
