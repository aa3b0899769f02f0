// Message boxes through QMessageBox, with the program's title and the icons of the messages.
#include "widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <deque>

#include "widgets/engine_text.h"

namespace vexilo::widgets {
namespace {

// State shared by the functions below for the life of the process: answers waiting to be given,
// and what has been shown and beeped so far.
struct MessageRecord {
  std::deque<MessageAnswer> queued;
  bool autoAnswer = false;
  std::vector<Message> shown;
  int beeps = 0;
};

MessageRecord& Record() {
  static MessageRecord record;
  return record;
}

// MessageIcon::None, like any value outside the enumeration, ends at NoIcon.
QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer ShowMessageBox(QWidget* parent, const Message& message) {
  MessageRecord& record = Record();
  // Recorded before an answer is chosen, so scripted, automatic and real boxes all appear in the
  // list.
  record.shown.push_back(message);
  // Queued answers win over auto-answering and are returned as they are, without a check against
  // the message's buttons.
  if (!record.queued.empty()) {
    const MessageAnswer answer = record.queued.front();
    record.queued.pop_front();
    return answer;
  }
  if (record.autoAnswer) return MessageAnswer::Ok;

  if (parent == nullptr) parent = QApplication::activeWindow();
  const QString title =
      FromEngineText(message.title.empty() ? std::string(kProgramTitle) : message.title);
  QMessageBox box(IconOf(message.icon), title, FromEngineText(message.text), QMessageBox::Ok,
                  parent);
  if (message.buttons == MessageButtons::OkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Makes Escape and the window's close button count as Cancel. With OK alone, Qt treats that
    // single button as the escape button, so the answer is Ok.
    box.setEscapeButton(QMessageBox::Cancel);
  }
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void Beep() {
  ++Record().beeps;
  QApplication::beep();
}

void QueueMessageAnswer(MessageAnswer answer) {
  Record().queued.push_back(answer);
}

void SetAutoAnswerMessages(bool on) {
  Record().autoAnswer = on;
}

// The reference is to the live list: later messages extend it and ClearMessageRecord empties it,
// so copy it to keep a snapshot.
const std::vector<Message>& ShownMessages() {
  return Record().shown;
}

int BeepCount() {
  return Record().beeps;
}

// Leaves auto-answering as it was; a test that switched it on has to switch it off itself.
void ClearMessageRecord() {
  MessageRecord& record = Record();
  record.queued.clear();
  record.shown.clear();
  record.beeps = 0;
}

}  // namespace vexilo::widgets
