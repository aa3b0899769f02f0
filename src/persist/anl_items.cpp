// Writing and reading analysis file items.
#include "persist/anl_items.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/text_utils.h"

namespace vexilo::persist {
namespace {

// The texts Fail stores. ok() is true only while the stored text is empty, so none of these may be
// an empty string.
constexpr const char* kPastEnd = "Input past end of file";
constexpr const char* kTypeMismatch = "Type mismatch";
constexpr const char* kOverflow = "Overflow";

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

std::string DateTimeItem(std::time_t when) {
  return LocalTimeText(when, "#%Y-%m-%d %H:%M:%S#");
}

// `a"b` is written as `a''b`, so no double quote is left inside an item to close it early.
std::string QuotesOut(std::string_view text) {
  return ReplaceAll(text, "\"", "''");
}
std::string QuotesIn(std::string_view text) {
  return ReplaceAll(text, "''", "\"");
}

uint32_t Checksum(uint32_t sum, std::string_view text) {
  for (const char c : text) {
    // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended and
    // flip the upper 24 bits too.
    sum ^= static_cast<unsigned char>(c);
    sum *= 16777619u;
  }
  return sum;
}

std::string ChecksumText(uint32_t sum) {
  char buffer[16];
  // Padding with zeros keeps the width fixed: 0x1F gives 0000001F.
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(sum));
  return buffer;
}

// The comma goes in before an item, not after it, so a line never ends in one and EndLine has
// nothing to remove.
void ItemWriter::Separate() {
  if (lineStarted_) text_ += ',';
  lineStarted_ = true;
}

ItemWriter& ItemWriter::String(std::string_view text) {
  Separate();
  text_ += '"';
  if (text.find('"') == std::string_view::npos)
    text_.append(text);
  else
    text_ += QuotesOut(text);
  text_ += '"';
  return *this;
}

ItemWriter& ItemWriter::Glued(std::string_view text) {
  text_.append(text);
  return *this;
}

ItemWriter& ItemWriter::Raw(std::string_view text) {
  Separate();
  text_.append(text);
  return *this;
}

ItemWriter& ItemWriter::Int(int64_t value) {
  return Raw(std::to_string(value));
}

ItemWriter& ItemWriter::Single(float value) {
  char buffer[32];
  // to_chars gives the shortest text that reads back as the same float, and ignores the locale, so
  // the decimal sign can't turn into a separating comma.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Raw(std::string_view(buffer, result.ptr - buffer));
}

void ItemWriter::EndLine() {
  text_ += "\r\n";
  lineStarted_ = false;
}

void ItemWriter::Marker(std::string_view marker) {
  // An open line is ended first, because SkipToMarker accepts a marker only where it fills a whole
  // line.
  if (lineStarted_) EndLine();
  text_.append(marker);
  EndLine();
}

void ItemReader::Fail(const char* text) {
  // The first error stays; later ones usually just follow from it.
  if (error_.empty()) error_ = text;
}

bool ItemReader::AtEnd() const {
  // Looks ahead on a copy of the position, so asking doesn't move the reader.
  std::size_t p = pos_;
  while (p < text_.size() && (IsBlank(text_[p]) || IsLineEnd(text_[p]))) ++p;
  return p >= text_.size();
}

void ItemReader::SkipLineEnd() {
  // Takes one line end at most, CR LF, CR or LF, so an empty line after it is still there for
  // Line().
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

std::string_view ItemReader::Decoded(std::string_view item, std::string_view trailer) {
  const bool unescaped = !trailer.empty() && trailer.back() == '"';
  // The usual case returns the view into the text itself, without a copy.
  if (!unescaped && item.find("''") == std::string_view::npos) return item;
  std::string text(item);
  // For `""F.FRX""` the item is empty and the trailer is `F.FRX""`; joined by the lost quote and
  // without the last one they give `"F.FRX"`.
  if (unescaped) {
    // The closing quote found first was one of the string's own; the last one closes it.
    text += '"';
    text.append(trailer.substr(0, trailer.size() - 1));
  }
  decoded_.push_back(QuotesIn(text));
  return decoded_.back();
}

std::string_view ItemReader::Item(bool* quoted) {
  if (quoted) *quoted = false;
  trailer_ = {};
  // After an error nothing more is read and the position stays put until ClearError.
  if (!ok()) return {};
  while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) {
    Fail(kPastEnd);
    return {};
  }
  const std::string_view all(text_);
  std::string_view item;
  if (text_[pos_] == '"') {
    // The search runs across line ends, so a string may hold line breaks.
    const std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string::npos) {
      Fail(kPastEnd);
      pos_ = text_.size();
      return {};
    }
    item = all.substr(pos_ + 1, close - pos_ - 1);
    if (quoted) *quoted = true;
    pos_ = close + 1;
    // Whatever stands between the closing quote and the separator is the trailer.
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    trailer_ = TrimRight(all.substr(close + 1, pos_ - close - 1));
    item = Decoded(item, trailer_);
  } else {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    item = Trim(all.substr(start, pos_ - start));
  }
  // Takes exactly one separator. With `1,,2` the second item is therefore empty, not skipped.
  if (pos_ < text_.size() && text_[pos_] == ',')
    ++pos_;
  else
    SkipLineEnd();
  return item;
}

