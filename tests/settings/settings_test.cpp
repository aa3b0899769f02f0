// The settings layer against real files in a temporary configuration directory: the profile
// file conventions, the typed defaults, the program's keys and writes that fail.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "settings/code_page_setting.h"
#include "settings/profile_file.h"
#include "support/temp_project.h"

namespace vexilo::settings {
namespace {

namespace fs = std::filesystem;
using vexilo::testing::ReadAll;

// Gives each test its own temporary configuration directory and a SettingsFile aimed at it. The
// directory starts without a vexilo folder, so a test decides for itself whether a settings file
// exists, and compares raw bytes through Ini() or typed values through settings_.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() : files_(platform::HostEnvironment{}), settings_(files_, Env()) {}

  // configHome is absolute and therefore wins over home. The home path does not exist, so a wrong
  // fallback to it would show up as missing values or failed writes instead of touching the user's
  // real settings.
  SettingsEnvironment Env() const {
    SettingsEnvironment env;
    env.configHome = dir_.dir().string();
    env.home = "/nonexistent-home";
    return env;
  }
  std::string IniPath() const { return dir_.Path("vexilo/VEXILO.INI"); }
  // Writes the bytes past the settings layer, so malformed files can be set up. settings_ is built
  // before this runs, and several tests call it repeatedly between reads, so they rely on a read
  // seeing the file as it is now.
  void WriteIni(const std::string& bytes) { dir_.WriteBytes("vexilo/VEXILO.INI", bytes); }
  std::string Ini() const { return ReadAll(IniPath()); }

  // Must stay the first member: members are built in declaration order, and the constructor calls
  // Env(), which reads dir_, to build settings_. files_ likewise has to come before settings_,
  // which receives it.
  vexilo::testing::TempProject dir_;
  platform::HostFiles files_;
  SettingsFile settings_;
};

// An absolute configHome wins, with or without a trailing slash; otherwise the path is built from
// home with .config added. With neither there is no path, only an empty string.
TEST(SettingsPathTest, ConfigHomeThenHome) {
  struct Case {
    const char* configHome;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/x/cfg", "/h", "/x/cfg/vexilo/VEXILO.INI"},
      {"/x/cfg/", "", "/x/cfg/vexilo/VEXILO.INI"},
      {"", "/h", "/h/.config/vexilo/VEXILO.INI"},
      {"relative/cfg", "/h", "/h/.config/vexilo/VEXILO.INI"},  // a relative one is ignored
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.configHome) + " | " + c.home);
    EXPECT_EQ(SettingsFilePath({c.configHome, c.home}), c.path);
  }
}

// The table runs in the same order as kSettingKeys and is compared by index, so a new or moved key
// has to be changed here too. An ENUM text holds the default first and then the range: "ENUM  1, 0
// TO 1" means 1, allowed from 0 to 1.
TEST_F(SettingsTest, EveryKeyHasItsTypedDefault) {
  struct Expected {
    std::string_view section;
    std::string_view key;
    const char* defaultText;
  };
  const Expected expected[] = {
      {"Output", "Gray", "BOOLEAN_FALSE"},
      {"Output", "WinWord", "BOOLEAN_FALSE"},
      {"Output", "File type", "ENUM  0, 0 TO 2"},
      {"Options", "DblClick", "ENUM  1, 0 TO 1"},
      {"Variables", "SortBy", "ENUM  0, 0 TO 1"},
      {"Variables", "ShowVars", "BOOLEAN_TRUE"},
      {"Variables", "ShowConsts", "BOOLEAN_TRUE"},
      {"Variables", "ShowGlobal", "BOOLEAN_TRUE"},
      {"Variables", "ShowModuleLevel", "BOOLEAN_TRUE"},
      {"Variables", "ShowLive", "BOOLEAN_TRUE"},
      {"Variables", "ShowDead", "BOOLEAN_TRUE"},
  };
  // An assertion and not an expectation, because the loop below indexes expected with the bounds
  // of kSettingKeys.
  ASSERT_EQ(std::size(expected), kSettingKeys.size());
  for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
    const SettingKey& key = kSettingKeys[i];
    SCOPED_TRACE(std::string(key.key));
    EXPECT_EQ(key.section, expected[i].section);
    EXPECT_EQ(key.key, expected[i].key);
    EXPECT_EQ(DefaultText(key), expected[i].defaultText);
    // Without a settings file every read gives the default.
    if (key.kind == SettingKind::kBoolean) {
      EXPECT_EQ(settings_.GetFlag(key), key.defaultValue != 0);
    } else {
      EXPECT_EQ(settings_.GetChoice(key), key.defaultValue);
    }
  }
  // The main window starts with both Output check marks off and the detail window chosen.
  EXPECT_EQ(settings_.GetSetting("Output", "Gray", "BOOLEAN_FALSE"), IniValue(false));
  EXPECT_EQ(settings_.GetSetting("Output", "WinWord", "BOOLEAN_FALSE"), IniValue(false));
  EXPECT_EQ(settings_.GetEnumSetting("Options", "DblClick", 1, 0, 1), 1);
  // Checked after all the reads above: asking for a value must leave the disk untouched, and only
  // a write may make the folder.
  EXPECT_FALSE(fs::exists(dir_.Path("vexilo"))) << "reading created something";
}

