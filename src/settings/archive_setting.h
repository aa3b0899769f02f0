// Whether the archive packer writes its list file for DOS archivers, as [Archive] DosNames:
// the names in the DOS character set with CR LF line ends. Off by default, since the
// archivers of this platform then find no file whose name is not plain ASCII.
#pragma once

#include "settings/settings.h"

namespace vexilo::settings {

inline constexpr SettingKey kArchiveDosNames{"Archive", "DosNames", SettingKind::kBoolean, 0,
                                             0,         0,          StoredAs::kCheckBox};

}  // namespace vexilo::settings
