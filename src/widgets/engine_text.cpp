#include "widgets/engine_text.h"

#include <QFile>
#include <QHash>
#include <QUtf8StringView>

#include "platform/code_page.h"

namespace vexilo::widgets {

QString FromSourceText(std::string_view bytes) {
  return QString::fromStdString(platform::Windows1252ToUtf8(bytes));
}

std::string ToSourceText(const QString& text) {
  static const QHash<char32_t, char> byteOf = [] {
    QHash<char32_t, char> table;
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString decoded = FromSourceText(std::string_view(&byte, 1));
      if (!decoded.isEmpty()) table.insert(decoded.toUcs4().value(0), byte);
    }
    return table;
  }();
  std::string bytes;
  for (char32_t c : text.toUcs4()) bytes += byteOf.value(c, '\0');
  return bytes;
}

QString FromHostPath(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToHostPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromEngineText(const std::string& bytes) {
  if (QUtf8StringView(bytes.data(), qsizetype(bytes.size())).isValidUtf8())
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  return FromSourceText(bytes);
}

}  // namespace vexilo::widgets
