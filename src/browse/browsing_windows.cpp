#include "browse/browsing_windows.h"

#include <QPointer>
#include <memory>

#include "browse/file_details_window.h"

namespace vexilo::browse {

void RegisterBrowsingWindows(Navigator& navigator, const BrowseContext& context) {
  // Each window's opener is added here as the window is built.
  auto fileDetails = std::make_shared<QPointer<FileDetailsWindow>>();
  navigator.Register(
      WindowKind::FileDetails, [&navigator, context, fileDetails](const ShowRequest& request) {
        if (request.fileIdx <= 0) return;
        if (!*fileDetails)
          *fileDetails = new FileDetailsWindow(navigator, context, context.mainWindow.data());
        (*fileDetails)->Show(request.fileIdx);
      });
}

}  // namespace vexilo::browse
