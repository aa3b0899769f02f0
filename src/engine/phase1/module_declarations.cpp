// Dim, Global and Const lists of a declarations section.
#include "engine/phase1/module_declarations.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

// "Rem" as a word of its own: at the line start or after a blank or colon, and followed by
// a blank. Returns npos when there is none from `from` on.
std::size_t FindRemWord(std::string_view line, std::size_t from) {
  for (std::size_t i = from; i + 3 < line.size(); ++i) {
    if (!EqualsIgnoreCase(line.substr(i, 3), "rem") || !IsBlank(line[i + 3])) continue;
    if (i == 0 || IsBlank(line[i - 1]) || line[i - 1] == ':') return i;
  }
  return std::string_view::npos;
}

void AddDeclared(Analysis& analysis, int32_t fileIdx, std::string_view keyword,
                 std::string_view name, std::string_view extra, std::string_view typeName) {
  // An item without a name (a stray comma) declares nothing.
  if (name.empty()) return;
  analysis.AddIdent(fileIdx, keyword, name, extra, typeName);
}

void ParseConst(Analysis& analysis, int32_t fileIdx, std::string_view kw, std::string_view item) {
  std::string rest(TrimLeft(TrimRight(item)));
  std::string word = GetWord(rest);
  const std::string name = NextIdent(word);
  const std::size_t eq = rest.find('=');
  const std::string_view value = eq == std::string::npos
                                     ? std::string_view()
                                     : TrimRight(std::string_view(rest).substr(eq + 1));
  AddDeclared(analysis, fileIdx, kw, name, value, {});
}

// Lists are walked by offset, so a line of a million items stays linear.
void ParseConstList(Analysis& analysis, int32_t fileIdx, std::string_view kw,
                    const std::string& text) {
  std::size_t pos = 0;
  std::size_t quote = text.find('"');
  while (true) {
    if (quote != std::string::npos && quote < pos) quote = text.find('"', pos);
    const std::size_t comma = text.find(',', pos);
    std::string_view item;
    if (comma == std::string::npos) {
      item = std::string_view(text).substr(pos);
      pos = text.size();
    } else if (quote == std::string::npos || comma < quote) {
      item = std::string_view(text).substr(pos, comma - pos);
      pos = comma + 1;
    } else {
      // The comma may lie inside a string literal: split after its closing quote.
      const std::size_t close = ClosingQuote(text, quote);
      if (close == std::string::npos) {
        item = std::string_view(text).substr(pos);
        pos = text.size();
      } else {
        item = std::string_view(text).substr(pos, close + 1 - pos);
        pos = std::min(close + 2, text.size());  // the quote and the character after it
      }
    }
    ParseConst(analysis, fileIdx, kw, item);
    if (TrimRight(std::string_view(text).substr(pos)).empty()) return;
  }
}

void ParseVar(Analysis& analysis, int32_t fileIdx, std::string_view kw, std::string_view item) {
  item = TrimLeft(TrimRight(item));
  const std::size_t paren = item.find('(');
  const std::string_view before = paren == std::string_view::npos ? item : item.substr(0, paren);
  std::string afterWord(item);
  const std::string word = GetWord(afterWord);
  std::string name;
  std::string bounds;
  std::string rest;
  if (before.size() < word.size()) {
    std::string head(before);
    name = NextIdent(head);
    const std::size_t close = item.find(')', paren + 1);
    const std::size_t boundsEnd = close == std::string_view::npos ? item.size() : close;
    bounds = "(" + std::string(item.substr(paren + 1, boundsEnd - paren - 1)) + ")";
    rest = close == std::string_view::npos ? std::string() : std::string(item.substr(close + 1));
  } else {
    std::string head = word;
    name = NextIdent(head);
    rest = afterWord;
  }
  rest = std::string(TrimLeft(rest));
  std::string typeName;
  std::string afterAs = rest;
  const std::string as = GetWord(afterAs);
  if (ToLowerAscii(Trim(as)) == "as") typeName = std::string(TrimRight(afterAs));
  AddDeclared(analysis, fileIdx, kw, name, bounds, typeName);
}

void ParseVarList(Analysis& analysis, int32_t fileIdx, std::string_view kw,
                  const std::string& text) {
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = text.find(',', pos);
    std::size_t end = comma == std::string::npos ? text.size() : comma;
    std::string_view item = std::string_view(text).substr(pos, end - pos);
    if (comma != std::string::npos && comma + 1 < text.size() &&
        item.find('(') != std::string_view::npos && item.find(')') == std::string_view::npos) {
      // Array bounds with a comma: undo the split once.
      comma = text.find(',', comma + 1);
      end = comma == std::string::npos ? text.size() : comma;
      item = std::string_view(text).substr(pos, end - pos);
    }
    pos = comma == std::string::npos ? text.size() : comma + 1;
    ParseVar(analysis, fileIdx, kw, item);
    if (TrimRight(std::string_view(text).substr(pos)).empty()) return;
  }
}

// The second word back in front of the rest, in place: a declaration line may be millions
// of names long. The word still ends in the separator GetWord split at, so the text is
// restored as written (no blank is doubled inside array bounds).
void PutBack(const std::string& word, std::string& rest) {
  if (rest.empty() || word.empty()) {
    rest.insert(0, word);
    return;
  }
  const char last = word.back();
  const bool separated = IsBlank(last) || last == '-' || last == '\n';
  rest.insert(0, separated ? word : word + " ");
}

}  // namespace

std::string StripComment(std::string_view line) {
  std::string result;
  std::size_t from = 0;  // the part of the line before `from` is kept as it is
  while (true) {
    const std::size_t apostrophe = line.find('\'', from);
    const std::size_t rem = FindRemWord(line, from);
    if (apostrophe == std::string_view::npos && rem == std::string_view::npos) break;
    const std::size_t cut = apostrophe != std::string_view::npos ? apostrophe : rem;
    const std::size_t q1 = line.find('"', from);
    if (q1 == std::string_view::npos || q1 >= cut) {
      result.append(line.substr(from, cut - from));
      return result;
    }
    const std::size_t q2 = line.find('"', q1 + 1);
    if (q2 == std::string_view::npos) break;
    result.append(line.substr(from, q2 + 1 - from));
    from = q2 + 1;
  }
  result.append(line.substr(from));
  return result;
}

void ParseModuleDecl(Analysis& analysis, int32_t fileIdx, std::string_view line) {
  std::string text = StripComment(line);
  std::string kw = ToLowerAscii(GetWord(text));
  const std::string w2 = GetWord(text);
  const std::string keyword(TrimRight(kw));
  const std::string second = ToLowerAscii(Trim(w2));
  bool constList = false;
  if (keyword == "global") {
    if (second == "const") {
      constList = true;
      kw = "global const ";
    } else {
      PutBack(w2, text);
    }
  } else if (keyword == "dim") {
    if (second != "shared") PutBack(w2, text);
  } else if (keyword == "const") {
    constList = true;
    PutBack(w2, text);
  } else {
    return;
  }
  if (constList)
    ParseConstList(analysis, fileIdx, kw, text);
  else
    ParseVarList(analysis, fileIdx, kw, text);
}

}  // namespace vexilo
