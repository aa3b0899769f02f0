// The program's settings: VEXILO.INI in the user's configuration directory, read with typed
// defaults and written at the moment a choice changes; nothing is cached.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/profile_file.h"

namespace vexilo::platform {
class HostFiles;
}

namespace vexilo::settings {

inline constexpr std::string_view kSettingsFileName = "VEXILO.INI";

// What finding the settings file takes from the process environment; tests build their own.
struct SettingsEnvironment {
  std::string configHome;  // $XDG_CONFIG_HOME, used when it is an absolute path
  std::string home;        // $HOME

  static SettingsEnvironment FromProcess();
};

// $XDG_CONFIG_HOME/vexilo/VEXILO.INI, else $HOME/.config/vexilo/VEXILO.INI; empty when
// neither is known.
std::string SettingsFilePath(const SettingsEnvironment& env);

// The default text of a bounded integer: "ENUM  " & def & ", " & lo & " TO " & hi.
std::string EnumDefault(int defaultValue, int lo, int hi);

enum class SettingKind {
  kBoolean,  // a flag
  kChoice,   // an integer from lo to hi
};

// How a value is written: a menu check mark as -1 or 0, a check box as 1 or 0, a choice as
// its number.
enum class StoredAs { kCheckMark, kCheckBox, kNumber };

// One key the program keeps in the settings file.
struct SettingKey {
  std::string_view section;
  std::string_view key;
  SettingKind kind;
  int defaultValue;  // a flag's default is 1 (true) or 0 (false)
  int lo;
  int hi;
  StoredAs storedAs;
};

// clang-format off
inline constexpr SettingKey kOutputGray{
    "Output", "Gray", SettingKind::kBoolean, 0, 0, 0, StoredAs::kCheckMark};
inline constexpr SettingKey kOutputWinWord{
    "Output", "WinWord", SettingKind::kBoolean, 0, 0, 0, StoredAs::kCheckMark};
// 0 text, 1 Write, 2 Rich Text.
inline constexpr SettingKey kOutputFileType{
    "Output", "File type", SettingKind::kChoice, 0, 0, 2, StoredAs::kNumber};
// 0 a report, 1 the detail window.
inline constexpr SettingKey kOptionsDblClick{
    "Options", "DblClick", SettingKind::kChoice, 1, 0, 1, StoredAs::kNumber};
// 0 by name, 1 by file.
inline constexpr SettingKey kVariablesSortBy{
    "Variables", "SortBy", SettingKind::kChoice, 0, 0, 1, StoredAs::kNumber};
inline constexpr SettingKey kVariablesShowVars{
    "Variables", "ShowVars", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};
inline constexpr SettingKey kVariablesShowConsts{
    "Variables", "ShowConsts", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};
inline constexpr SettingKey kVariablesShowGlobal{
    "Variables", "ShowGlobal", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};
inline constexpr SettingKey kVariablesShowModuleLevel{
    "Variables", "ShowModuleLevel", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};
inline constexpr SettingKey kVariablesShowLive{
    "Variables", "ShowLive", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};
inline constexpr SettingKey kVariablesShowDead{
    "Variables", "ShowDead", SettingKind::kBoolean, 1, 0, 0, StoredAs::kCheckBox};

// Every key the program uses.
inline constexpr std::array<SettingKey, 11> kSettingKeys{
    kOutputGray, kOutputWinWord, kOutputFileType,
    kOptionsDblClick,
    kVariablesSortBy, kVariablesShowVars, kVariablesShowConsts, kVariablesShowGlobal,
    kVariablesShowModuleLevel, kVariablesShowLive, kVariablesShowDead};
// clang-format on

// The typed default GetSetting is given for a key: kBooleanTrue/kBooleanFalse or EnumDefault.
std::string DefaultText(const SettingKey& key);

// The settings file at a path fixed when it is made. Every read goes to the file; every write
// rewrites it, creating its directory on the first one. A failed write returns false with a
// message naming the file and the system's reason, and leaves the file as it was.
class SettingsFile {
 public:
  // files must outlive this object.
  SettingsFile(const platform::HostFiles& files, const SettingsEnvironment& env);

  const std::string& path() const { return path_; }

  IniValue GetSetting(std::string_view section, std::string_view key,
                      std::string_view defaultText) const;
  IniValue GetSetting(std::string_view section, std::string_view key, int defaultValue) const;
  int GetEnumSetting(std::string_view section, std::string_view key, int defaultValue, int lo,
                     int hi) const;

  bool PutSetting(std::string_view section, std::string_view key, std::string_view value,
                  std::string* error = nullptr);
  bool PutSetting(std::string_view section, std::string_view key, const char* value,
                  std::string* error = nullptr);
  bool PutSetting(std::string_view section, std::string_view key, int value,
                  std::string* error = nullptr);
  // A menu check mark: "-1" or "0".
  bool PutSetting(std::string_view section, std::string_view key, bool value,
                  std::string* error = nullptr);

  // The keys of kSettingKeys, read and written in their kind and stored form.
  bool GetFlag(const SettingKey& key) const;
  int GetChoice(const SettingKey& key) const;
  bool PutFlag(const SettingKey& key, bool on, std::string* error = nullptr);
  bool PutChoice(const SettingKey& key, int value, std::string* error = nullptr);

 private:
  bool EnsureDirectory(std::string* error) const;

  const platform::HostFiles& files_;
  std::string path_;
};

}  // namespace vexilo::settings
