// Wildcard patterns compiled to one-character classes and stars, matched by a single pass that
// only ever backtracks to the last star; the procedure search built on them.
#include "dialogs/procedure_pattern.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/records.h"

namespace vexilo::dialogs {
namespace {

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

std::bitset<256> Digits() {
  std::bitset<256> set;
  for (char c = '0'; c <= '9'; ++c) set.set(Byte(c));
  return set;
}

}  // namespace

ProcedurePattern::ProcedurePattern(std::string_view pattern) {
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = pattern[pos];
    Token token;
    if (c == '*') {
      ++pos;
      if (tokens_.empty() || !tokens_.back().isStar) {
        token.isStar = true;
        tokens_.push_back(token);
      }
      continue;
    }
    if (c == '[') {
      bool empty = false;
      if (!ParseList(pattern, ++pos, &token, &empty)) {
        valid_ = false;
        tokens_.clear();
        return;
      }
      if (!empty) tokens_.push_back(token);  // "[]" stands for the empty text
      continue;
    }
    if (c == '?') {
      token.accepts.set();
    } else if (c == '#') {
      token.accepts = Digits();
    } else {
      token.accepts.set(Byte(c));
    }
    tokens_.push_back(token);
    ++pos;
  }
}

bool ProcedurePattern::ParseList(std::string_view pattern, std::size_t& pos, Token* token,
                                 bool* empty) {
  const bool negated = pos < pattern.size() && pattern[pos] == '!';
  if (negated) ++pos;
  const std::size_t first = pos;
  while (pos < pattern.size() && pattern[pos] != ']') {
    const unsigned char low = Byte(pattern[pos]);
    // A hyphen first or last in the list stands for itself.
    if (pos + 2 < pattern.size() && pattern[pos + 1] == '-' && pattern[pos + 2] != ']') {
      const unsigned char high = Byte(pattern[pos + 2]);
      if (high < low) return false;
      for (unsigned c = low; c <= high; ++c) token->accepts.set(c);
      pos += 3;
    } else {
      token->accepts.set(low);
      ++pos;
    }
  }
  if (pos >= pattern.size()) return false;
  *empty = !negated && pos == first;
  ++pos;  // the "]"
  if (negated) token->accepts.flip();
  return true;
}

bool ProcedurePattern::Matches(std::string_view text) const {
  if (!valid_) return false;
  const std::size_t noStar = tokens_.size();
  std::size_t t = 0, p = 0;
  std::size_t star = noStar;  // the last star passed, where a mismatch resumes
  std::size_t starText = 0;   // the text position that star's run ends at
  while (t < text.size()) {
    if (p < tokens_.size() && tokens_[p].isStar) {
      star = p++;
      starText = t;
    } else if (p < tokens_.size() && tokens_[p].accepts.test(Byte(text[t]))) {
      ++p;
      ++t;
    } else if (star != noStar) {
      // Single-character tokens after the last star make earlier stars irrelevant: only
      // that star's run needs to grow.
      p = star + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < tokens_.size() && tokens_[p].isStar) ++p;
  return p == tokens_.size();
}

std::string LowerCaseAnsi(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    const unsigned char b = Byte(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      c = static_cast<char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {  // S, OE, Z with caron or ligature
      c = static_cast<char>(b + 0x10);
    } else if (b == 0x9F) {  // Y with diaeresis
      c = static_cast<char>(0xFF);
    }
  }
  return lower;
}

std::vector<ProcedureMatch> FindProcedures(const Analysis& analysis, std::string_view searchText) {
  const ProcedurePattern pattern(LowerCaseAnsi(searchText) + "*");
  std::vector<ProcedureMatch> matches;
  if (!pattern.valid()) return matches;
  const int32_t last = static_cast<int32_t>(
      std::min<int64_t>(analysis.NumProcs, static_cast<int64_t>(analysis.Procs.size()) - 1));
  std::string name;
  for (int32_t i = 1; i <= last; ++i) {
    const ProcRecord& proc = analysis.Procs[i];
    // The name field as the table held it: padded with blanks to its full length.
    name = LowerCaseAnsi(proc.Name);
    if (name.size() < kNameLength) name.resize(kNameLength, ' ');
    if (!pattern.Matches(name)) continue;
    std::string line = proc.Name + "\t";
    if (proc.FileIdx >= 1 && proc.FileIdx <= analysis.NumFiles &&
        proc.FileIdx < int32_t(analysis.Files.size()))
      line += FileNameOnly(analysis.Files[proc.FileIdx].Path);
    matches.push_back(ProcedureMatch{i, std::move(line)});
  }
  return matches;
}

}  // namespace vexilo::dialogs
