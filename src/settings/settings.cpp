// The settings file: where it lives, the typed reads and the writes that create its directory.
#include "settings/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "platform/host_files.h"

namespace vexilo::settings {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SettingsEnvironment SettingsEnvironment::FromProcess() {
  SettingsEnvironment env;
  env.configHome = Getenv("XDG_CONFIG_HOME");
  env.home = Getenv("HOME");
  return env;
}

// Slashes at the end of the base go, so "/cfg//" gives "/cfg/vexilo/VEXILO.INI". An empty result
// makes every PutSetting fail.
std::string SettingsFilePath(const SettingsEnvironment& env) {
  // A relative $XDG_CONFIG_HOME is to be ignored, as if it were not set.
  std::string base;
  if (!env.configHome.empty() && env.configHome.front() == '/') {
    base = env.configHome;
  } else if (!env.home.empty()) {
    base = env.home + "/.config";
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // A base of "/" keeps its one slash and gives "/vexilo/VEXILO.INI".
  if (base != "/") base += '/';
  return base + "vexilo/" + std::string(kSettingsFileName);
}

// EnumDefault(1, 0, 1) gives "ENUM  1, 0 TO 1". GetIniValue takes the low limit after the first
// comma and the high one after the first "TO", so the order and the separators must stay.
std::string EnumDefault(int defaultValue, int lo, int hi) {
  return std::string(kEnumPrefix) + std::to_string(defaultValue) + ", " + std::to_string(lo) +
         " TO " + std::to_string(hi);
}

std::string DefaultText(const SettingKey& key) {
  if (key.kind == SettingKind::kChoice) return EnumDefault(key.defaultValue, key.lo, key.hi);
  return std::string(key.defaultValue != 0 ? kBooleanTrue : kBooleanFalse);
}

SettingsFile::SettingsFile(const platform::HostFiles& files, const SettingsEnvironment& env)
    : files_(files), path_(SettingsFilePath(env)) {}

IniValue SettingsFile::GetSetting(std::string_view section, std::string_view key,
                                  std::string_view defaultText) const {
  return GetIniValue(files_, section, key, defaultText, path_);
}

// No range is checked here, and a stored value without digits reads as 0, not as the default.
IniValue SettingsFile::GetSetting(std::string_view section, std::string_view key,
                                  int defaultValue) const {
  return GetIniValue(files_, section, key, defaultValue, path_);
}

// A stored number outside the range gives the default, not the nearest limit: with default 1 and
// range 0 to 1, a stored 5 reads as 1.
int SettingsFile::GetEnumSetting(std::string_view section, std::string_view key, int defaultValue,
                                 int lo, int hi) const {
  const IniValue value = GetSetting(section, key, EnumDefault(defaultValue, lo, hi));
  const int* number = std::get_if<int>(&value);
  return number != nullptr ? *number : defaultValue;
}

bool SettingsFile::PutSetting(std::string_view section, std::string_view key,
                              std::string_view value, std::string* error) {
  // EnsureDirectory returns true for an empty path, so without this check the write would go on
  // with no file name.
  if (path_.empty()) {
    if (error != nullptr)
      *error = "Couldn't write the settings: neither XDG_CONFIG_HOME nor HOME is set";
    return false;
  }
  // When the directory fails, the write is not tried and the error keeps the directory's message.
  return EnsureDirectory(error) && PutIniValue(files_, section, key, value, path_, error);
}

// Without this overload a string literal would convert to bool rather than to string_view, and be
// stored as "-1". Null is stored as an empty value.
bool SettingsFile::PutSetting(std::string_view section, std::string_view key, const char* value,
                              std::string* error) {
  return PutSetting(section, key, std::string_view(value != nullptr ? value : ""), error);
}

bool SettingsFile::PutSetting(std::string_view section, std::string_view key, int value,
                              std::string* error) {
  // The temporary string lives until the call returns, so the view of it stays valid.
  return PutSetting(section, key, std::string_view(std::to_string(value)), error);
}

bool SettingsFile::PutSetting(std::string_view section, std::string_view key, bool value,
                              std::string* error) {
  return PutSetting(section, key, std::string_view(value ? "-1" : "0"), error);
}

// A kBoolean key comes back as a bool; a kChoice key comes back as an int and counts as on when it
// is not 0.
bool SettingsFile::GetFlag(const SettingKey& key) const {
  const IniValue value = GetSetting(key.section, key.key, DefaultText(key));
  if (const bool* flag = std::get_if<bool>(&value)) return *flag;
  const int* number = std::get_if<int>(&value);
  return number != nullptr && *number != 0;
}

int SettingsFile::GetChoice(const SettingKey& key) const {
  const IniValue value = GetSetting(key.section, key.key, DefaultText(key));
  if (const int* number = std::get_if<int>(&value)) return *number;
  const bool* flag = std::get_if<bool>(&value);
  return flag != nullptr && *flag ? 1 : 0;
}

// The argument's type picks the overload: the bool writes "-1" or "0", the int "1" or "0". Both
// forms of on read back as true.
bool SettingsFile::PutFlag(const SettingKey& key, bool on, std::string* error) {
  if (key.storedAs == StoredAs::kCheckMark) return PutSetting(key.section, key.key, on, error);
  return PutSetting(key.section, key.key, on ? 1 : 0, error);
}

// The value should lie from lo to hi: the range is applied on reading, so GetChoice returns the
// default for a number outside it.
bool SettingsFile::PutChoice(const SettingKey& key, int value, std::string* error) {
  return PutSetting(key.section, key.key, value, error);
}

// Creates the missing directories above the file, private to the user as the XDG convention
// asks; a directory that exists under another case of its name is used as it is.
bool SettingsFile::EnsureDirectory(std::string* error) const {
  const std::string dir = path_.substr(0, path_.rfind('/'));
  platform::FileStat stat;
  if (dir.empty() || (files_.Stat(dir, &stat) && stat.isDirectory)) return true;
  // Goes from the top down, since mkdir makes one level at a time: "/home/u/.config" is tried as
  // "/home", "/home/u", then whole, when find returns npos. The search starts at 1 to pass over
  // the leading slash.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (!(files_.Stat(part, &stat) && stat.isDirectory)) {
      const std::string host = files_.Resolve(part);
      // EEXIST is let through because another process may have made the directory since Stat; the
      // check after the loop settles whether it is one.
      if (::mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) {
        // Building the message may change errno, so it is copied first.
        const int code = errno;
        if (error != nullptr)
          *error = "Couldn't create the settings directory " + host + ": " + std::strerror(code);
        return false;
      }
    }
    if (slash == std::string::npos) break;
  }
  // Catches a name that exists but is no directory, which mkdir also reports as EEXIST.
  if (files_.Stat(dir, &stat) && stat.isDirectory) return true;
  if (error != nullptr)
    *error = "Couldn't create the settings directory " + dir + ": " + std::strerror(ENOTDIR);
  return false;
}

}  // namespace vexilo::settings
