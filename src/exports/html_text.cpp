// Escaping and decoding for the site's pages.
#include "exports/html_text.h"

#include <cstdio>

#include "platform/source_code_page.h"

namespace vexilo::exports {
namespace {

bool IsPlainAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // A control byte is no character of an HTML document.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
          out += ' ';
        else
          out += c;
    }
  }
}

std::string Escaped(std::string_view utf8) {
  std::string out;
  AppendEscaped(out, utf8);
  return out;
}

std::vector<std::string_view> TabColumns(std::string_view row) {
  std::vector<std::string_view> columns;
  std::size_t start = 0;
  for (std::size_t tab; (tab = row.find('\t', start)) != std::string_view::npos; start = tab + 1)
    columns.push_back(row.substr(start, tab - start));
  columns.push_back(row.substr(start));
  return columns;
}

std::string HexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// Most source text is ASCII, the same in every code page: decoding is skipped for it.
void PageText::Append(std::string& out, std::string_view engineText) const {
  if (IsPlainAscii(engineText))
    AppendEscaped(out, engineText);
  else
    AppendEscaped(out, platform::DecodeToUtf8(codePage_, engineText));
}

std::string PageText::Html(std::string_view engineText) const {
  std::string out;
  Append(out, engineText);
  return out;
}

}  // namespace vexilo::exports
