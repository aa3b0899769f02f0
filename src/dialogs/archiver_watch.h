// Watches an archiver the packer started without waiting: the packer's window closes at
// once, and when the archiver fails this tells the user, over the window it was given.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "tools/archiver_run.h"

class QWidget;

namespace vexilo::dialogs {

class ArchiverWatch : public QObject {
  Q_OBJECT

 public:
  // Takes the started run; the watch lives as long as owner (or until the run ends) and
  // shows its failure over owner.
  ArchiverWatch(std::unique_ptr<tools::ArchiverRun> run, QWidget* owner);

  // How often the archiver is looked at.
  static constexpr int kPollMs = 100;

 private:
  void Poll();

  std::unique_ptr<tools::ArchiverRun> run_;
  QPointer<QWidget> owner_;
  QTimer timer_;
};

}  // namespace vexilo::dialogs
