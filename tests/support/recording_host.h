// A host that records everything the engine reports, so tests can compare messages word for
// word and see which files were listed and what kind they turned out to be.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/host.h"

namespace vexilo::testing {

class RecordingHost : public EngineHost {
 public:
  MessageAnswer ShowMessage(const Message& message) override {
    messages.push_back(message);
    return nextAnswer;
  }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void FileListed(int fileIdx) override { listed.push_back(fileIdx); }
  void FileUnlisted(int fileIdx) override { unlisted.push_back(fileIdx); }
  void FileKindKnown(int fileIdx, bool binary) override { kinds[fileIdx] = binary; }
  void BinaryFileFound() override { binaryFound = true; }
  void SetCounter(Counter counter, long long value) override { counters[counter] = value; }
  void SetProjectTitle(const std::string& title) override { projectTitle = title; }
  void ProcsListed() override { ++procsListed; }
  void FinishRun(RunEnd end) override { runEnds.push_back(end); }
  bool StopRequested() override { return stopAfterChecks >= 0 && checks++ >= stopAfterChecks; }

  std::vector<Message> messages;
  std::vector<std::string> notices;
  std::vector<int> listed;    // FileListed, in order
  std::vector<int> unlisted;  // FileUnlisted, in order
  std::map<int, bool> kinds;  // FileKindKnown: binary by file
  std::map<Counter, long long> counters;
  std::string projectTitle;
  bool binaryFound = false;
  int procsListed = 0;
  std::vector<RunEnd> runEnds;
  MessageAnswer nextAnswer = MessageAnswer::Ok;
  int stopAfterChecks = -1;  // -1: never stop
  int checks = 0;
};

}  // namespace vexilo::testing
