// Message boxes of the desktop program: the engine's Message shown with its icon, title and
// buttons, and the beep. Tests queue the answers and read back what was shown instead.
#pragma once

#include <optional>
#include <vector>

#include "engine/host.h"

class QWidget;

namespace vexilo::widgets {

// Shows `message` modally over parent (or the active window). A queued answer is taken
// without showing anything; every message is recorded either way.
MessageAnswer ShowMessageBox(QWidget* parent, const Message& message);

// The system's beep; counted for tests.
void Beep();

// Test hooks: while answers are queued, boxes are not shown and take them in order; with the
// queue empty and auto-answering on, every box is answered OK unseen.
void QueueMessageAnswer(MessageAnswer answer);
void SetAutoAnswerMessages(bool on);
const std::vector<Message>& ShownMessages();
int BeepCount();
void ClearMessageRecord();

}  // namespace vexilo::widgets
