// The watch polls from the window thread, so the message box needs no thread of its own.
#include "dialogs/archiver_watch.h"

#include <QWidget>
#include <string>
#include <utility>

#include "widgets/message_box.h"

namespace vexilo::dialogs {

ArchiverWatch::ArchiverWatch(std::unique_ptr<tools::ArchiverRun> run, QWidget* owner)
    : QObject(owner), run_(std::move(run)), owner_(owner) {
  connect(&timer_, &QTimer::timeout, this, &ArchiverWatch::Poll);
  timer_.start(kPollMs);
}

void ArchiverWatch::Poll() {
  std::string message;
  if (!run_->Ended(0, &message)) return;
  timer_.stop();
  if (!message.empty())
    widgets::ShowMessageBox(owner_.data(), Message{message, MessageIcon::Exclamation});
  deleteLater();
}

}  // namespace vexilo::dialogs
