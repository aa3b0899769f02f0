// The site's files on disk.
#include "exports/site_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "exports/site_names.h"

namespace vexilo::exports {

// Creates the site's directory, writes finished pages into it and supplies the markup that opens
// and closes a page. WriteSiteFile creates no directories, so MakeSiteDirectory has to succeed
// first. Both report failure by returning false and filling *error, which must not be null.
bool MakeSiteDirectory(const std::string& dir, std::string* error) {
  std::error_code code;
  if (std::filesystem::is_directory(dir, code)) return true;
  std::filesystem::create_directories(dir, code);
  if (!code && std::filesystem::is_directory(dir, code)) return true;
  *error = "Cannot create directory '" + dir +
           "': " + (code ? code.message() : std::string("not a directory"));
  return false;
}

bool WriteSiteFile(const std::string& dir, std::string_view name, std::string_view contents,
                   std::string* error) {
  const std::string path = dir + "/" + std::string(name);
  // Binary mode keeps the bytes as they are, with no newline translation.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "Cannot write file '" + path + "': " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // fclose may change errno, so the reason for a failed write is saved first. The close is checked
  // too, because buffered bytes may reach the disk only then, and a full disk shows up there.
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  *error = "Cannot write file '" + path + "': " + std::strerror(written ? errno : writeErrno);
  return false;
}

std::string PageStart(std::string_view titleHtml) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  page += titleHtml;
  page += "</title>\n<link rel=\"stylesheet\" href=\"";
  page += kStyleSheet;
  page += "\">\n</head>\n<body>\n";
  return page;
}

std::string_view PageEnd() {
  return "</body>\n</html>\n";
}

}  // namespace vexilo::exports