// Both 1 and -1 read as true. A key that is present but holds no number counts as 0, so ShowConsts
// and ShowLive turn false although their default is true; only a missing key falls back to the
// default. A choice outside its range also gives the default, so File type=3 reads as 0.
TEST_F(SettingsTest, StoredFormsOfTheProgramsKeys) {
  WriteIni(
      "[Output]\r\nGray=1\r\nWinWord=-1\r\nFile type=3\r\n"
      "[Options]\r\nDblClick=5\r\n"
      "[Variables]\r\nSortBy=1\r\nShowVars=0\r\nShowConsts=junk\r\nShowLive=\r\n");
  EXPECT_TRUE(settings_.GetFlag(kOutputGray));
  EXPECT_TRUE(settings_.GetFlag(kOutputWinWord));
  EXPECT_EQ(settings_.GetChoice(kOutputFileType), 0);   // outside 0..2
  EXPECT_EQ(settings_.GetChoice(kOptionsDblClick), 1);  // outside 0..1
  EXPECT_EQ(settings_.GetChoice(kVariablesSortBy), 1);
  EXPECT_FALSE(settings_.GetFlag(kVariablesShowVars));
  EXPECT_FALSE(settings_.GetFlag(kVariablesShowConsts));  // not a number: 0
  EXPECT_FALSE(settings_.GetFlag(kVariablesShowLive));    // an empty number: 0
  EXPECT_TRUE(settings_.GetFlag(kVariablesShowGlobal));   // missing: the default
}

TEST_F(SettingsTest, TheSourceCodePageIsWrittenAndReadBack) {
  EXPECT_EQ(GetSourceCodePage(settings_), 1252);  // no file yet
  ASSERT_TRUE(PutSourceCodePage(settings_, 932));
  // The first write creates the file with nothing but this section and key; the default 1252 read
  // just before was not stored.
  EXPECT_EQ(Ini(), "[Options]\r\nCodePage=932\r\n");
  EXPECT_EQ(GetSourceCodePage(settings_), 932);
  ASSERT_TRUE(PutSourceCodePage(settings_, 1251));
  EXPECT_EQ(GetSourceCodePage(settings_), 1251);
  // A page that is not offered, and text that is no number, read as the default.
  for (const char* stored : {"437", "65001", "junk", "", "-1252"}) {
    // The file is replaced for each stored text, and the DblClick line before CodePage shows that
    // the key is found behind another one in the same section.
    WriteIni(std::string("[Options]\r\nDblClick=0\r\nCodePage=") + stored + "\r\n");
    EXPECT_EQ(GetSourceCodePage(settings_), 1252) << stored;
  }
}

