// A host that records everything the engine shows, so tests can compare messages word for
// word and look at the file and procedure lists.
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
  void AddFileRow(const std::string& row, int fileIdx) override { fileRows[fileIdx] = row; }
  void AppendToFileRow(int fileIdx, const std::string& suffix) override {
    fileRows[fileIdx] += suffix;
  }
  void SetCounter(Counter counter, long long value) override { counters[counter] = value; }
  void ShowBinaryCounterInRed() override { binaryRed = true; }
  void SetProjectTitle(const std::string& title) override { projectTitle = title; }
  void ClearProcList() override { procRows.clear(); }
  void AddProcRow(const std::string& row) override { procRows.push_back(row); }
  bool StopRequested() override { return stopAfterChecks >= 0 && checks++ >= stopAfterChecks; }

  std::vector<Message> messages;
  std::vector<std::string> notices;
  std::map<int, std::string> fileRows;
  std::map<Counter, long long> counters;
  std::vector<std::string> procRows;
  std::string projectTitle;
  bool binaryRed = false;
  MessageAnswer nextAnswer = MessageAnswer::Ok;
  int stopAfterChecks = -1;  // -1: never stop
  int checks = 0;
};

}  // namespace vexilo::testing
