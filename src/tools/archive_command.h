// The list file the archiver reads and the archiver's command: the command text the user may
// edit, split into an argument list (never a shell), followed by the archive and the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace vexilo::tools {

enum class Archiver { Arj, Zip };

// Debian's arj asks before adding each file when given -q, which a program started without
// a terminal cannot answer; -y answers its questions yes.
inline constexpr std::string_view kDefaultArjCommand = "arj a -jm -y";
// p7zip reads "@" + a list file as PKZIP did.
inline constexpr std::string_view kDefaultZipCommand = "7z a -tzip";

std::string_view DefaultCommand(Archiver archiver);

// The command text split at blanks and tabs, then the archive, then the list file after
// ARJ's "!" or the ZIP archiver's "@"; empty when the command text has no word.
std::vector<std::string> ArchiverArguments(Archiver archiver, std::string_view commandText,
                                           const std::string& archivePath,
                                           const std::string& listFile);

// One line per path. Names stay as they are on disk, with LF line ends, since that is what
// the archivers of this platform read; dosNames writes them in the DOS character set (code
// page 437) with CR LF, for archives meant for DOS.
std::string ListFileText(const std::vector<std::string>& paths, bool dosNames);

// Writes the list file: to chosenPath, replacing it, or to a new uniquely named file in the
// temporary directory when chosenPath is empty (left there for the archiver). *written is the
// file's name, empty when no path was given (nothing then is written to a temporary file).
// False with a message when it cannot be written.
bool WriteListFile(const platform::HostFiles& files, const std::string& chosenPath,
                   const std::vector<std::string>& paths, bool dosNames, std::string* written,
                   std::string* error);

}  // namespace vexilo::tools