std::string_view ItemReader::String() {
  bool quoted = false;
  const std::string_view item = Item(&quoted);
  if (ok() && !quoted) Fail(kBadFormat);
  return ok() ? item : std::string_view();
}

bool ItemReader::NameOrMarker(std::string_view marker, std::string_view* name) {
  bool quoted = false;
  const std::string_view item = Item(&quoted);
  if (!ok()) return false;
  if (quoted) {
    *name = item;
    return true;
  }
  // Only a bare item can be the marker; a quoted string with the same text was returned above as a
  // name.
  if (item != marker) Fail(kBadFormat);
  return false;
}

bool ItemReader::NameOrMarker(std::string_view marker, std::string* name) {
  std::string_view view;
  const bool named = NameOrMarker(marker, &view);
  if (named) name->assign(view);
  return named;
}

int64_t ItemReader::Int(int64_t min, int64_t max) {
  // Most items are plain numbers followed by a separator: read them in place.
  if (ok()) {
    // Works on a copy of the position: whatever isn't a plain number, such as `12 ,` or `1.5`, is
    // read again from pos_ by Item() below.
    std::size_t p = pos_;
    while (p < text_.size() && (IsBlank(text_[p]) || IsLineEnd(text_[p]))) ++p;
    const bool negative = p < text_.size() && text_[p] == '-';
    if (negative) ++p;
    const std::size_t digits = p;
    int64_t value = 0;
    // Eighteen digits always fit in an int64_t, so the sum can't overflow. A nineteenth digit
    // leaves the number unseparated and sends it to from_chars.
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9' && p - digits < 18)
      value = value * 10 + (text_[p++] - '0');
    const bool separated = p >= text_.size() || text_[p] == ',' || IsLineEnd(text_[p]);
    if (p > digits && separated) {
      if (negative) value = -value;
      pos_ = p;
      if (pos_ < text_.size() && text_[pos_] == ',')
        ++pos_;
      else
        SkipLineEnd();
      if (value < min || value > max) {
        Fail(kOverflow);
        return 0;
      }
      return value;
    }
  }
  const std::string_view item = Item();
  if (!ok()) return 0;
  int64_t value = 0;
  const char* begin = item.data();
  const char* end = item.data() + item.size();
  const auto result = std::from_chars(begin, end, value);
  // The end is checked before the range, so digits followed by other characters are a type
  // mismatch even when the number is too large.
  if (item.empty() || result.ec == std::errc::invalid_argument || result.ptr != end) {
    Fail(kTypeMismatch);
    return 0;
  }
  if (result.ec == std::errc::result_out_of_range || value < min || value > max) {
    Fail(kOverflow);
    return 0;
  }
  return value;
}

float ItemReader::Single() {
  const std::string_view item = Item();
  if (!ok()) return 0;
  float value = 0;
  const auto result = std::from_chars(item.data(), item.data() + item.size(), value);
  // Unlike Int, a value out of a float's range is reported as a type mismatch too.
  if (item.empty() || result.ec != std::errc() || result.ptr != item.data() + item.size()) {
    Fail(kTypeMismatch);
    return 0;
  }
  return value;
}

// Reads on regardless of an earlier error. An empty line and the end of the text both come back
// empty.
std::string_view ItemReader::Line() {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  const std::string_view line = std::string_view(text_).substr(start, pos_ - start);
  SkipLineEnd();
  return line;
}

bool ItemReader::SkipToMarker(std::string_view marker) {
  // The first line equal to the marker, as Line() would read them: an occurrence of it that
  // starts a line (at the position, or after a CR or LF) and ends one (at a CR, an LF or the
  // end). Searching for the marker passes over the lines between at memchr's pace.
  const std::string_view text = text_;
  for (std::size_t at = pos_;
       at < text.size() && (at = text.find(marker, at)) != std::string_view::npos; ++at) {
    const bool startsLine = at == pos_ || text[at - 1] == '\n' || text[at - 1] == '\r';
    // Both ends are checked because one marker may begin another: `#END IDENT` is also found in
    // `#END IDENTS`, where the S rules it out.
    const std::size_t after = at + marker.size();
    const bool endsLine = after == text.size() || text[after] == '\r' || text[after] == '\n';
    // A line starts before the end of the text (an empty marker is an empty line).
    if (startsLine && endsLine && at < text.size()) {
      pos_ = after;
      SkipLineEnd();
      return true;
    }
  }
  // A missing marker uses up the rest of the text but sets no error; the caller has only the
  // result to go by.
  pos_ = text.size();
  return false;
}

}  // namespace vexilo::persist