// The default text picks how the stored text is read: the two exact BOOLEAN sentinels give a flag,
// an ENUM text gives a number checked against its range, and other text gives a string with outer
// blanks and one matching pair of quotes removed.
TEST_F(SettingsTest, TextDefaultsTellTheKind) {
  struct Case {
    const char* line;
    const char* defaultText;
    IniValue expected;
  };
  // The range check applies to the stored number, not to the default: with "enum 9,1 to 3" a
  // stored 2 is kept, while 4 is rejected and gives 9, itself outside 1 to 3. Text such as "abc"
  // becomes 0 first, so it gives 0 where 0 is in range, not the default 1.
  const Case cases[] = {
      {"K=-1", "BOOLEAN_FALSE", true},
      {"K=0", "BOOLEAN_TRUE", false},
      {"K= 7x", "BOOLEAN_FALSE", true},
      {"Other=0", "BOOLEAN_TRUE", true},
      {"K=0", "ENUM  1, 0 TO 1", 0},
      {"K=-1", "ENUM  1, 0 TO 1", 1},
      {"K=abc", "ENUM  1, 0 TO 1", 0},
      {"K=2", "enum 9,1 to 3", 2},  // any case, any spacing
      {"K=4", "enum 9,1 to 3", 9},
      {"K=0", "ENUM  7", 0},  // no comma and no TO: the range is 0 to 0
      {"K=1", "ENUM  7", 7},
      {"Other=1", "ENUM  -2, -5 TO 5", -2},
      {"K=  hello  ", "x", std::string("hello")},
      {"K=\"  quoted  \"", "x", std::string("  quoted  ")},
      {"K='a\"b'", "x", std::string("a\"b")},
      {"K=\"a'", "x", std::string("\"a'")},  // quotes that do not match stay
      {"K=\"", "x", std::string("\"")},
      {"K=", "x", std::string()},
      {"K=;not a comment", "x", std::string(";not a comment")},
      {"K=a=b", "x", std::string("a=b")},
      {"Other=1", "  padded  ", std::string("  padded")},  // a default loses trailing spaces
      {"Other=1", "", std::string()},
      {"Other=1", "BOOLEAN_true", std::string("BOOLEAN_true")},  // sentinels are exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " with " + c.defaultText);
    // Section S holds just this one line, so the cases that start with "Other" leave K missing and
    // test the default alone.
    WriteIni("[S]\r\n" + std::string(c.line) + "\r\n");
    EXPECT_EQ(settings_.GetSetting("S", "K", c.defaultText), c.expected);
  }
}

// An integer default of 42 is returned only when K is missing; "abc" gives 0. Digits are read up
// to the first other character, so "0x10" stops after 0. 4294967297 is 2^32 + 1 and wraps to 1.
TEST_F(SettingsTest, IntegerDefaultsReadTheLeadingNumber) {
  struct Case {
    const char* line;
    int expected;
  };
  const Case cases[] =
      {
          {"Other=1", 42}, {"K=12abc", 12},     {"K=+5", 5},
          {"K=-3", -3},    {"K=abc", 0},        {"K=\" 9\"", 9},
          {"K=0x10", 0},   {"K=4294967297", 1}, {"K=-4294967297", -1},  // 32 bits, wrapping
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteIni("[S]\r\n" + std::string(c.line) + "\r\n");
    EXPECT_EQ(settings_.GetSetting("S", "K", 42), IniValue(c.expected));
  }
}

// Case and outer blanks are ignored on both sides, in the file and in the name asked for. Blanks
// inside a name count: "Filetype" does not find "file TYPE" and yields the default 0.
TEST_F(SettingsTest, NamesMatchIgnoringCaseAndBlanks) {
  WriteIni(
      "[output]\r\n  file TYPE  =  2 \r\n"
      "[ Options ]\r\n\tDblClick\t=\t0\r\n"
      "[Variables\r\nSortBy=1\r\n"  // a header without its bracket still counts
      "[Tools]Gray=-1\r\n"          // text after the bracket is not a key
      "[\xD1"
      "and\xFA]\r\nK=yes\r\n");
  EXPECT_EQ(settings_.GetChoice(kOutputFileType), 2);
  EXPECT_EQ(settings_.GetSetting("OUTPUT", "File Type", 0), IniValue(2));
  EXPECT_EQ(settings_.GetSetting(" Output ", "  File type ", 0), IniValue(2));
  // In the file, tabs around a key and its value are dropped, as the DblClick line shows. In the
  // section name asked for only spaces are, so this lookup finds no section and returns its
  // default.
  EXPECT_EQ(settings_.GetSetting("\tOutput", "File type", 0), IniValue(0));  // a tab stays
  EXPECT_EQ(settings_.GetSetting("Output", "Filetype", 0), IniValue(0));
  EXPECT_EQ(settings_.GetChoice(kOptionsDblClick), 0);
  EXPECT_EQ(settings_.GetChoice(kVariablesSortBy), 1);
  EXPECT_EQ(settings_.GetSetting("Tools", "Gray", 5), IniValue(5));
  // Windows-1252 letters fold too.
  EXPECT_EQ(settings_.GetSetting("\xF1"
                                 "AND\xDA",
                                 "k", ""),
            IniValue(std::string("yes")));
}

