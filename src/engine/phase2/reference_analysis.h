// Phase 2: every word of every procedure body resolved against the tables, giving calls,
// file uses, identifier references and decision counts. A file is read into its findings
// without writing the tables, so that files can be read on worker threads; the findings are
// then applied to the tables in file order, which gives the same tables for any number of
// threads.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/phase2/file_marks.h"

namespace vexilo {

namespace platform {
class HostFiles;
}

class Analysis;

// The progress of phase 2 in bytes, over all files.
struct ByteProgress {
  int64_t finished = 0;  // bytes of the files done so far
};

// What reading one file found, in the order it was found. Repeats that would change nothing
// are left out: a second use of the same identifier, form or public procedure in the file,
// a second use of the same file by the file, a second call of the same procedure by the same
// procedure.
struct FileReferences {
  enum class Kind : uint8_t {
    IdentUse,   // from: the file, to: the Idents entry (alive, a reference)
    Call,       // from: the calling procedure, to: the called one
    FileUse,    // from: the file, to: the file it uses
    Decisions,  // from: the procedure, to: decisions to add (may be negative)
  };
  struct Finding {
    Kind kind;
    int32_t from;
    int32_t to;
  };
  std::vector<Finding> findings;
  bool read = false;      // the file is a text source and could be opened
  int64_t length = 0;     // its size, for the progress
  bool completed = true;  // false: the reading was stopped inside the file

  void Clear() {
    findings.clear();
    read = false;
    length = 0;
    completed = true;
  }
};

// How a file's reading reports as it goes: the run on the caller's thread moves the progress
// and yields, a worker only tests the stop flag.
class ReadingControl {
 public:
  virtual ~ReadingControl() = default;
  // Tested before each line that is resolved.
  virtual bool StopRequested() = 0;
  // After each such line; position: the 1-based file position after it.
  virtual void LineRead(int64_t /*position*/) {}
  // Before each word.
  virtual void WordFound() {}
};

// The marks one reader of files keeps between files; one per thread.
struct ReferenceMarks {
  TouchedMarks idents, procs, forms, usedFiles, callees;
  // Sized for the tables as they stand after phase 1.
  void Fit(const Analysis& analysis);
};

// Builds the identifier look-up table and loads the keyword list for phase 2.
void LoadPhaseTwoTables(Analysis& analysis);

// Reads one file's procedure bodies into `out`, reading the tables only; safe on several
// threads at once, each with its own marks and file layer.
void ReadFileReferences(const Analysis& analysis, const platform::HostFiles& files, int32_t fileIdx,
                        ReferenceMarks& marks, ReadingControl& control, FileReferences* out);
// Writes what was found into the tables.
void ApplyFileReferences(Analysis& analysis, const FileReferences& refs);

// Reading and applying one file on the caller's thread, with the host's progress, yield and
// stop request. False when the user stopped the run inside the file (what was found up to
// there is applied).
bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress,
                     ReferenceMarks& marks);
// The same with marks of its own.
bool AnalyzeFileRefs(Analysis& analysis, int32_t fileIdx, ByteProgress& progress);

}  // namespace vexilo
