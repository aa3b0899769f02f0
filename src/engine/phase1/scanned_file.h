// One file's phase 1 made apart from the project's tables: the scan fills tables of its own,
// on a worker thread, and notes what depends on the files before it; the merge on the
// caller's thread appends its records to the project's tables in file order, answers what
// was left open, and passes on what the scan would have told the host, so that the tables
// and the host's calls are those of a scan made on the project's tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/phase1/scan_deferrals.h"
#include "platform/host_files.h"

namespace vexilo {

class ScannedFile {
 public:
  // files: the project's file layer, copied (its caches are not shared between threads).
  explicit ScannedFile(const platform::HostFiles& files);
  ScannedFile(const ScannedFile&) = delete;
  ScannedFile& operator=(const ScannedFile&) = delete;

  // Scans Files entry fileIdx, given as the project file listed it, into these tables.
  void Scan(int32_t fileIdx, const FileRecord& listed, int32_t numFiles,
            const std::atomic<bool>* stop);
  // Appends what the scan found to the project's tables (its texts are moved there). False
  // when the source file could not be read, as ScanFile returns.
  bool MergeInto(Analysis& analysis);
  // Gives back the room of a big scan once it is merged.
  void Release();

 private:
  // What the scan told the host, in order.
  class RecordingHost : public EngineHost {
   public:
    struct Event {
      enum class Kind : uint8_t { Notice, KindKnown, BinaryFound } kind;
      std::string text;
      bool binary = false;
    };
    MessageAnswer ShowMessage(const Message&) override { return MessageAnswer::Ok; }
    void ShowNotice(const std::string& text) override {
      events.push_back({Event::Kind::Notice, text});
    }
    void FileKindKnown(int, bool binary) override {
      events.push_back({Event::Kind::KindKnown, {}, binary});
    }
    void BinaryFileFound() override { events.push_back({Event::Kind::BinaryFound, {}}); }
    void Replay(EngineHost& host, int32_t fileIdx) const;

    std::vector<Event> events;
  };

  void MergeProcsAndLocals(Analysis& a);

  platform::HostFiles files_;
  RecordingHost host_;
  Analysis tables_;
  ScanDeferrals deferrals_;
  int32_t fileIdx_ = 0;
  bool read_ = true;
};

}  // namespace vexilo