// The lookup stops at the first section with a matching name, even when the key is only in a later
// one: File type=2 stands in the second [Output], so the read gives the default 0.
TEST_F(SettingsTest, OnlyTheFirstSectionAndKeyOfANameCount) {
  WriteIni(
      "Gray=-1\r\n"  // before any section
      "[Output]\r\n;Gray=-1\r\nWinWord\r\nGray=0\r\nGray=-1\r\n"
      "[Output]\r\nWinWord=-1\r\nFile type=2\r\n"
      "[]\r\nK=nameless\r\n");
  EXPECT_FALSE(settings_.GetFlag(kOutputGray));     // the comment and the second line ignored
  EXPECT_FALSE(settings_.GetFlag(kOutputWinWord));  // a line without "=" is no key
  EXPECT_EQ(settings_.GetChoice(kOutputFileType), 0);
  EXPECT_EQ(settings_.GetSetting("Output", ";Gray", "d"), IniValue(std::string("d")));
  // An empty key matches nothing, whereas an empty section name, on the next line, does match the
  // "[]" header.
  EXPECT_EQ(settings_.GetSetting("Output", "", "d"), IniValue(std::string("d")));
  EXPECT_EQ(settings_.GetSetting("", "K", "d"), IniValue(std::string("nameless")));
}

// Pins the exact bytes a fresh file grows into. A new key goes to the end of its section, a new
// section follows a blank line, and a changed value stays in its place.
TEST_F(SettingsTest, FirstWritesCreateTheDirectoryAndTheFile) {
  ASSERT_TRUE(settings_.PutFlag(kOutputGray, true));
  struct stat st;
  ASSERT_EQ(::stat(dir_.Path("vexilo").c_str(), &st), 0);
  // Only the owner may enter or list the new settings directory.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Ini(), "[Output]\r\nGray=-1\r\n");

  ASSERT_TRUE(settings_.PutChoice(kOutputFileType, 2));
  ASSERT_TRUE(settings_.PutFlag(kVariablesShowVars, false));
  ASSERT_TRUE(settings_.PutFlag(kVariablesShowDead, true));
  ASSERT_TRUE(settings_.PutChoice(kOptionsDblClick, 0));
  ASSERT_TRUE(settings_.PutFlag(kOutputGray, false));
  // The stored form of true depends on the key: Gray was written as -1 above, while ShowDead is
  // written as 1. Both read back as true.
  EXPECT_EQ(Ini(),
            "[Output]\r\nGray=0\r\nFile type=2\r\n"
            "\r\n[Variables]\r\nShowVars=0\r\nShowDead=1\r\n"
            "\r\n[Options]\r\nDblClick=0\r\n");
  EXPECT_FALSE(settings_.GetFlag(kOutputGray));
  EXPECT_EQ(settings_.GetChoice(kOutputFileType), 2);
  EXPECT_FALSE(settings_.GetFlag(kVariablesShowVars));
  EXPECT_TRUE(settings_.GetFlag(kVariablesShowDead));
  EXPECT_EQ(settings_.GetChoice(kOptionsDblClick), 0);
}

TEST_F(SettingsTest, PutSettingConvertsToText) {
  // Ordinary overload resolution prefers bool to std::string for a string literal, since pointer
  // to bool is a built-in conversion. Choosing that here would store -1 instead of abc.
  ASSERT_TRUE(settings_.PutSetting("S", "Text", "abc"));  // a literal is text, not a flag
  ASSERT_TRUE(settings_.PutSetting("S", "Check", true));
  ASSERT_TRUE(settings_.PutSetting("S", "Number", 1));
  ASSERT_TRUE(settings_.PutSetting("S", "Padded", std::string(" x ")));
  EXPECT_EQ(Ini(), "[S]\r\nText=abc\r\nCheck=-1\r\nNumber=1\r\nPadded= x \r\n");
  // The blanks are written as given but trimmed on reading, so an unquoted padded text does not
  // come back unchanged.
  EXPECT_EQ(settings_.GetSetting("S", "Padded", ""), IniValue(std::string("x")));
}

