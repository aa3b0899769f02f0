// The phase 1 scan of one source file, line by line.
#include "engine/phase1/source_scanner.h"

#include <array>

#include "engine/analysis.h"
#include "engine/companion/identifier_scanner.h"
#include "engine/path_utils.h"
#include "engine/phase1/declare_statement.h"
#include "engine/phase1/form_description.h"
#include "engine/phase1/local_declarations.h"
#include "engine/phase1/module_declarations.h"
#include "engine/phase1/scan_deferrals.h"
#include "engine/phase1/source_reader.h"
#include "engine/query/file_kind.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

// Fills the analysis tables from one source file in a single forward pass. Run opens the file,
// settles its format from the first line, and then loops: the first turn adds the declarations
// record, and each later turn reads one line, classifies it and updates the comment block. When a
// turn has added a procedure record, FinishNewRecord completes it from the line numbers and
// comment start gathered so far. That step must come after TrackComments, because it consumes and
// clears the comment start.
struct HeaderKind {
  std::string_view prefix;
  int nameIdent;  // which identifier of the line is the name
  bool isFunction;
  bool isPublic;  // unless the file is a form
};

// Prefixes match at the start of the trimmed statement, so "sub " does not catch "private sub ".
// nameIdent counts the keywords too: in "Static Private Sub Foo" the name is identifier 4.
// ClassifyLine tries this table only for statements starting with p, s or f, so a prefix with
// another initial needs that test widened.
constexpr std::array<HeaderKind, 8> kHeaders = {{
    {"private sub ", 3, false, false},
    {"static private sub ", 4, false, false},
    {"sub ", 2, false, true},
    {"static sub ", 3, false, true},
    {"private function ", 3, true, false},
    {"static private function ", 4, true, false},
    {"function ", 2, true, true},
    {"static function ", 3, true, true},
}};

bool IsCommentLine(std::string_view line) {
  const std::string_view t = TrimLeft(line);
  return !t.empty() && t[0] == '\'';
}

