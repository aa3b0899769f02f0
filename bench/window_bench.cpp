// vexilo-bench-window: the whole analysis of one project in the main window, which hosts the
// run (its lists, counters, progress and yields), against the same analysis with the console
// program's host.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/command_line.h"
#include "desktop/main_window.h"
#include "platform/thread_stacks.h"
#include "settings/settings.h"
#include "widgets/message_box.h"

namespace {

using vexilo::bench::Clock;
using vexilo::bench::Seconds;

constexpr const char* kProgram = "vexilo-bench-window";

constexpr const char* kUsage =
    "Usage: vexilo-bench-window [--size medium|max | --project PATH.MAK] [--work DIR]\n"
    "                           [--repeat K] [--real-display]\n"
    "\n"
    "Generates a project of the named size (default max) into DIR (default\n"
    "/tmp/vexilo-bench-SIZE) unless --project is given, then times its whole analysis with\n"
    "the console program's host and in the main window (opened as File > Open does), in K\n"
    "rounds (default 9) after an untimed one: best times, and the median of the rounds'\n"
    "ratios. The window runs on the offscreen platform unless QT_QPA_PLATFORM is set or\n"
    "--real-display asks for the real display. Settings are kept in a temporary directory.\n";

// The window's time is the run (OpenProjectFile) and the event processing that follows it
// until the filled lists are painted: a user waits for both.
struct WindowTiming {
  double seconds = 1e300;
  double run = 0;
  double settle = 0;
};

// What the window showed at the end of its last run.
struct WindowShown {
  vexilo::OpenResult result = vexilo::OpenResult::NotOpened;
  int32_t files = 0, procs = 0;
  QString procedures, phase;
  int fileRows = 0, procRows = 0;
  std::size_t messages = 0;
};

void ProcessPendingEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents(QEventLoop::AllEvents);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename T>
T* Child(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

// Each run in a new main window, shown and settled before the clock starts, so its tables
// are fresh as the console's are; the settings live in a temporary directory.
class WindowBench {
 public:
  explicit WindowBench(const vexilo::platform::HostFiles& files)
      : files_(files), settings_(files_, SettingsIn(configDir_.path())) {
    // The closing notice box of a run must not wait for a click.
    vexilo::widgets::SetAutoAnswerMessages(true);
  }
  ~WindowBench() { vexilo::widgets::SetAutoAnswerMessages(false); }

  bool Ready() const { return configDir_.isValid(); }

  // The timing of the run.
  WindowTiming Run(const std::string& mak) {
    auto window = std::make_unique<vexilo::desktop::MainWindow>(
        files_, settings_,
        vexilo::desktop::PrinterChoice{vexilo::dialogs::QtPrinter::Target::PdfFile,
                                       configDir_.path()});
    window->StartUp(vexilo::desktop::CommandLine{});
    ProcessPendingEvents();
    vexilo::widgets::ClearMessageRecord();
    const Clock::time_point start = Clock::now();
    shown_.result = window->OpenProjectFile(mak);
    const Clock::time_point ran = Clock::now();
    ProcessPendingEvents();
    const Clock::time_point settled = Clock::now();
    const WindowTiming timing{Seconds(start, settled), Seconds(start, ran), Seconds(ran, settled)};
    shown_.files = window->analysis().NumFiles;
    shown_.procs = window->analysis().NumProcs;
    shown_.procedures = Child<QLabel>(*window, "Procedures")->text();
    shown_.phase = Child<QLabel>(*window, "PhaseNr")->text();
    shown_.fileRows = Child<QListWidget>(*window, "FileList")->count();
    shown_.procRows = Child<QListView>(*window, "ProcList")->model()->rowCount();
    shown_.messages = vexilo::widgets::ShownMessages().size();
    window->ShutDown();
    window.reset();
    ProcessPendingEvents();
    return timing;
  }

  const WindowShown& shown() const { return shown_; }

 private:
  static vexilo::settings::SettingsEnvironment SettingsIn(const QString& dir) {
    vexilo::settings::SettingsEnvironment env;
    env.configHome = dir.toStdString();
    return env;
  }

  QTemporaryDir configDir_;
  const vexilo::platform::HostFiles& files_;
  vexilo::settings::SettingsFile settings_;
  WindowShown shown_;
};

const char* ResultWord(vexilo::OpenResult result) {
  switch (result) {
    case vexilo::OpenResult::Completed:
      return "completed";
    case vexilo::OpenResult::Stopped:
      return "stopped";
    case vexilo::OpenResult::NotOpened:
      break;
  }
  return "not opened";
}

int MessageLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

int main(int argc, char** argv) {
  // As the programs measured set it.
  vexilo::platform::SetDefaultThreadStack(vexilo::platform::kWorkerThreadStack);
  const bool display = std::find_if(argv + 1, argv + argc, [](const char* arg) {
                         return std::string(arg) == "--real-display";
                       }) != argv + argc;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    if (!display) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
               qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      vexilo::bench::Fail(kProgram, "--real-display needs DISPLAY or WAYLAND_DISPLAY set");
      return 2;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexilo"));

  // Qt has taken its own options out.
  std::vector<std::string> words;
  for (const QString& arg : QApplication::arguments()) words.push_back(arg.toStdString());
  std::vector<const char*> args;
  for (const std::string& w : words) args.push_back(w.c_str());
  vexilo::bench::BenchOptions options;
  options.size = "max";
  options.repeat = 9;  // rounds: one run of each is over in a tenth of a second
  std::string mak;
  const auto ownFlag = [](const std::string& arg) { return arg == "--real-display"; };
  if (!vexilo::bench::ParseBenchArgs(static_cast<int>(args.size()), args.data(), kProgram, kUsage,
                                     &options, ownFlag) ||
      !vexilo::bench::PrepareProject(kProgram, options, &mak))
    return 2;
  const vexilo::platform::HostFiles files(vexilo::platform::HostEnvironment::FromProcess());
  if (!files.IsRegularFile(mak)) {
    vexilo::bench::Fail(kProgram, "cannot read the project file " + mak);
    return 1;
  }

  WindowBench window(files);
  if (!window.Ready()) {
    vexilo::bench::Fail(kProgram, "cannot create a temporary settings directory");
    return 1;
  }

  // The two alternate, so a load that comes and goes on the machine meets both alike, and the
  // ratio is the median of the rounds' own; one analysis is in memory at a time, so each peak
  // is its own. A first round, untimed, gives both what a first run in the process pays for.
  const double restMb = vexilo::bench::CurrentRssMb();
  vexilo::bench::RunConsoleAnalysis(files, mak);
  window.Run(mak);
  double consoleSeconds = 1e300, consolePeakMb = 0, windowPeakMb = 0;
  WindowTiming best;
  std::vector<double> ratios;
  int32_t consoleProcs = 0, consoleFiles = 0;
  long long consoleCounter = -1;
  int consoleMessages = 0;
  bool consoleCompleted = true, windowCompleted = true, peaksOwn = true;
  for (int k = 0; k < options.repeat; ++k) {
    peaksOwn &= vexilo::bench::ResetPeakRss();
    double console = 0;
    {
      const std::unique_ptr<vexilo::bench::ConsoleRun> run =
          vexilo::bench::RunConsoleAnalysis(files, mak);
      console = run->seconds;
      consoleCompleted &= run->result == vexilo::OpenResult::Completed;
      consoleProcs = run->analysis.NumProcs;
      consoleFiles = run->analysis.NumFiles;
      consoleCounter = run->ProceduresCounter();
      consoleMessages = MessageLines(run->messages.str());
    }
    consoleSeconds = std::min(consoleSeconds, console);
    consolePeakMb = std::max(consolePeakMb, vexilo::bench::PeakRssMb());
    peaksOwn &= vexilo::bench::ResetPeakRss();
    const WindowTiming timing = window.Run(mak);
    if (timing.seconds < best.seconds) best = timing;
    ratios.push_back(timing.seconds / console);
    windowPeakMb = std::max(windowPeakMb, vexilo::bench::PeakRssMb());
    windowCompleted &= window.shown().result == vexilo::OpenResult::Completed;
  }
  const double ratio = vexilo::bench::Median(ratios);
  const WindowShown& shown = window.shown();

  std::printf(
      "\nProject %s on the %s platform; best of %d rounds, console and window alternating\n",
      mak.c_str(), QApplication::platformName().toUtf8().constData(), options.repeat);
  std::printf("%-52s %9s\n", "Whole analysis", "seconds");
  std::printf("%-52s %9.3f\n", "(a) console host (as vexilo-cli analyze)", consoleSeconds);
  std::printf("%-52s %9.3f\n", "(b) main window (OpenProjectFile + painting)", best.seconds);
  std::printf("%-52s %9.3f\n", "    of which the run (OpenProjectFile)", best.run);
  std::printf("%-52s %9.3f\n", "    of which the events after it", best.settle);
  std::printf("\nRatio window / console  %.3f  (%s 1.25; the median of the rounds' own)\n", ratio,
              ratio <= 1.25 ? "within" : "ABOVE");
  std::printf(
      "Console: %d files, %d procedure records, Procedures counter %lld, %s, %d message lines\n",
      consoleFiles, consoleProcs, consoleCounter, consoleCompleted ? "completed" : "NOT completed",
      consoleMessages);
  std::printf(
      "Window:  %d files, %d procedure records, Procedures label \"%s\", %s, %zu messages\n",
      shown.files, shown.procs, shown.procedures.toUtf8().constData(), ResultWord(shown.result),
      shown.messages);
  std::printf("         file list %d rows, procedure list %d rows; phase %s\n", shown.fileRows,
              shown.procRows, shown.phase.toUtf8().constData());
  std::printf(
      "\nPeak memory (VmHWM) %s: console %.1f MB (+%.1f), window %.1f MB (+%.1f);\n"
      "the process at rest (Qt loaded, no window) %.1f MB; MB = 10^6 bytes\n",
      peaksOwn ? "of each run" : "since start (could not be reset)", consolePeakMb,
      consolePeakMb - restMb, windowPeakMb, windowPeakMb - restMb, restMb);

  const bool same = shown.procedures == QString::number(consoleCounter) &&
                    shown.procs == consoleProcs && shown.files == consoleFiles;
  if (!same) std::printf("WARNING: the window's Procedures counter differs from the console's\n");
  if (!consoleCompleted || !windowCompleted)
    std::printf("WARNING: an analysis run did not complete\n");
  return same && consoleCompleted && windowCompleted ? 0 : 1;
}
