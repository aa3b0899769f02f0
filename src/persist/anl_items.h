// The item syntax of the analysis file. Writing: comma-separated items, strings in double
// quotes, flags as -1/0, lines ended by CR LF, marker lines bare. Reading: item by item,
// independent of line breaks, with a sticky error whose text is the one to report.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

namespace vexilo::persist {

inline constexpr const char* kHeader = "Analysis 2.1";
inline constexpr const char* kEndProcs = "#END PROCS";
inline constexpr const char* kEndIdents = "#END IDENTS";
inline constexpr const char* kEndCtrls = "#END CTRLS";
inline constexpr const char* kEndFile = "#END FILE";
inline constexpr const char* kEndFiles = "#END FILES";
inline constexpr const char* kStartRefs = "#START REFS";
inline constexpr const char* kEndRefs = "#END REFS";
inline constexpr const char* kEndToProcs = "#END TOPROCS";
inline constexpr const char* kEndProcRefs = "#END PROCREFS";
inline constexpr const char* kEndIdent = "#END IDENT";
// Additions that an older reader skips: the local names of a file's procedures (between
// "#END CTRLS" and "#END FILE"), a file's uses of other files (a pseudo-procedure of the
// reference part, closed by "#END TOPROCS"), a section's stamp and checksum glued to its
// path (section_stamp.h), and the listed files with the reference part's checksum (a last
// pseudo-section of the reference part).
inline constexpr const char* kStartLocals = "#START LOCALS";
inline constexpr const char* kEndLocals = "#END LOCALS";
inline constexpr const char* kFileUses = "(file uses)";
// The last pseudo-section of the reference part: the project's listed files with their
// stamps, as one pseudo-identifier whose "referencing files" they are. An older reader finds
// no file of that name and passes over it.
inline constexpr const char* kListedSection = "(listed files)";
inline constexpr const char* kListedIdent = "(files)";
inline constexpr const char* kBadFormat = "Bad file format";

// The modification time as the file stores it, "#yyyy-mm-dd hh:mm:ss#" in local time.
std::string DateTimeItem(std::time_t when);
// Text that may hold double quotes: each becomes two apostrophes, and back.
std::string QuotesOut(std::string_view text);
std::string QuotesIn(std::string_view text);

// The checksum of a section: 32-bit FNV-1a, continued over several pieces, written as eight
// hexadecimal digits. A change of any one byte always changes it.
inline constexpr uint32_t kChecksumStart = 2166136261u;
uint32_t Checksum(uint32_t sum, std::string_view text);
std::string ChecksumText(uint32_t sum);

class ItemWriter {
 public:
  // Every string goes through the quote replacement, since any of them may hold a quote.
  ItemWriter& String(std::string_view text);
  // Text glued to the last item without a separator: after a string's closing quote a
  // reader passes it over, so additions to the layout stand there.
  ItemWriter& Glued(std::string_view text);
  ItemWriter& Raw(std::string_view text);  // an unquoted item: numbers, a date-time
  ItemWriter& Int(int64_t value);
  ItemWriter& Flag(bool value) { return Int(value ? -1 : 0); }
  ItemWriter& Single(float value);
  void EndLine();
  void Marker(std::string_view marker);
  // Whole lines formatted by another writer.
  void Lines(std::string_view lines) { text_.append(lines); }

  // Puts text in at an offset of what is written, as a checksum found after the text it covers.
  void InsertAt(std::size_t at, std::string_view text) { text_.insert(at, text); }

  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  void Separate();

  std::string text_;
  bool lineStarted_ = false;
};

// Items are views into the reader's text, valid as long as the reader.
class ItemReader {
 public:
  explicit ItemReader(std::string text) : owned_(std::move(text)), text_(owned_) {}
  // Reads text it does not own, which must outlive it: a piece of a larger file.
  struct Borrow {};
  ItemReader(std::string_view text, Borrow) : text_(text) {}
  // Its views may point into its own text.
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void ClearError() { error_.clear(); }
  bool AtEnd() const;

  // The next item (a quoted string without its quotes, or the bare text trimmed); empty with
  // an error at the end of the file. quoted tells which of the two it was. A string comes
  // back with each pair of apostrophes turned into a double quote; an older writer's string
  // that held double quotes as they were (`""F.FRX""`) comes back whole.
  std::string_view Item(bool* quoted = nullptr);
  // What stood between the last string's closing quote and its separator (the text a
  // writer glued there), empty after a bare item.
  std::string_view Trailer() const { return trailer_; }
  // A string item: it must be quoted, as every string is written, so a damaged marker is
  // never taken for a name.
  std::string_view String();
  // The next item of a list closed by a bare marker: true with a quoted name, false at the
  // marker (ok() stays true) or on damage (ok() false).
  bool NameOrMarker(std::string_view marker, std::string* name);
  bool NameOrMarker(std::string_view marker, std::string_view* name);
  void Fail(const char* text);

  std::size_t Position() const { return pos_; }
  std::string_view Text() const { return text_; }
  // The offset of a view into Text().
  std::size_t OffsetOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() - text_.data());
  }
  void Seek(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }
  // Typed items; a value that is not a number of the kind sets the error.
  int64_t Int(int64_t min, int64_t max);
  int32_t Int32() { return static_cast<int32_t>(Int(INT32_MIN, INT32_MAX)); }
  bool Flag() { return Int32() != 0; }
  float Single();

  // One whole line from the current position (the rest of the line when inside one).
  std::string_view Line();
  // Reads lines until one equals marker; false at the end of the file.
  bool SkipToMarker(std::string_view marker);

 private:
  void SkipLineEnd();

  std::string_view Decoded(std::string_view item, std::string_view trailer);

  std::string owned_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::string_view trailer_;
  // Strings that differ from their text in the file; a deque keeps the views valid.
  std::deque<std::string> decoded_;
};

}  // namespace vexilo::persist
