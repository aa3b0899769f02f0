// The "Open Project" file dialog. Tests queue the answers instead of showing it.
#pragma once

#include <QString>
#include <string>

#include "engine/host.h"

class QWidget;

namespace vexilo::shell {

// The chosen file as a host path, or "" when cancelled. The dialog starts in the current
// directory; the request's filter is "description|patterns|...".
std::string AskProjectFileName(QWidget* parent, const FileDialogRequest& request);

// Tests: the next dialog returns `fileName` ("" for a cancel) without showing.
void QueueProjectFileName(const QString& fileName);
// How many times the dialog was asked for (shown or answered from the queue).
int ProjectFileDialogCount();
void ClearProjectFileDialogRecord();

}  // namespace vexilo::shell