// The file mixes a comment, a blank line, a foreign key and non-ASCII letters, all of which must
// survive three writes byte for byte.
TEST_F(SettingsTest, AWriteKeepsEveryOtherLine) {
  WriteIni(
      "; Vexilo settings\r\n"
      "[output]\r\n"
      "  gray = 0 \r\n"
      "Other=\xE9t\xE9\r\n"
      "\r\n"
      "[Tools]\r\n"
      "Editor=C:\\WRITE.EXE\r\n");
  ASSERT_TRUE(settings_.PutSetting("Output", "GRAY", true));
  // The new key goes after the last entry of [output] and before the blank line that parts it from
  // [Tools], so the spacing between sections stays.
  ASSERT_TRUE(settings_.PutSetting("OUTPUT", "File type", 1));
  ASSERT_TRUE(settings_.PutSetting("Tools", "Name",
                                   "Cmd_A\xF1"
                                   "adir"));
  EXPECT_EQ(Ini(),
            "; Vexilo settings\r\n"
            "[output]\r\n"
            "  gray = -1\r\n"  // the key keeps its spelling and spacing
            "Other=\xE9t\xE9\r\n"
            "File type=1\r\n"
            "\r\n"
            "[Tools]\r\n"
            "Editor=C:\\WRITE.EXE\r\n"
            "Name=Cmd_A\xF1"
            "adir\r\n");
  EXPECT_EQ(settings_.GetSetting("Tools", "Name", ""), IniValue(std::string("Cmd_A\xF1"
                                                                            "adir")));
}

TEST_F(SettingsTest, LineFeedOnlyAndUnfinishedFiles) {
  WriteIni("[Output]\nGray=-1\nFile type=2\n[Options]\nDblClick=0\n");
  EXPECT_TRUE(settings_.GetFlag(kOutputGray));
  EXPECT_EQ(settings_.GetChoice(kOutputFileType), 2);
  EXPECT_EQ(settings_.GetChoice(kOptionsDblClick), 0);
  ASSERT_TRUE(settings_.PutChoice(kOptionsDblClick, 1));
  // Only the line that was written gets CR LF; the untouched lines keep their bare LF.
  EXPECT_EQ(Ini(), "[Output]\nGray=-1\nFile type=2\n[Options]\nDblClick=1\r\n");

  // The last line has no line end. It must get one before anything is added, or the new key would
  // run on as part of Gray's value.
  WriteIni("[Output]\r\nGray=-1");
  ASSERT_TRUE(settings_.PutFlag(kOutputWinWord, true));
  EXPECT_EQ(Ini(), "[Output]\r\nGray=-1\r\nWinWord=-1\r\n");
  // The same unfinished line followed by a new section: CR LF first completes Gray, and a second
  // one makes the blank line before [Options].
  WriteIni("[Output]\r\nGray=-1");
  ASSERT_TRUE(settings_.PutChoice(kOptionsDblClick, 0));
  EXPECT_EQ(Ini(), "[Output]\r\nGray=-1\r\n\r\n[Options]\r\nDblClick=0\r\n");
}

