#include "widgets/engine_text.h"

#include <QUtf8StringView>

#include "platform/code_page.h"

namespace vexilo::widgets {

QString FromEngineText(const std::string& bytes) {
  if (QUtf8StringView(bytes.data(), qsizetype(bytes.size())).isValidUtf8())
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  return QString::fromStdString(platform::Windows1252ToUtf8(bytes));
}

}  // namespace vexilo::widgets
