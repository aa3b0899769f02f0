// The problem report written into a collector instead of a destination.
#include "report/problem_changes.h"

#include <map>
#include <tuple>

#include "report/problem_report.h"
#include "report/report_writer.h"

namespace vexilo::report {
namespace {

// Collects the lines per section; the report's own title heading is passed over.
class ProblemCollector : public ReportWriter {
 public:
  // Nothing is reset here, so a collector serves a single run: titleSeen_ and lines keep their
  // state once set.
  void BeginReport() override {}
  void OutLine(std::string_view text) override { Add(text, ""); }
  void OutLine2(std::string_view left, std::string_view right) override { Add(left, right); }
  void OutHeading(std::string_view title, std::string_view) override {
    EndSection();
    // The report opens with its title heading, which only sets the flag. Each later heading opens
    // a section, after EndSection has closed the one before it.
    if (!titleSeen_) {
      titleSeen_ = true;
      return;
    }
    section_ = title;
    open_ = true;
  }
  void OutBoldLine(std::string_view text) override { Add(text, ""); }
  void SetBold(bool) override {}
  void SetItalic(bool) override {}
  void SetFont(int) override {}
  void OutPageBreak() override {}
  void EndReport() override { EndSection(); }
  bool IsRTFOutput() const override { return false; }

  std::vector<ProblemLine> lines;

 private:
  void Add(std::string_view text, std::string_view where) {
    linesInSection_ = true;
    // A lone "None" is dropped, yet it has already set linesInSection_, so an empty list leaves no
    // entry at all. With a right column, "None" is a real name and is kept.
    if (text != "None" || !where.empty())
      lines.push_back({section_, std::string(text), std::string(where)});
  }
  void EndSection() {
    // A heading closed without any line is itself the problem. EndReport calls this too, so a last
    // heading such as "EXE file title not specified" is not lost.
    if (open_ && !linesInSection_) lines.push_back({section_, "", ""});
    open_ = linesInSection_ = false;
  }

  bool titleSeen_ = false;
  bool open_ = false;
  bool linesInSection_ = false;
  std::string section_;
};

using LineKey = std::tuple<std::string, std::string, std::string>;

LineKey KeyOf(const ProblemLine& line) {
  return {line.section, line.text, line.where};
}

// The lines of from that are not matched, one for one, by a line of other.
std::vector<ProblemLine> Unmatched(const std::vector<ProblemLine>& from,
                                   const std::vector<ProblemLine>& other) {
  // Counts how often each line stands in other. If a line stands three times in from and twice in
  // other, the first two use up the count and the third is returned.
  std::map<LineKey, int> left;
  for (const ProblemLine& line : other) ++left[KeyOf(line)];
  std::vector<ProblemLine> result;
  for (const ProblemLine& line : from) {
    // A key that other lacks is inserted with count 0, so its line goes straight to the result.
    int& count = left[KeyOf(line)];
    if (count > 0)
      --count;
    else
      result.push_back(line);
  }
  return result;
}

}  // namespace

std::vector<ProblemLine> ProblemLines(const Analysis& analysis) {
  ProblemCollector collector;
  ProblemReport(collector, analysis);
  return std::move(collector.lines);
}

ProblemChanges CompareProblems(const Analysis& saved, const Analysis& now) {
  const std::vector<ProblemLine> before = ProblemLines(saved);
  const std::vector<ProblemLine> after = ProblemLines(now);
  // The order follows the fields of ProblemChanges: added first, then gone.
  return {Unmatched(after, before), Unmatched(before, after)};
}

}  // namespace vexilo::report