// The limit of 255 characters applies to reading only. All 300 are stored, so the file keeps the
// whole text even though GetSetting returns its first 255.
TEST_F(SettingsTest, ALongTextIsKeptButReadCut) {
  std::string text;
  for (int i = 0; text.size() < 300; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(settings_.PutSetting("Output", "Last file", text));
  EXPECT_EQ(Ini(), "[Output]\r\nLast file=" + text + "\r\n");
  const IniValue read = settings_.GetSetting("Output", "Last file", "");
  EXPECT_EQ(read, IniValue(text.substr(0, 255)));
  // A long default is cut the same way.
  EXPECT_EQ(settings_.GetSetting("Output", "Missing", text), IniValue(text.substr(0, 255)));
}

// The stored -1 already means true, so the write succeeds without touching the file. The same
// inode shows that no new file took its place, and the blanks around "=" show that the line was
// not written again.
TEST_F(SettingsTest, AnUnchangedValueIsNotRewritten) {
  WriteIni("[Output]\r\nGray = -1\r\n");
  struct stat before;
  struct stat after;
  ASSERT_EQ(::stat(IniPath().c_str(), &before), 0);
  ASSERT_TRUE(settings_.PutFlag(kOutputGray, true));
  ASSERT_EQ(::stat(IniPath().c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(Ini(), "[Output]\r\nGray = -1\r\n");
}

// The write has to reach the file behind the link. Putting a new file in the link's place would
// leave the linked one with the old value.
TEST_F(SettingsTest, ALinkedSettingsFileStaysALink) {
  const std::string real = dir_.WriteBytes("dotfiles/vexilo.ini", "[Output]\r\nGray=0\r\n");
  fs::create_directories(dir_.Path("vexilo"));
  fs::create_symlink(real, IniPath());
  ASSERT_TRUE(settings_.PutFlag(kOutputGray, true));
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_EQ(ReadAll(real), "[Output]\r\nGray=-1\r\n");
}

// Each entry would be read back as something else: a line break in the value starts a new line,
// "]" ends the header early, "=" splits the key, and a leading ";" or "[" makes the line a comment
// or a header. A blank key has no name, and the tab would be trimmed from the header but not from
// the name asked for.
TEST_F(SettingsTest, EntriesThatCannotReadBackAreRefused) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Output", "Gray", "1\r\n[Evil]"}, {"Out]put", "Gray", "1"}, {"Output", "a=b", "1"},
      {"Output", ";Gray", "1"},          {"Output", "  ", "1"},    {"Output", "[Gray]", "1"},
      {"\tOutput", "Gray", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.key);
    std::string error;
    EXPECT_FALSE(settings_.PutSetting(c.section, c.key, c.value, &error));
    // rfind with position 0 tests for a prefix, so the reason after the path is left open.
    EXPECT_EQ(error.rfind("Couldn't write " + IniPath() + ": ", 0), 0u) << error;
  }
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(SettingsTest, AFailedWriteReportsAndKeepsTheFile) {
  // The settings file is a directory: it cannot be read, so it is not replaced.
  fs::create_directories(IniPath());
  std::string error;
  EXPECT_FALSE(settings_.PutFlag(kOutputGray, true, &error));
  EXPECT_EQ(error, "Couldn't write " + IniPath() + ": it is not a regular file");
  EXPECT_TRUE(fs::is_directory(IniPath()));
  // Reading does not fail with the write: with no readable file the flag falls back to its
  // default.
  EXPECT_FALSE(settings_.GetFlag(kOutputGray));

  // The configuration directory lies below a file, so it cannot be made.
  const std::string file = dir_.WriteBytes("plain.txt", "x");
  // home stays empty, so the plain file is the only place offered. Making a folder below it fails
  // with the system's "Not a directory", which the message passes on.
  SettingsEnvironment env;
  env.configHome = file;
  SettingsFile blocked(files_, env);
  EXPECT_FALSE(blocked.PutChoice(kOptionsDblClick, 0, &error));
  EXPECT_EQ(error, "Couldn't create the settings directory " + file + "/vexilo: Not a directory");
  EXPECT_EQ(blocked.GetChoice(kOptionsDblClick), 1);

  // Nowhere to keep settings at all.
  SettingsFile nowhere(files_, SettingsEnvironment{});
  // With neither variable the path is empty. Writes are refused with a message of their own, while
  // reads still give the defaults.
  EXPECT_EQ(nowhere.path(), "");
  EXPECT_FALSE(nowhere.PutFlag(kOutputGray, true, &error));
  EXPECT_EQ(error, "Couldn't write the settings: neither XDG_CONFIG_HOME nor HOME is set");
  EXPECT_FALSE(nowhere.GetFlag(kOutputGray));
}

// Only the directory is made read-only, not the file. The write is still expected to fail, which
// means saving needs to change the directory itself and does not just overwrite the file in place.
TEST_F(SettingsTest, AReadOnlyDirectoryKeepsTheOldSettings) {
  WriteIni("[Output]\r\nGray=0\r\n");
  const std::string dir = dir_.Path("vexilo");
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  // A privileged user such as root can write despite mode 0555, so the failure could not be
  // provoked. The mode is put back before skipping so that the directory can be cleaned up.
  if (::access(dir.c_str(), W_OK) == 0) {
    ::chmod(dir.c_str(), 0700);
    GTEST_SKIP() << "this user may write to a read-only directory";
  }
  std::string error;
  // The result is kept so that the directory's mode can be restored before the checks, whatever
  // they find.
  const bool written = settings_.PutFlag(kOutputGray, true, &error);
  ::chmod(dir.c_str(), 0700);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Couldn't write " + IniPath() + ": Permission denied");
  EXPECT_EQ(Ini(), "[Output]\r\nGray=0\r\n");
}

// Parsing must lose nothing: bare LF, a doubled CR, the control byte 0x1A, 0xFF and an unfinished
// last line all come back in place. Reading K still gives a clean "v" without the blank and the
// extra CR, and a size limit of 0 gives an empty text, not the default.
TEST(ProfileTextTest, BytesComeBackAsRead) {
  const std::string bytes = "a\r\n[S]\nK = v \r\r\n\x1a;c\xFF\r\nlast";
  EXPECT_EQ(ProfileText(bytes).Bytes(), bytes);
  EXPECT_EQ(ProfileString(ProfileText(bytes), "s", "k", "d", 2), "v");
  EXPECT_EQ(ProfileString(ProfileText(bytes), "s", "k", "d", 0), "");
}

}  // namespace
}  // namespace vexilo::settings