// Gives 0 past the end, so an empty or short first line simply fails the signature tests;
// unsigned, so that values such as 204 compare correctly where char is signed.
unsigned char Byte(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// Counts the comment lines from the reader's position without consuming them.
int32_t CountCommentLinesAhead(SourceReader& reader) {
  const int64_t saved = reader.Position();
  int32_t count = 0;
  while (!reader.AtEnd() && IsCommentLine(reader.ReadLine())) ++count;
  // The line that ended the count has been read as well, so the reader goes back to where it
  // stood.
  reader.Seek(saved);
  return count;
}

class FileScan {
 public:
  FileScan(Analysis& analysis, int32_t fileIdx, ScanDeferrals* deferrals)
      : a_(analysis), fileIdx_(fileIdx), file_(analysis.Files[fileIdx]), deferrals_(deferrals) {}

  // False when the file is a source file and could not be read.
  bool Run();

 private:
  bool DetectFormat(std::string_view firstLine);
  void CreateDeclarationsRecord();
  bool ClassifyLine(std::string_view line);
  void TrackComments(std::string_view line, bool startedProc);
  void FinishNewRecord(int32_t prev);

  Analysis& a_;
  int32_t fileIdx_;
  FileRecord& file_;
  ScanDeferrals* deferrals_;
  SourceReader reader_;
  int64_t lineNo_ = 0;
  // Line of the newest record's header, 0 for the declarations record; CodeLines is measured from
  // it.
  int64_t startLine_ = 0;
  int64_t commentStart_ = 0;      // file position of the last comment block's first line
  int64_t commentStartLine_ = 0;  // its line number
  int64_t linePos_ = 0;
};

bool FileScan::Run() {
  file_.IsBasic = query::IsSourceFileName(file_.Path);
  if (!file_.IsBasic) return true;
  std::string error;
  if (!reader_.Open(a_.files(), file_.Path, &error)) {
    a_.host().ShowNotice("Cannot read file '" + a_.files().ShownPath(file_.Path) + "': " + error);
    return false;
  }
  const std::string_view firstLine = reader_.ReadLine();
  // Seek leaves the window's bytes alone, so firstLine stays readable until the next ReadLine.
  reader_.Seek(1);
  const bool binary = DetectFormat(firstLine);
  a_.host().FileKindKnown(fileIdx_, binary);
  if (binary) {
    a_.host().BinaryFileFound();
    return true;
  }
  a_.TotalBytes += reader_.Length();

  bool first = true;
  while (!reader_.AtEnd()) {
    const int32_t prev = a_.NumProcs;
    if (first) {
      first = false;
      // Consumes no line: ClassifyLine looks at the newest record, so one of this file must exist
      // before the first line is classified. An empty file never gets here and has no record.
      CreateDeclarationsRecord();
    } else {
      linePos_ = reader_.Position();
      const std::string_view line = reader_.ReadLine();
      ++lineNo_;
      ++a_.TotalLines;
      // Blank lines are counted but not tracked, so they do not break a comment block.
      // ClassifyLine runs first, as an argument, so TrackComments already finds the new procedure
      // at NumProcs.
      if (!TrimRight(line).empty()) TrackComments(line, ClassifyLine(line));
    }
    if (a_.NumProcs > prev) FinishNewRecord(prev);
    a_.host().Yield();
    if (deferrals_ != nullptr && deferrals_->Stopped()) return true;
  }
  // Covers a last record that no End line closed: a module of 12 lines without procedures gets 12.
  if (file_.FirstProc != 0 && a_.Procs[a_.NumProcs].CodeLines == 0)
    a_.Procs[a_.NumProcs].CodeLines = static_cast<int32_t>(lineNo_ - startLine_);
  file_.CodeLines = static_cast<int32_t>(lineNo_);
  return true;
}

bool FileScan::DetectFormat(std::string_view firstLine) {
  if (ToUpperAscii(FileExt(file_.Path)) == "FRM") {
    file_.IsForm = true;
    if (Byte(firstLine, 0) == 255 && Byte(firstLine, 1) == 204) {
      file_.IsBinary = true;
      file_.Version = 2;
      // Positions are 1-based, so this is byte offset 15. The reader need not be put back, since
      // Run does not scan a binary file.
      reader_.Seek(16);
      file_.FormName = std::string(reader_.ReadLine());
    } else if (Byte(firstLine, 0) == '#' && Byte(firstLine, 1) == 204) {
      file_.IsBinary = true;
      file_.Version = 1;
    } else if (firstLine.size() >= 12 &&
               EqualsIgnoreCase(firstLine.substr(0, 12), "VERSION 2.00")) {
      file_.Version = 2;
      file_.FormName = ParseFormText(a_, reader_, fileIdx_);
    }
  } else if (Byte(firstLine, 0) == 252 && Byte(firstLine, 2) == 2 && firstLine.size() >= 3) {
    if (Byte(firstLine, 1) == 5) {
      file_.IsBinary = true;
      file_.Version = 2;
    } else if (Byte(firstLine, 1) == 1) {
      file_.IsBinary = true;
      file_.Version = 1;
    }
  }
  return file_.IsBinary;
}

void FileScan::CreateDeclarationsRecord() {
  ProcRecord& record = a_.AddProc();
  if (file_.IsForm) {
    record.Name = FixedText("(declarations of form " + file_.FormName + ")", kNameLength);
    // A form's declarations are listed from where the format detection left the reader; in other
    // files CommentPos stays 0 for this record.
    commentStart_ = reader_.Position();
    commentStartLine_ = lineNo_ + 1;
  } else {
    record.Name = "(declarations)";
  }
  record.IsDeclarations = true;
  record.FileIdx = fileIdx_;
  file_.FirstProc = a_.NumProcs;
}

// Returns whether the line started a procedure. Every statement phase 1 looks for starts
// with one of a few letters, so the prefix tests are chosen by the first one.
bool FileScan::ClassifyLine(std::string_view line) {
  const std::string_view statement = TrimLeft(line);
  // Setting bit 0x20 lowers an ASCII capital, so one comparison serves both cases.
  const char first = statement.empty() ? '\0' : static_cast<char>(statement[0] | 0x20);
  if (first == 'p' || first == 's' || first == 'f') {
    for (const HeaderKind& kind : kHeaders) {
      if (!StartsWithIgnoreCase(kind.prefix, statement)) continue;
      ProcRecord& proc = a_.AddProc();
      proc.Name = FixedText(NthIdent(line, kind.nameIdent), kNameLength);
      proc.IsFunction = kind.isFunction;
      proc.IsPublic = kind.isPublic && !file_.IsForm;
      proc.FileIdx = fileIdx_;
      ParseParams(a_, line, a_.NumProcs);
      return true;
    }
  }
  // Tested before the split on IsDeclarations, so a Declare is taken wherever it stands in the
  // file.
  if (first == 'd' && StartsWithIgnoreCase("declare ", statement)) {
    if (ParseDeclare(a_, statement, line, fileIdx_, deferrals_ != nullptr)) {
      DeclareRecord& decl = a_.Declares[a_.NumDeclares];
      decl.FileIdx = fileIdx_;
      decl.Proc.DeclLine = static_cast<int32_t>(lineNo_);
      decl.Proc.CommentLines = 1;
      decl.Proc.CommentPos = linePos_;
    }
  } else if (first == 'o' && StartsWithIgnoreCase("option explicit", statement)) {
    file_.HasOptionExplicit = true;
  } else if (first == 'e' && (StartsWithIgnoreCase("end function", statement) ||
                              StartsWithIgnoreCase("end sub", statement))) {
    a_.Procs[a_.NumProcs].CodeLines = static_cast<int32_t>(lineNo_ - startLine_);
  }
  // The newest record decides the scope: module declarations are taken only until the first
  // procedure header, and what follows an End Sub still counts as local to that procedure.
  if (a_.Procs[a_.NumProcs].IsDeclarations) {
    if ((first == 'g' && StartsWithIgnoreCase("global ", statement)) ||
        (first == 'c' && StartsWithIgnoreCase("const ", statement)) ||
        (first == 'd' && StartsWithIgnoreCase("dim ", statement)))
      ParseModuleDecl(a_, fileIdx_, statement);
  } else if ((first == 'r' && StartsWithIgnoreCase("redim ", statement)) ||
             (first == 's' && StartsWithIgnoreCase("static ", statement)) ||
             (first == 'd' && StartsWithIgnoreCase("dim ", statement)) ||
             (first == 'c' && StartsWithIgnoreCase("const ", statement))) {
    ParseLocalDecl(a_, statement, a_.NumProcs, deferrals_);
  }
  return false;
}

void FileScan::TrackComments(std::string_view line, bool startedProc) {
  if (startedProc) {
    a_.Procs[a_.NumProcs].DeclLine = static_cast<int32_t>(lineNo_);
    // Without a comment block above, the listing starts at the header itself.
    if (commentStart_ == 0) {
      commentStart_ = linePos_;
      commentStartLine_ = lineNo_;
    }
    return;
  }
  const bool comment = IsCommentLine(line);
  // Only the first line of a block sets the start; any other non-blank line that is not a header
  // drops it.
  if (commentStart_ == 0 && comment) {
    commentStart_ = linePos_;
    commentStartLine_ = lineNo_;
  } else if (commentStart_ != 0 && !comment) {
    commentStart_ = 0;
  }
}

void FileScan::FinishNewRecord(int32_t prev) {
  const int32_t idx = a_.NumProcs;
  // The file's first procedure closes the declarations record. This needs the old startLine_, so
  // it comes before the update below.
  if (prev >= 1 && prev == file_.FirstProc)
    a_.Procs[prev].CodeLines = static_cast<int32_t>(lineNo_ - startLine_);
  startLine_ = lineNo_;
  ProcRecord& record = a_.Procs[idx];
  record.CommentPos = commentStart_;
  // The listing runs from CommentPos through the header, blank lines in the comment block
  // included, then the comment lines right after the header.
  const int64_t lookBack = commentStart_ != 0 ? lineNo_ - commentStartLine_ : 0;
  commentStart_ = 0;
  if (record.IsPublic) a_.AddPublicProc(record);
  record.FileIdx = fileIdx_;
  const int32_t ahead = CountCommentLinesAhead(reader_);
  record.CommentLines = record.IsDeclarations ? ahead : static_cast<int32_t>(lookBack + 1 + ahead);
  a_.GrowProcsIfNearFull();
}

}  // namespace

bool ScanFile(Analysis& analysis, int32_t fileIdx, ScanDeferrals* deferrals) {
  return FileScan(analysis, fileIdx, deferrals).Run();
}

}  // namespace vexilo
