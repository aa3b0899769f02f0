// vexilo: the desktop program. Start-up reads the settings and the command line, shows the
// main window and then opens the project it names, or asks for one.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTimer>
#include <string>
#include <vector>

#include "desktop/command_line.h"
#include "desktop/main_window.h"
#include "platform/host_files.h"
#include "platform/thread_stacks.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
  vexilo::platform::SetDefaultThreadStack(vexilo::platform::kWorkerThreadStack);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexilo"));
  QApplication::setDesktopFileName(QStringLiteral("vexilo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vexilo.png")));

  // Qt has taken its own options out; every other word is the program's.
  std::vector<std::string> words;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    words.push_back(QFile::encodeName(arguments[i]).toStdString());

  const vexilo::platform::HostFiles files(vexilo::platform::HostEnvironment::FromProcess());
  vexilo::settings::SettingsFile settings(files,
                                          vexilo::settings::SettingsEnvironment::FromProcess());
  vexilo::desktop::MainWindow window(files, settings);
  // Relative project paths are taken from the directory the program was started in.
  const std::string baseDir = QFile::encodeName(QDir::currentPath()).toStdString();
  window.StartUp(vexilo::desktop::ParseCommandLine(words, files, baseDir));
  QTimer::singleShot(0, &window, &vexilo::desktop::MainWindow::OpenStartProject);
  return QApplication::exec();
}
