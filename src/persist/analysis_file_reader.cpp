// The analysis file reader behind the driver's SavedAnalysis.
#include "persist/analysis_file_reader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/analysis.h"
#include "engine/library_procs.h"
#include "engine/ordered_jobs.h"
#include "engine/path_utils.h"
#include "engine/phase1/declare_statement.h"
#include "engine/phase2/dead_code.h"
#include "engine/query/file_kind.h"
#include "engine/query/file_procs.h"
#include "engine/text_utils.h"
#include "persist/analysis_text.h"
#include "persist/anl_items.h"
#include "persist/checksum_jobs.h"
#include "persist/parsed_section.h"
#include "persist/part_checksum.h"
#include "persist/reference_part.h"
#include "persist/section_parse_jobs.h"
#include "persist/section_stamp.h"

namespace vexilo::persist {
namespace {

constexpr std::size_t kSpentSectionBytes = std::size_t{1} << 20;

// Sections are found by path through an index of their headers, whatever the order of the
// project's files: the writer follows the project file, which is rarely sorted.
class AnalysisFileReader : public SavedAnalysis {
 public:
  explicit AnalysisFileReader(AnalysisText text)
      : text_(std::move(text)), items_(text_.view(), ItemReader::Borrow{}) {
    IndexSections();
  }
  // Sums the checksums of the sections and of the reference part ahead on worker threads,
  // as many as the run's jobs allow (none with one), and makes room in the tables for the
  // records of the files' sizes as saved, so loading the sections never moves them.
  void SumAhead(Analysis& a);

  void MatchSection(Analysis& a, int32_t fileIdx) override;
  bool LoadFileSection(Analysis& a, int32_t fileIdx) override;
  void BeginReferences(Analysis& a) override;
  bool ReadReferences(Analysis& a) override;
  bool HasReferences(const Analysis& a, int32_t fileIdx) const override {
    return refsRead_ && a.Files[fileIdx].Unchanged && refs_.HasSection(fileIdx);
  }
  void ApplyReferences(Analysis& a, int32_t fileIdx) override { refs_.Apply(a, fileIdx); }
  void ApplyReferencesAhead(Analysis& a, int threads, CallGathering* gathering) override {
    if (refsRead_) refs_.ApplyAhead(a, threads, gathering);
  }
  int64_t UnchangedSize(int32_t fileIdx) const override {
    const platform::FileStat* stat = MatchedStat(fileIdx);
    return stat ? stat->size : -1;
  }

  // The whole analysis as it was saved, into empty tables; false with the reason when the
  // file cannot give it.
  bool LoadAsSaved(Analysis& a, SavedStamps* stamps, std::string* error);

 private:
  // Where a section lies: from its path to the end of its "#END FILE" line.
  struct SectionPlace {
    std::size_t start = 0, afterPath = 0, end = 0;
    std::string_view trailer;
  };

  void IndexSections();
  const platform::FileStat* MatchedStat(int32_t fileIdx) const {
    const auto k = static_cast<std::size_t>(fileIdx);
    return k < matchedStats_.size() && matchedStats_[k] ? &*matchedStats_[k] : nullptr;
  }
  ChecksumJobs::Span SectionSpan(const SectionPlace& place, const SectionStamp& stamp) const;
  ChecksumJobs::Span GuessedReferenceSpan() const;
  void CountContext(const Analysis& a);
  bool ChecksumHolds(const SectionPlace& place, const SectionStamp& stamp);
  bool ReferencesHold(const Analysis& a, const ReferencePart& part) const;
  bool ReferenceChecksumHolds(const ReferencePart& part, std::size_t start);
  bool TakeReferences(Analysis& a);
  bool LoadParsedSection(Analysis& a, int32_t fileIdx);
  // The section at the reader's position, parsed and added to the tables.
  bool ReadSection(Analysis& a, int32_t fileIdx);
  // Adds a parsed section's records; false when it no longer holds (stale_ set).
  bool AddSection(Analysis& a, int32_t fileIdx, ParsedSection& section);
  bool LibrariesHold(Analysis& a, const ParsedSection& section) const;
  void AddProcedures(Analysis& a, int32_t fileIdx, ParsedSection& section);
  bool ReadSavedReferences(ReferencePart& part, std::string* error);
  void ListSavedFiles(Analysis& a, const ReferencePart& part);
  bool LoadSavedFile(Analysis& a, int32_t fileIdx, std::string_view listedStamp,
                     SavedStamps* stamps, std::string* error);

