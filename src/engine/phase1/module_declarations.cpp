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

// GetWord on a view: up to and including the first blank, tab, line feed or "-", else all of
// text, which is advanced past it. Views keep a line of a million names from being copied
// again for every word taken from its front.
std::string_view NextWord(std::string_view* text) {
  std::size_t pos = 0;
  while (pos < text->size() && !IsBlank((*text)[pos]) && (*text)[pos] != '\n' &&
         (*text)[pos] != '-')
    ++pos;
  const std::size_t end = pos == text->size() ? pos : pos + 1;
  const std::string_view word = text->substr(0, end);
  text->remove_prefix(end);
  return word;
}

void AddDeclared(Analysis& analysis, int32_t fileIdx, std::string_view keyword,
                 std::string_view name, std::string_view extra, std::string_view typeName) {
  // An item without a name (a stray comma) declares nothing.
  if (name.empty()) return;
  analysis.AddIdent(fileIdx, keyword, name, extra, typeName);
}

void ParseConst(Analysis& analysis, int32_t fileIdx, std::string_view kw, std::string_view item) {
  std::string_view rest = TrimLeft(TrimRight(item));
  std::string_view word = NextWord(&rest);
  const std::string_view name = NextIdentView(&word);
  const std::size_t eq = rest.find('=');
  const std::string_view value =
      eq == std::string_view::npos ? std::string_view() : TrimRight(rest.substr(eq + 1));
  AddDeclared(analysis, fileIdx, kw, name, value, {});
}

// Lists are walked by offset, so a line of a million items stays linear.
void ParseConstList(Analysis& analysis, int32_t fileIdx, std::string_view kw,
                    std::string_view text) {
  std::size_t pos = 0;
  std::size_t quote = text.find('"');
  while (true) {
    if (quote != std::string::npos && quote < pos) quote = text.find('"', pos);
    const std::size_t comma = text.find(',', pos);
    std::string_view item;
    if (comma == std::string::npos) {
      item = text.substr(pos);
      pos = text.size();
    } else if (quote == std::string::npos || comma < quote) {
      item = text.substr(pos, comma - pos);
      pos = comma + 1;
    } else {
      // The comma may lie inside a string literal: split after its closing quote.
      const std::size_t close = ClosingQuote(text, quote);
      if (close == std::string::npos) {
        item = text.substr(pos);
        pos = text.size();
      } else {
        item = text.substr(pos, close + 1 - pos);
        pos = std::min(close + 2, text.size());  // the quote and the character after it
      }
    }
    ParseConst(analysis, fileIdx, kw, item);
    if (TrimRight(text.substr(pos)).empty()) return;
  }
}

void ParseVar(Analysis& analysis, int32_t fileIdx, std::string_view kw, std::string_view item) {
  item = TrimLeft(TrimRight(item));
  const std::size_t paren = item.find('(');
  const std::string_view before = paren == std::string_view::npos ? item : item.substr(0, paren);
  std::string_view afterWord = item;
  const std::string_view word = NextWord(&afterWord);
  std::string_view name;
  std::string bounds;
  std::string_view rest;
  if (before.size() < word.size()) {
    std::string_view head = before;
    name = NextIdentView(&head);
    const std::size_t close = item.find(')', paren + 1);
    const std::size_t boundsEnd = close == std::string_view::npos ? item.size() : close;
    bounds = "(" + std::string(item.substr(paren + 1, boundsEnd - paren - 1)) + ")";
    rest = close == std::string_view::npos ? std::string_view() : item.substr(close + 1);
  } else {
    std::string_view head = word;
    name = NextIdentView(&head);
    rest = afterWord;
  }
  std::string_view afterAs = TrimLeft(rest);
  const std::string_view as = NextWord(&afterAs);
  std::string_view typeName;
  if (EqualsIgnoreCase(Trim(as), "as")) typeName = TrimRight(afterAs);
  AddDeclared(analysis, fileIdx, kw, name, bounds, typeName);
}

void ParseVarList(Analysis& analysis, int32_t fileIdx, std::string_view kw, std::string_view text) {
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = text.find(',', pos);
    std::size_t end = comma == std::string::npos ? text.size() : comma;
    std::string_view item = text.substr(pos, end - pos);
    if (comma != std::string::npos && comma + 1 < text.size() &&
        item.find('(') != std::string_view::npos && item.find(')') == std::string_view::npos) {
      // Array bounds with a comma: undo the split once.
      comma = text.find(',', comma + 1);
      end = comma == std::string::npos ? text.size() : comma;
      item = text.substr(pos, end - pos);
    }
    pos = comma == std::string::npos ? text.size() : comma + 1;
    ParseVar(analysis, fileIdx, kw, item);
    if (TrimRight(text.substr(pos)).empty()) return;
  }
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
  const std::string stripped = StripComment(line);
  std::string_view text = stripped;
  std::string kw = ToLowerAscii(NextWord(&text));
  // The text from the second word on, for the lists that keep that word.
  const std::string_view fromSecond = text;
  const std::string_view w2 = NextWord(&text);
  const std::string_view keyword = TrimRight(kw);
  const std::string_view second = Trim(w2);
  bool constList = false;
  if (keyword == "global") {
    if (EqualsIgnoreCase(second, "const")) {
      constList = true;
      kw = "global const ";
    } else {
      text = fromSecond;
    }
  } else if (keyword == "dim") {
    if (!EqualsIgnoreCase(second, "shared")) text = fromSecond;
  } else if (keyword == "const") {
    constList = true;
    text = fromSecond;
  } else {
    return;
  }
  if (constList)
    ParseConstList(analysis, fileIdx, kw, text);
  else
    ParseVarList(analysis, fileIdx, kw, text);
}

}  // namespace vexilo
