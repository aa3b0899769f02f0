// Private profile (INI) files read and written with the Windows conventions: sections in
// brackets, key=value lines, names matched ignoring case, CR LF line ends, bytes kept as read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vexilo::platform {
class HostFiles;
}

namespace vexilo::settings {

// The buffer a text value is read into; a read returns at most one character less.
inline constexpr std::size_t kProfileStringBuffer = 256;

// Typed defaults: a flag, or a bounded integer written "ENUM  1, 0 TO 1".
inline constexpr std::string_view kBooleanTrue = "BOOLEAN_TRUE";
inline constexpr std::string_view kBooleanFalse = "BOOLEAN_FALSE";
inline constexpr std::string_view kEnumPrefix = "ENUM  ";

// A value as read: its kind follows from the default that was passed.
using IniValue = std::variant<bool, int, std::string>;

// The lines of one profile file. Lookups follow the platform: the first section and the first
// key of a name count, a line starting with ";" is a comment, a line without "=" is no key.
// Changing a value rewrites or inserts one line and leaves every other byte as it was.
class ProfileText {
 public:
  ProfileText() = default;
  explicit ProfileText(std::string_view bytes);

  // The value with the blanks around it and one pair of enclosing quotes removed; nullopt
  // when the section or the key is not there.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Sets key=value, adding the key at the end of its section or the section at the end of
  // the text. False when the key already held exactly this value (nothing changed).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
  };

  // The index of the first header line of section; npos when there is none.
  std::size_t FindSection(std::string_view section) const;
  // The index of the first line of key after header; npos when the section has none.
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  void AppendSection(std::string_view section, std::string line);

  std::vector<Line> lines_;
};

// GetPrivateProfileString on a text: the value, else the default without its trailing
// spaces; either cut to bufferSize - 1 characters.
std::string ProfileString(const ProfileText& text, std::string_view section, std::string_view key,
                          std::string_view defaultText,
                          std::size_t bufferSize = kProfileStringBuffer);

// GetPrivateProfileInt on a text: the default when the key is missing, else the decimal
// number the value starts with: a sign allowed, 0 when there are no digits (an empty value
// too), wrapping over in 32 bits as the platform does.
int ProfileInt(const ProfileText& text, std::string_view section, std::string_view key,
               int defaultValue);

// The numeric value a text starts with, blanks before it skipped: a sign, then digits up to the
// first other character; 0 when there are none. Values beyond int are held at its limits.
int LeadingNumber(std::string_view text);

// Reads key of section from the profile file `file` (a host or DOS path). The default tells the
// kind of the result: kBooleanTrue/kBooleanFalse a flag; a text starting with "ENUM" in any case
// an integer kept within the range it states (else the default it states); an int an integer;
// any other text a text of at most 255 characters. A missing or unreadable file, section or key
// gives the default.
IniValue GetIniValue(const platform::HostFiles& files, std::string_view section,
                     std::string_view key, std::string_view defaultText, std::string_view file);
IniValue GetIniValue(const platform::HostFiles& files, std::string_view section,
                     std::string_view key, int defaultValue, std::string_view file);

// Writes key=value into section of `file`, creating the file, the section or the key as needed,
// through a temporary file renamed into place. An existing file that cannot be read is left
// alone. False with a message that names the file and the system's reason.
bool PutIniValue(const platform::HostFiles& files, std::string_view section, std::string_view key,
                 std::string_view value, std::string_view file, std::string* error);

}  // namespace vexilo::settings
