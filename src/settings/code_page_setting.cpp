/*
 * Stores the chosen source code page as an integer setting and checks it against the offered pages
 * on reading, not on writing.
 */
#include "settings/code_page_setting.h"

#include "platform/source_code_page.h"

namespace vexilo::settings {

int GetSourceCodePage(const SettingsFile& settings) {
  const IniValue value =
      settings.GetSetting(kCodePageSection, kCodePageKey, platform::kDefaultCodePage);
  // The int default makes GetSetting return an int.
  const int* number = std::get_if<int>(&value);
  if (number == nullptr || platform::FindCodePage(*number) == nullptr)
    return platform::kDefaultCodePage;
  return *number;
}

bool PutSourceCodePage(SettingsFile& settings, int codePage, std::string* error) {
  return settings.PutSetting(kCodePageSection, kCodePageKey, codePage, error);
}

}  // namespace vexilo::settings