  AnalysisText text_;
  ItemReader items_;  // over text_
  // Upper-cased path -> where its section lies; the first section wins.
  std::unordered_map<std::string, SectionPlace> sections_;
  SectionPlace matched_;
  SectionStamp matchedStamp_;
  // The size of the file found unchanged, as its one status read when it was matched.
  int64_t matchedSize_ = -1;
  // The status read when a file was found unchanged, by file: phase 2 asks for it again.
  std::vector<std::optional<platform::FileStat>> matchedStats_;
  bool stale_ = false;  // the section read no longer holds, though it is whole
  // The phase-1 context of the files before the one being matched, summed as they come.
  PhaseOneContext context_;
  int32_t identsCounted_ = 0, declaresCounted_ = 0;
  std::size_t afterSections_ = std::string::npos;  // position after "#END FILES"
  bool refsBegun_ = false;  // by BeginReferences, and refsRead_ tells whether they hold
  bool refsRead_ = false;
  ReferencePart refs_;
  ChecksumJobs checksums_;   // after items_, whose text it reads
  SectionParseJobs parses_;  // so too
  // The sections added to the tables, what is left of them freed with the reader: freeing
  // them in their files' turns took a tenth of phase 1. Only those of fewer bytes than
  // kSpentSectionBytes: a few big ones are quickly freed and would hold megabytes.
  std::vector<std::unique_ptr<ParsedSection>> spent_;
  // Loading as saved: the declarations keep the libraries they had, found or not.
  bool asSaved_ = false;
};

void AnalysisFileReader::IndexSections() {
  items_.Line();  // the header, checked already
  std::string path;
  SectionPlace place;
  place.start = items_.Position();
  while (items_.NameOrMarker(kEndFiles, &path)) {
    place.trailer = items_.Trailer();
    place.afterPath = items_.Position();
    const bool ended = items_.SkipToMarker(kEndFile);
    place.end = items_.Position();
    sections_.emplace(ToUpperAscii(path), place);
    if (!ended) return;
    place.start = items_.Position();
  }
  if (items_.ok()) afterSections_ = items_.Position();
  // A damaged header ends the index; the sections before it stay usable.
}

// Adds the public Declares and globals that the files before this one gave.
void AnalysisFileReader::CountContext(const Analysis& a) {
  if (identsCounted_ > a.NumIdents || declaresCounted_ > a.NumDeclares) {
    context_ = PhaseOneContext();
    identsCounted_ = declaresCounted_ = 0;
  }
  for (; declaresCounted_ < a.NumDeclares; ++declaresCounted_) {
    const ProcRecord& proc = a.Declares[declaresCounted_ + 1].Proc;
    if (proc.IsPublic) context_.AddPublicDeclare(proc.Name);
  }
  for (; identsCounted_ < a.NumIdents; ++identsCounted_) {
    const IdentRecord& ident = a.Idents[identsCounted_ + 1];
    if (ident.IsGlobal) context_.AddGlobal(ident.Name());
  }
}

// A file is unchanged when its size and time to the nanosecond are the saved ones, and the
// files before it gave phase 1 the same names; a section without a stamp never is.
void AnalysisFileReader::MatchSection(Analysis& a, int32_t fileIdx) {
  CountContext(a);
  matchedSize_ = -1;
  FileRecord& file = a.Files[fileIdx];
  const auto found = sections_.find(ToUpperAscii(file.Path));
  if (found == sections_.end()) return;
  matched_ = found->second;
  // A path listed twice uses its section once.
  sections_.erase(found);
  items_.ClearError();
  items_.Seek(matched_.afterPath);
  items_.Item();  // the date-time an older reader compares
  // The file's status as a worker read it ahead, else read now.
  platform::FileStat stat;
  if (items_.ok() && ParseSectionStamp(matched_.trailer, &matchedStamp_) &&
      (parses_.TakeStat(matched_.afterPath, &stat) || a.files().Stat(file.Path, &stat)) &&
      !stat.isDirectory && matchedStamp_.fileStamp == FileStampText(stat) &&
      matchedStamp_.context == context_.sum()) {
    file.Unchanged = true;
    matchedSize_ = stat.size;
    const auto k = static_cast<std::size_t>(fileIdx);
    if (matchedStats_.size() <= k) matchedStats_.resize(k + 1);
    matchedStats_[k] = stat;
  }
}

ChecksumJobs::Span AnalysisFileReader::SectionSpan(const SectionPlace& place,
                                                   const SectionStamp& stamp) const {
  const std::size_t trailerAt = items_.OffsetOf(place.trailer);
  return {place.start, trailerAt + stamp.checkOffset, trailerAt + place.trailer.size(), place.end};
}

// Where the reference part's checksum would lie in a whole file: glued to the last
// pseudo-section's name, covering the part up to the end of "#END REFS". A guess only: the
// span read later is summed afresh when it is another.
ChecksumJobs::Span AnalysisFileReader::GuessedReferenceSpan() const {
  const std::string_view text = items_.Text();
  const std::string_view startRefs(kStartRefs);
  if (afterSections_ == std::string::npos ||
      text.compare(afterSections_, startRefs.size(), startRefs) != 0)
    return {};
  std::size_t start = afterSections_ + startRefs.size();
  if (start < text.size() && text[start] == '\r') ++start;
  if (start < text.size() && text[start] == '\n') ++start;
  const std::string quotedName = '"' + std::string(kListedSection) + '"';
  const std::size_t name = text.rfind(quotedName);
  const std::size_t endRefs = text.rfind(kEndRefs);
  if (name == std::string_view::npos || endRefs == std::string_view::npos || name < start)
    return {};
  std::size_t end = endRefs + std::string_view(kEndRefs).size();
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  const std::size_t checkAt = name + quotedName.size();
  std::size_t afterCheck = checkAt;
  while (afterCheck < endRefs && text[afterCheck] != ',' && text[afterCheck] != '\r' &&
         text[afterCheck] != '\n')
    ++afterCheck;
  PartCheck check;
  ParsePartCheck(text.substr(checkAt, afterCheck - checkAt), &check);
  return {start, checkAt, afterCheck, end, check.chunk};
}

// The size in a stamp " SIZE NANOS"; 0 when there is none.
int64_t StampedSize(std::string_view stamp) {
  int64_t size = 0;
  if (stamp.size() > 1) std::from_chars(stamp.data() + 1, stamp.data() + stamp.size(), size);
  return size;
}

void AnalysisFileReader::SumAhead(Analysis& a) {
  // In file order, so the sections phase 1 checks first are summed first; the reference
  // part, checked after phase 1, last.
  std::vector<ChecksumJobs::Span> spans;
  spans.reserve(sections_.size() + 1);
  int64_t savedBytes = 0;
  for (const auto& [key, place] : sections_) {
    SectionStamp stamp;
    if (!ParseSectionStamp(place.trailer, &stamp)) continue;
    spans.push_back(SectionSpan(place, stamp));
    savedBytes += StampedSize(stamp.fileStamp);
  }
  a.ReserveRecordRoom(savedBytes);
  std::sort(
      spans.begin(), spans.end(),
      [](const ChecksumJobs::Span& x, const ChecksumJobs::Span& y) { return x.start < y.start; });
  const ChecksumJobs::Span refs = GuessedReferenceSpan();
  if (refs.end > 0) spans.push_back(refs);
  const int threads = UsefulThreads(a.Jobs, static_cast<int64_t>(spans.size()),
                                    static_cast<int64_t>(items_.Text().size()));
  // The sections parsed in the order phase 1 asks for them, the project's files: started
  // first, since phase 1 wants them first (each thread start costs the caller some time).
  std::vector<SectionParseJobs::Span> parses;
  parses.reserve(sections_.size());
  for (int32_t i = 1; i <= a.NumFiles; ++i) {
    const auto found = sections_.find(ToUpperAscii(a.Files[i].Path));
    if (found != sections_.end())
      parses.push_back({found->second.afterPath, found->second.end, a.Files[i].Path});
  }
  parses_.Start(items_.Text(), std::move(parses), threads, a.files());
  checksums_.Start(items_.Text(), std::move(spans), threads);
  if (refs.end > 0) {
    // The reference part is read on threads of its own while phase 1 loads the sections.
    refs_.StartReading(
        items_.Text(), refs.start,
        UsefulThreads(a.Jobs, a.NumFiles, static_cast<int64_t>(items_.Text().size() - refs.start)));
  }
}

bool AnalysisFileReader::ChecksumHolds(const SectionPlace& place, const SectionStamp& stamp) {
  return checksums_.Holds(items_.Text(), SectionSpan(place, stamp), stamp.checksum);
}

bool AnalysisFileReader::LoadFileSection(Analysis& a, int32_t fileIdx) {
  const Analysis::Marks marks = a.Mark();
  const FileRecord before = a.Files[fileIdx];
  stale_ = false;
  if (!ChecksumHolds(matched_, matchedStamp_))
    items_.Fail(kBadFormat);
  else if (LoadParsedSection(a, fileIdx) && items_.ok()) {
    a.host().FileKindKnown(fileIdx, false);
    return true;
  }
  // A section counts only when read whole; what it added is taken back and the file is
  // analysed afresh. One that no longer holds is no damage and goes without a message.
  if (stale_) {
    a.RollBack(marks);
    a.Files[fileIdx] = before;
    a.Files[fileIdx].Unchanged = false;
    items_.ClearError();
    return false;
  }
  if (items_.ok()) items_.Fail(kBadFormat);
  Message message{items_.error(), MessageIcon::Exclamation};
  message.title = "Error loading analysis of file " + FileNameOnly(before.Path);
  a.host().ShowMessage(message);
  a.RollBack(marks);
  a.Files[fileIdx] = before;
  a.Files[fileIdx].Unchanged = false;
  items_.ClearError();
  return false;
}

// The section parsed ahead when it was, else read now.
bool AnalysisFileReader::LoadParsedSection(Analysis& a, int32_t fileIdx) {
  std::unique_ptr<ParsedSection> ahead = parses_.Take(matched_.afterPath);
  const bool added = ahead ? AddSection(a, fileIdx, *ahead) : ReadSection(a, fileIdx);
  // A big section goes at once: what it holds is more than its freeing costs.
  if (ahead && ahead->reader && ahead->reader->Text().size() < kSpentSectionBytes)
    spent_.push_back(std::move(ahead));
  return added;
}

bool AnalysisFileReader::ReadSection(Analysis& a, int32_t fileIdx) {
  ParsedSection parsed;
  return ParseSection(items_, parsed) && AddSection(a, fileIdx, parsed);
}

// A library that appeared or vanished since the save gives a declaration another file: the
// section no longer holds.
bool AnalysisFileReader::LibrariesHold(Analysis& a, const ParsedSection& section) const {
  if (asSaved_ || section.declarations == 0) return true;
  for (const ParsedSection::Procedure& parsed : section.procs)
    if (parsed.isDLL && DeclaredLibraryPath(a, parsed.declText) != parsed.libPath) return false;
  return true;
}

bool AnalysisFileReader::AddSection(Analysis& a, int32_t fileIdx, ParsedSection& section) {
  if (!LibrariesHold(a, section)) {
    stale_ = true;
    return false;
  }
  FileRecord& file = a.Files[fileIdx];
  file.IsBasic = true;
  file.IsBinary = false;
  // Loading as saved, the size is the saved one (added by the caller).
  if (!asSaved_) {
    platform::FileStat stat;
    if (matchedSize_ >= 0)
      a.TotalBytes += matchedSize_;
    else if (a.files().Stat(file.Path, &stat))
      a.TotalBytes += stat.size;
  }
  file.IsForm = section.isForm;
  file.FormName = section.formName;
  file.CodeLines = section.codeLines;
  file.IsMinimizable = section.isMinimizable;
  file.IsMDIChild = section.isMDIChild;
  file.IsMDIForm = section.isMDIForm;
  file.HasOptionExplicit = section.hasOptionExplicit;
  file.Version = section.version;
  a.TotalLines += file.CodeLines;
  AddProcedures(a, fileIdx, section);
  // A name repeated in the section goes the way AddIdent takes it; the others need no check.
  uint32_t position = 0;
  std::size_t nextRepeated = 0;
  const std::vector<uint32_t>& repeated = section.repeatedIdentifiers;
  ForEachIdentifier(section, [&](const ParsedIdentifier& ident) {
    const bool repeats = nextRepeated < repeated.size() && repeated[nextRepeated] == position;
    if (repeats) ++nextRepeated;
    ++position;
    const int32_t before = a.NumIdents;
    if (section.identifiersChecked && !repeats)
      a.AddFirstIdent(fileIdx, "", ident.name, ident.extra, ident.typeName);
    else
      a.AddIdent(fileIdx, "", ident.name, ident.extra, ident.typeName);
    // A repeat adds nothing, and the last entry is another identifier's.
    if (a.NumIdents > before) {
      a.Idents[a.NumIdents].IsGlobal = ident.isGlobal;
      a.Idents[a.NumIdents].IsConst = ident.isConst;
    }
    a.host().Yield();
  });
  // The moved-out records go with the section, as the procedures' do.
  a.AddFileControls(fileIdx, section.controls);
  a.host().Yield();
  // The procedures that are no declarations were added one after the other from FirstProc.
  const int32_t first = a.Files[fileIdx].FirstProc;
  a.AddScannedLocals(first, section.localCounts, section.locals, std::move(section.localTexts));
  return true;
}

// The declarations go to their own table and the other procedures to theirs, each in order,
// so the procedures go in at once.
void AnalysisFileReader::AddProcedures(Analysis& a, int32_t fileIdx, ParsedSection& section) {
  if (section.declarations != 0) {
    for (ParsedSection::Procedure& parsed : section.procs) {
      if (!parsed.isDLL) continue;
      // As in phase 1, a declaration whose library cannot get an entry is not recorded.
      const int32_t library = a.LibraryFile(std::string(parsed.libPath));
      if (library != 0) {
        a.AddDeclare(parsed.alias, parsed.declText, parsed.Record(library));
        a.Declares[a.NumDeclares].FileIdx = fileIdx;
      }
      a.host().Yield();
    }
  }
  // What was moved out of them goes with the section: freeing the blocks of the workers'
  // arenas here cost phase 1 about a millisecond, and keeping them raises no peak.
  a.AddFileProcs(fileIdx, section.records, section.publicNames);
  a.host().Yield();
}

void AnalysisFileReader::BeginReferences(Analysis& a) {
  refsBegun_ = true;
  refsRead_ = TakeReferences(a);
}

bool AnalysisFileReader::ReadReferences(Analysis& a) {
  if (!refsBegun_) BeginReferences(a);
  refsBegun_ = false;
  if (refsRead_) refs_.FinishResolve();
  return refsRead_;
}

// Reads and checks the reference part and begins resolving it, the part then in refs_; false
// when it is not to be used.
bool AnalysisFileReader::TakeReferences(Analysis& a) {
  if (afterSections_ == std::string::npos) return false;
  items_.ClearError();
  items_.Seek(afterSections_);
  if (items_.AtEnd() || items_.Line() != kStartRefs) return false;
  const std::size_t start = items_.Position();
  // The part read ahead, when its reading was begun at open.
  ReferencePart part = refs_.ReadingAhead() ? std::move(refs_) : ReferencePart();
  const int threads =
      UsefulThreads(a.Jobs, a.NumFiles, static_cast<int64_t>(items_.Text().size() - start));
  if (!part.ReadOnThreads(items_, threads) || !ReferenceChecksumHolds(part, start)) {
    // A damaged reference part is not used at all: phase 2 reads every file instead.
    Message message{"Cannot load procedure references", MessageIcon::Exclamation};
    message.title = items_.ok() ? kBadFormat : items_.error();
    a.host().ShowMessage(message);
    return false;
  }
  if (!ReferencesHold(a, part)) return false;
  refs_ = std::move(part);
  refs_.BeginResolve(a, threads);
  return true;
}

// The part's checksum covers it from after "#START REFS" to the end of "#END REFS", without
// itself; a part of an older writer has none and is read as it is.
bool AnalysisFileReader::ReferenceChecksumHolds(const ReferencePart& part, std::size_t start) {
  if (!part.HasListed()) return true;
  const std::string_view trailer = part.ListedTrailer();
  PartCheck check;
  if (!ParsePartCheck(trailer, &check)) return false;
  const std::size_t checkAt = items_.OffsetOf(trailer);
  return checksums_.Holds(
      items_.Text(), {start, checkAt, checkAt + trailer.size(), items_.Position(), check.chunk},
      check.sum);
}

// The saved references are the fresh ones only when every listed file is unchanged and the
// project lists the same files in the same order: a change anywhere else can make a word of
// an unchanged file resolve to another procedure or identifier.
bool AnalysisFileReader::ReferencesHold(const Analysis& a, const ReferencePart& part) const {
  if (!part.HasListed()) return false;
  const auto& listed = part.Listed();
  std::size_t k = 0;
  for (int32_t i = 1; i <= a.NumFiles; ++i) {
    const FileRecord& file = a.Files[i];
    if (file.IsLibrary) continue;
    // A file found unchanged in phase 1 is taken as phase 1 saw it.
    const platform::FileStat* matched = MatchedStat(i);
    if (k >= listed.size() || listed[k].path != file.Path ||
        listed[k].stamp != (matched ? FileStampText(*matched) : FileStampText(a, file.Path)))
      return false;
    if (file.IsBasic && !file.IsBinary && !file.Unchanged) return false;
    ++k;
  }
  return k == listed.size();
}

bool AnalysisFileReader::ReadSavedReferences(ReferencePart& part, std::string* error) {
  items_.ClearError();
  if (afterSections_ != std::string::npos) items_.Seek(afterSections_);
  if (afterSections_ == std::string::npos || items_.AtEnd() || items_.Line() != kStartRefs) {
    *error = afterSections_ == std::string::npos
                 ? kBadFormat
                 : "The saved analysis holds no procedure references: it was saved before "
                   "phase 2 ended.";
    return false;
  }
  const std::size_t start = items_.Position();
  if (!part.Read(items_) || !ReferenceChecksumHolds(part, start)) {
    *error = std::string("Cannot load procedure references: ") +
             (items_.ok() ? kBadFormat : items_.error().c_str());
    return false;
  }
  return true;
}

// The files in the saved order: the listed files when the part has them, else the
// sections in the order they were written.
void AnalysisFileReader::ListSavedFiles(Analysis& a, const ReferencePart& part) {
  if (part.HasListed()) {
    for (const ReferencePart::ListedFile& listed : part.Listed())
      a.AddFile(std::string(listed.path));
    return;
  }
  std::vector<std::pair<std::size_t, std::string>> written;
  for (const auto& [key, place] : sections_) {
    items_.Seek(place.start);
    std::string path;
    if (items_.NameOrMarker(kEndFiles, &path)) written.emplace_back(place.start, path);
  }
  std::sort(written.begin(), written.end());
  for (const auto& [start, path] : written) a.AddFile(path);
}

// One listed file: its section when it has one, else only its kind; and its stamp.
bool AnalysisFileReader::LoadSavedFile(Analysis& a, int32_t fileIdx, std::string_view listedStamp,
                                       SavedStamps* stamps, std::string* error) {
  FileRecord& file = a.Files[fileIdx];
  file.IsBasic = query::IsSourceFileName(file.Path);
  const auto found = sections_.find(ToUpperAscii(file.Path));
  if (found == sections_.end()) {
    // A Basic file without a section was saved as binary.
    file.IsBinary = file.IsBasic;
    stamps->Set(fileIdx, listedStamp);
    return true;
  }
  const SectionPlace place = found->second;
  sections_.erase(found);
  items_.ClearError();
  items_.Seek(place.afterPath);
  items_.Item();  // the date-time
  SectionStamp stamp;
  const bool stamped = ParseSectionStamp(place.trailer, &stamp);
  if (!items_.ok() || (stamped && !ChecksumHolds(place, stamp)) || !ReadSection(a, fileIdx) ||
      !items_.ok()) {
    *error = "Error loading analysis of file " + FileNameOnly(file.Path) + ": " +
             (items_.ok() ? kBadFormat : items_.error());
    return false;
  }
  const std::string_view saved = stamped ? std::string_view(stamp.fileStamp) : listedStamp;
  stamps->Set(fileIdx, saved);
  a.TotalBytes += StampedSize(saved);
  return true;
}

bool AnalysisFileReader::LoadAsSaved(Analysis& a, SavedStamps* stamps, std::string* error) {
  asSaved_ = true;
  ReferencePart part;
  if (!ReadSavedReferences(part, error)) return false;
  ListSavedFiles(a, part);
  const int32_t listed = a.NumFiles;
  for (int32_t i = 1; i <= listed; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const std::string_view stamp = part.HasListed() ? part.Listed()[k].stamp : std::string_view();
    if (!LoadSavedFile(a, i, stamp, stamps, error)) return false;
  }
  AppendLibraryProcs(a);
  a.SortPublicProcs(1, a.NumPublicProcs);
  a.AnalysisPhase = 1;
  part.Resolve(a);
  for (int32_t i = 1; i <= a.NumFiles; ++i) part.Apply(a, i);
  MarkAlive(a);
  a.AnalysisPhase = 2;
  a.AnalysisCompleted = true;
  a.BumpGeneration();
  return true;
}

}  // namespace

void SavedStamps::Set(int32_t fileIdx, std::string_view stamp) {
  if (fileIdx < 0) return;
  if (stamps_.size() <= static_cast<std::size_t>(fileIdx)) stamps_.resize(fileIdx + 1);
  stamps_[fileIdx].assign(stamp);
}

bool SavedStamps::Changed(const Analysis& now, int32_t savedFile, int32_t nowFile) const {
  if (savedFile < 0 || static_cast<std::size_t>(savedFile) >= stamps_.size()) return true;
  return stamps_[savedFile] != FileStampText(now, now.Files[nowFile].Path);
}

bool LoadAnalysisAsSaved(Analysis& a, const std::string& path, SavedStamps* stamps,
                         std::string* error) {
  *stamps = SavedStamps();
  a.ResetProject();
  a.ProjectPath = WithExtensionAsWritten(path, "mak");
  AnalysisText text;
  std::string readError;
  if (!ReadAnalysisText(a.files(), path, a.Jobs, &text, &readError)) {
    *error = "Cannot read analysis file '" + a.files().ShownPath(path) + "': " + readError;
    return false;
  }
  ItemReader header(text.view(), ItemReader::Borrow{});  // the header line only
  std::string rest(header.Line());
  const std::string word(TrimRight(GetWord(rest)));
  const double version = NumericValue(TrimRight(GetWord(rest)));
  if (word != "Analysis" || version < 2.1) {
    *error = "'" + a.files().ShownPath(path) + "' is not an analysis file this version can read.";
    return false;
  }
  AnalysisFileReader reader(std::move(text));
  if (reader.LoadAsSaved(a, stamps, error)) return true;
  a.ResetProject();
  return false;
}

std::unique_ptr<SavedAnalysis> OpenSavedAnalysis(Analysis& a, const std::string& path) {
  AnalysisText text;
  std::string error;
  if (!ReadAnalysisText(a.files(), path, a.Jobs, &text, &error)) {
    a.host().ShowNotice("Cannot read analysis file '" + a.files().ShownPath(path) + "': " + error);
    return nullptr;
  }
  ItemReader header(text.view(), ItemReader::Borrow{});  // the header line only
  std::string rest(header.Line());
  const std::string word(TrimRight(GetWord(rest)));
  const double version = NumericValue(TrimRight(GetWord(rest)));
  if (word != "Analysis") {
    a.host().ShowMessage({"The analysis file is corrupt. Reanalyzing the project from scratch.",
                          MessageIcon::Exclamation});
    return nullptr;
  }
  if (version < 2.1) {
    a.host().ShowMessage(
        {"Vexilo cannot load analyses saved with older versions of Vexilo. "
         "Reanalyzing the project from scratch.",
         MessageIcon::Exclamation});
    return nullptr;
  }
  auto reader = std::make_unique<AnalysisFileReader>(std::move(text));
  reader->SumAhead(a);
  return reader;
}

}  // namespace vexilo::persist
