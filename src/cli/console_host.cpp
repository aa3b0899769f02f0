// Messages, progress and the summary on the console.
#include "cli/console_host.h"

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "tools/project_icon.h"

namespace vexilo::cli {
namespace {

// The cases without a word of their own leave the switch and share the neutral "message".
const char* IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return "info";
    case MessageIcon::Exclamation:
      return "warning";
    case MessageIcon::Stop:
      return "error";
    case MessageIcon::None:
      break;
  }
  return "message";
}

constexpr int kBarWidth = 30;

}  // namespace

MessageAnswer ConsoleHost::ShowMessage(const Message& message) {
  // Quiet drops information only; warnings and errors are still printed. The answer is the same as
  // for a shown message.
  if (quiet_ && message.icon == MessageIcon::Information) return MessageAnswer::Ok;
  // Goes back to the line's start and erases the progress bar, so the message does not run into
  // it. The next draw puts the bar back below.
  if (drawn_) err_ << "\r\033[K";
  err_ << "vexilo-cli: " << IconWord(message.icon) << ": ";
  // The program's own title is left out because the line already starts with the program name.
  if (!message.title.empty() && message.title != kProgramTitle) err_ << message.title << ": ";
  err_ << message.text << "\n";
  return MessageAnswer::Ok;
}

void ConsoleHost::ShowNotice(const std::string& text) {
  if (drawn_) err_ << "\r\033[K";
  err_ << "vexilo-cli: " << text << "\n";
}

void ConsoleHost::FileStarted(int fileIdx) {
  if (!showProgress_ || analysis_ == nullptr) return;
  // The name is stored before drawing, so even if this draw is skipped the next one shows it.
  fileName_ = FileNameOnly(analysis_->Files[fileIdx].Path);
  DrawProgress(false);
}

void ConsoleHost::SetProgress(long long done, long long total) {
  done_ = done;
  total_ = total;
  if (showProgress_) DrawProgress(false);
}

// Redrawn at most ten times a second, so a terminal never slows the run.
void ConsoleHost::DrawProgress(bool force) {
  const auto now = std::chrono::steady_clock::now();
  // The first draw is let through because nothing is drawn yet. A skipped draw loses nothing, as
  // the counts are stored beforehand.
  if (!force && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  // Multiplying before dividing keeps the fraction: 50 of 200 gives 50 * 30 / 200 = 7 filled
  // cells, where 50 / 200 would give 0. A total of zero draws an empty bar instead of dividing by
  // it.
  const long long filled = total_ > 0 ? done_ * kBarWidth / total_ : 0;
  err_ << "\r\033[KPhase " << phase_ << " [";
  // The loop is bounded by the bar's width, so a done count above the total fills the bar but
  // cannot lengthen it.
  for (int i = 0; i < kBarWidth; ++i) err_ << (i < filled ? '#' : '.');
  err_ << "] " << fileName_ << std::flush;
  drawn_ = true;
}

// The console shows no icon, but loading it decides whether the project keeps the default.
void ConsoleHost::ShowProjectIcon(int formFileIdx) {
  if (analysis_ != nullptr) tools::LoadProjectIcon(*analysis_, formFileIdx);
}

void ConsoleHost::FinishRun(RunEnd /*end*/) {
  // Clears the bar so that the summary or next message starts on an empty line. Resetting drawn_
  // afterwards lets a later run draw at once.
  if (drawn_) err_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

void ConsoleHost::PrintSummary(std::ostream& out, bool completed) const {
  auto value = [&](Counter c) {
    // Looks the counter up without inserting it, as this method is const; one that was not set
    // prints as 0.
    const auto it = counters_.find(c);
    return it == counters_.end() ? 0LL : it->second;
  };
  out << "Files: " << value(Counter::AllFiles) << "\n"
      << "Source files: " << value(Counter::SourceFiles) << "\n"
      << "Text files: " << value(Counter::TextFiles) << "\n"
      << "Binary files: " << value(Counter::BinaryFiles) << "\n"
      << "Source lines: " << value(Counter::SourceLines) << "\n"
      << "Source size: " << value(Counter::SourceSize) << " kB\n"
      << "Procedures: " << value(Counter::Procedures) << "\n"
      << "Global procs: " << value(Counter::GlobalProcedures) << "\n"
      << "Phase: " << phase_ << "\n"
      << (completed ? "Ready!" : "User Break") << "\n";
  if (notRead_ > 0) out << "Files that could not be read: " << notRead_ << "\n";
}

}  // namespace vexilo::cli
