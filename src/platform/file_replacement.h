// Replacing a file whole. The new contents go to a temporary file beside the file replaced,
// are synced and renamed over it, and the directory is synced after, so that a failure, a
// terminating signal or a power loss leaves the old file or the new one, never a part. A link
// is written through to its target and stays a link; the new file keeps the old one's
// permission bits (a new file gets the umask's), and its owner where the process may give it.
#pragma once

#include <string>
#include <string_view>

namespace vexilo::platform {

// False with the error text, the old file as it was; what is not a regular file is refused.
bool ReplaceFileContents(const std::string& hostPath, std::string_view contents,
                         std::string* error);

// Removes the temporaries that replacing target left behind (a process killed outright) and
// that are older than a minute: this user's regular files named target + "." + six letters or
// digits, in target's directory.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace vexilo::platform
