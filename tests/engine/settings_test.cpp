// The player's settings file: reading `key = value` lines over the defaults (each bad line
// skipped alone, a text that is no settings at all giving the defaults), rewriting only the
// lines of the keys that changed, where it lives, the store that writes only this run's
// changes and only when something changed, hostile files (a bad line, a NUL byte, a
// byte-order mark, over 64 KiB, mode 000, a symbolic link, a FIFO) and two games at once;
// and volumes in percent becoming the mixer's hundredths of a decibel.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/atomic_file.h"
#include "tests/engine/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

Settings Parse(const std::string& text, SettingsReport* report) {
    return ParseSettings(text.data(), text.size(), report);
}

Settings With(void (*change)(Settings&)) {
    Settings settings;
    change(settings);
    return settings;
}

// Muted with the music at 10: what the hostile files below hold when they can be read.
Settings MutedQuiet() {
    return With([](Settings& s) {
        s.muted = true;
        s.musicVolume = 10;
    });
}

// A test that would wait for ever on a FIFO ends the test program instead.
class Deadline {
public:
    Deadline() { alarm(60); }
    ~Deadline() { alarm(0); }
};

struct ParseCase {
    const char* name;
    std::string text;
    Settings expected;
    bool garbage;
    int ignored;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class SettingsText : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsText, ReadsWhatItCanOverTheDefaults) {
    const ParseCase& c = GetParam();
    SettingsReport report;
    const Settings got = Parse(c.text, &report);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(report.garbage, c.garbage);
    EXPECT_EQ(report.ignored, c.ignored);
    EXPECT_EQ(report.first.empty(), !c.garbage && c.ignored == 0) << report.first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsText,
    testing::Values(
        ParseCase{"empty", "", Settings{}, false, 0},
        ParseCase{"every key",
                  "fullscreen = true\nwindow_width = 1280\nwindow_height = 960\nmuted = true\n"
                  "music_volume = 0\neffects_volume = 100\n",
                  With([](Settings& s) {
                      s.fullscreen = true;
                      s.windowWidth = 1280;
                      s.windowHeight = 960;
                      s.muted = true;
                      s.musicVolume = 0;
                      s.effectsVolume = 100;
                  }),
                  false, 0},
        ParseCase{"blanks, tabs, comments and CRLF",
                  "# a comment\r\n; another\r\n\r\n\t music_volume\t=  30 \r\n",
                  With([](Settings& s) { s.musicVolume = 30; }), false, 0},
        ParseCase{"a byte-order mark", "\xEF\xBB\xBFmuted = true\nmusic_volume = 10\n", MutedQuiet(), false,
                  0},
        ParseCase{"unknown key and bad values each skipped",
                  "colour = blue\nmusic_volume = 101\neffects_volume = -1\nfullscreen = yes\n"
                  "window_width = 100\nwindow_height = 99999\nmuted = true\nmusic_volume = 7x\n",
                  With([](Settings& s) { s.muted = true; }), false, 7},
        ParseCase{"controls are kept as written, for the game to check",
                  "key_move_up = I\nbutton_fire = right\npad_deadzone = 30\nrumble = false\nkey_ = X\n",
                  With([](Settings& s) {
                      s.controls = {{"key_move_up", "I"},
                                    {"button_fire", "right"},
                                    {"pad_deadzone", "30"},
                                    {"rumble", "false"}};
                  }),
                  false, 1},
        ParseCase{"the last of a repeated key wins", "music_volume = 10\nmusic_volume = 20\n",
                  With([](Settings& s) { s.musicVolume = 20; }), false, 0},
        ParseCase{"a line without = is skipped alone",
                  "muted = true\nthis is not a setting\nmusic_volume = 10\n", MutedQuiet(), false, 1},
        ParseCase{"a key with a blank inside is skipped alone",
                  "music volume = 5\nmuted = true\nmusic_volume = 10", MutedQuiet(), false, 1},
        ParseCase{"an empty key is skipped alone", " = 10\nmuted = true\nmusic_volume = 10\n", MutedQuiet(),
                  false, 1},
        ParseCase{"a line with a NUL byte is skipped alone", "muted = true\n\0junk\nmusic_volume = 10\n"s,
                  MutedQuiet(), false, 1},
        ParseCase{"nothing but unreadable lines is garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                  Settings{}, true, 0},
        ParseCase{"over 64 KiB is garbage", "muted = true\n" + std::string(70000, '#'), Settings{}, true,
                  0}));

TEST(SettingsText, WhatIsWrittenReadsBackTheSame) {
    Settings settings;
    settings.fullscreen = true;
    settings.windowWidth = 1366;
    settings.windowHeight = 700;
    settings.muted = true;
    settings.musicVolume = 40;
    settings.effectsVolume = 0;
    settings.controls["key_sight"] = "Left Shift";
    const std::string text = FormatSettings(settings);
    SettingsReport report;
    EXPECT_EQ(Parse(text, &report), settings) << text;
    EXPECT_FALSE(report.garbage);
    EXPECT_EQ(report.ignored, 0);
    EXPECT_NE(text.find("music_volume = 40\n"), std::string::npos) << text;
}

// Only the keys whose written value differs, each with the value as the file writes it.
TEST(SettingsText, ChangedKeysAreThoseWhoseValuesDiffer) {
    Settings before, after;
    before.controls["key_fire"] = "Space";
    after = before;
    EXPECT_TRUE(ChangedKeys(before, after).empty());
    after.muted = true;
    after.windowWidth = 800;
    after.controls["key_fire"] = "Return";
    after.controls["rumble"] = "false";
    const std::map<std::string, std::string> expected = {
        {"muted", "true"}, {"window_width", "800"}, {"key_fire", "Return"}, {"rumble", "false"}};
    EXPECT_EQ(ChangedKeys(before, after), expected);
}

struct UpdateCase {
    const char* name;
    std::string text;
    std::map<std::string, std::string> changes;
    std::string expected;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

class SettingsUpdate : public testing::TestWithParam<UpdateCase> {};

TEST_P(SettingsUpdate, RewritesOnlyTheLinesOfTheKeysThatChanged) {
    const UpdateCase& c = GetParam();
    EXPECT_EQ(UpdateSettingsText(c.text, c.changes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsUpdate,
    testing::Values(
        UpdateCase{"comments, unknown keys and bad lines stay; the key's line is rewritten in place",
                   "# mine\n  muted   =  false  # no\ncolour = blue\nnot a setting\nmusic_volume = 50\n",
                   {{"music_volume", "60"}},
                   "# mine\n  muted   =  false  # no\ncolour = blue\nnot a setting\nmusic_volume = 60\n"},
        UpdateCase{"a key the file lacks is appended, after a last line without its end",
                   "muted = true",
                   {{"effects_volume", "40"}},
                   "muted = true\neffects_volume = 40\n"},
        UpdateCase{"CRLF stays CRLF",
                   "muted = true\r\nmusic_volume = 10\r\n",
                   {{"muted", "false"}, {"fullscreen", "true"}},
                   "muted = false\r\nmusic_volume = 10\r\nfullscreen = true\r\n"},
        UpdateCase{"the byte-order mark stays",
                   "\xEF\xBB\xBFmusic_volume = 10\n",
                   {{"music_volume", "20"}},
                   "\xEF\xBB\xBFmusic_volume = 20\n"},
        UpdateCase{"a line the reader skipped stays, the value is appended",
                   "music_volume = loud\n",
                   {{"music_volume", "20"}},
                   "music_volume = loud\nmusic_volume = 20\n"},
        UpdateCase{"every line the reader used for the key is rewritten",
                   "music_volume = 10\n# between\nmusic_volume = 30\n",
                   {{"music_volume", "20"}},
                   "music_volume = 20\n# between\nmusic_volume = 20\n"},
        UpdateCase{"one control changes one line",
                   "key_fire = Space\nkey_dodge = Left Shift\nrumble = true\n",
                   {{"key_dodge", "Tab"}},
                   "key_fire = Space\nkey_dodge = Tab\nrumble = true\n"},
        UpdateCase{"a NUL line stays byte for byte",
                   "a\0b\nmuted = true\n"s,
                   {{"muted", "false"}},
                   "a\0b\nmuted = false\n"s},
        UpdateCase{"an empty text gets the keys", "", {{"muted", "true"}}, "muted = true\n"}));

TEST(SettingsFile, LivesInTheConfigurationFolder) {
    EXPECT_EQ(SettingsPath("/x/config", "/home/p"), "/x/config/zorva/settings.ini");
    EXPECT_EQ(SettingsPath(nullptr, "/home/p"), "/home/p/.config/zorva/settings.ini");
    EXPECT_EQ(SettingsPath("", "/home/p"), "/home/p/.config/zorva/settings.ini");
    EXPECT_EQ(SettingsPath("relative/config", "/home/p"), "/home/p/.config/zorva/settings.ini");
    EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        harness::FreshEngine();  // the log the store writes to
        folder = fs::current_path().string() + "/settings-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        // The names of parameterised tests hold a slash.
        for (size_t at = folder.find('/', fs::current_path().string().size() + 1); at != std::string::npos;
             at = folder.find('/', at))
            folder[at] = '-';
        fs::remove_all(folder);
        fs::create_directories(folder + "/zorva");
        path = folder + "/zorva/settings.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void Write(const std::string& text, const std::string& where = "") const {
        std::ofstream(where.empty() ? path : where, std::ios::binary) << text;
    }
    std::string Read(const std::string& where = "") const {
        return harness::ReadFile(where.empty() ? path : where);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder + "/zorva"))
            names.insert(entry.path().filename());
        return names;
    }
    ino_t Inode(const std::string& where) const {
        struct stat info;
        return stat(where.c_str(), &info) == 0 ? info.st_ino : 0;
    }
    mode_t Mode(const std::string& where) const {
        struct stat info;
        return stat(where.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    std::string folder, path;
};

// --- hostile files ----------------------------------------------------------------------

enum class Afterwards {
    APPENDED,     // the change is appended to the file, every byte before it kept
    MOVED_ASIDE,  // the file is kept as settings.ini.bad and a new one written
};

struct HostileCase {
    const char* name;
    // Makes the file at path from the text (which sets muted = true and music_volume = 10)
    // and returns what the store should read from it: MutedQuiet() or the defaults.
    std::function<Settings(const SettingsFileTest&, const std::string& path, const std::string& text)> make;
    std::string text;
    const char* logged;  // part of the one line about the file; "" for none
    Afterwards afterwards;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

Settings Plain(const SettingsFileTest&, const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return MutedQuiet();
}

class HostileSettings : public SettingsFileTest, public testing::WithParamInterface<HostileCase> {};

// Reading keeps the file as it is and uses what it can; a change then appends to a file it
// could read and moves one it could not aside before writing anew, with one log line each.
TEST_P(HostileSettings, KeepsWhatThePlayerWroteAndLogsOnce) {
    const HostileCase& c = GetParam();
    const Deadline deadline;
    const Settings expected = c.make(*this, path, c.text);
    if (std::string(c.name) == "mode_000" && access(path.c_str(), R_OK) != 0)
        GTEST_SKIP() << "unreadable here: AFileThePlayerMayNotReadIsMovedAsideNotWrittenOver";
    const std::string target = LinkTarget(path);
    struct stat before;
    ASSERT_EQ(lstat(target.c_str(), &before), 0);
    const std::string original = S_ISREG(before.st_mode) ? Read(target) : "";

    SettingsStore store;
    store.Load(path);
    EXPECT_EQ(store.Values(), expected);
    const std::string line = store.TakeLogLine();
    if (c.logged[0] == '\0') {
        EXPECT_EQ(line, "");
    } else {
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    }
    EXPECT_TRUE(store.Save()) << "nothing changed";
    struct stat untouched;
    ASSERT_EQ(lstat(target.c_str(), &untouched), 0);
    EXPECT_EQ(untouched.st_ino, before.st_ino) << "not written without a change";
    if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(Read(target), original);
    }

    Settings changed = store.Values();
    changed.effectsVolume = 40;
    ASSERT_TRUE(store.Change(changed)) << store.Problem();
    std::string ignored;
    if (c.afterwards == Afterwards::APPENDED) {
        const std::string end = original.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        EXPECT_EQ(Read(target), original + "effects_volume = 40" + end);
        EXPECT_EQ(harness::DebugLogText().find("settings.ini.bad"), std::string::npos);
    } else {
        struct stat aside;
        ASSERT_EQ(lstat((target + ".bad").c_str(), &aside), 0) << "kept aside";
        EXPECT_EQ(aside.st_mode & S_IFMT, before.st_mode & S_IFMT);
        if (S_ISREG(aside.st_mode)) {
            EXPECT_EQ(Read(target + ".bad"), original);
        }
        const std::string log = harness::DebugLogText();
        const size_t at = log.find("it is kept as " + target + ".bad");
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find("kept as", at + 20), std::string::npos) << "one line\n" << log;
        EXPECT_EQ(LoadSettingsFile(path, &ignored), changed);
    }
    EXPECT_EQ(LoadSettingsFile(path, &ignored).effectsVolume, 40);
    // The next change goes into the new file: nothing more is moved aside.
    changed.fullscreen = true;
    ASSERT_TRUE(store.Change(changed)) << store.Problem();
    EXPECT_EQ(LoadSettingsFile(path, &ignored), changed);
    EXPECT_FALSE(fs::exists(target + ".bad-2"));
}

const std::string READABLE = "muted = true\nmusic_volume = 10\n";

INSTANTIATE_TEST_SUITE_P(
    Table, HostileSettings,
    testing::Values(
        HostileCase{"bad_line", Plain, "muted = true\nthis is not a setting\nmusic_volume = 10\n",
                    "1 line(s) ignored, the first line 2: not a `key = value` line", Afterwards::APPENDED},
        HostileCase{"nul_byte", Plain, "muted = true\n\0junk\nmusic_volume = 10\n"s,
                    "1 line(s) ignored, the first line 2: a NUL byte", Afterwards::APPENDED},
        HostileCase{"byte_order_mark_and_crlf", Plain, "\xEF\xBB\xBFmuted = true\r\nmusic_volume = 10\r\n",
                    "", Afterwards::APPENDED},
        HostileCase{"over_64_kib",
                    [](const SettingsFileTest& test, const std::string& path, const std::string& text) {
                        Plain(test, path, text);
                        return Settings{};
                    },
                    READABLE + std::string(70000, '#') + "\n", "is not a settings file (larger than 64 KiB)",
                    Afterwards::MOVED_ASIDE},
        HostileCase{"garbage",
                    [](const SettingsFileTest& test, const std::string& path, const std::string& text) {
                        Plain(test, path, text);
                        return Settings{};
                    },
                    std::string("\x7f\x45LF\x02\x01\x01\0\0\0", 10),
                    "is not a settings file (line 1:", Afterwards::MOVED_ASIDE},
        // Only a process that may not read it meets this one: one with the power to read
        // every file (root) reads it and appends like any other.
        HostileCase{"mode_000",
                    [](const SettingsFileTest& test, const std::string& path, const std::string& text) {
                        Plain(test, path, text);
                        chmod(path.c_str(), 0);
                        return MutedQuiet();
                    },
                    READABLE, "", Afterwards::APPENDED},
        HostileCase{"symlink",
                    [](const SettingsFileTest&, const std::string& path, const std::string& text) {
                        const std::string real = fs::path(path).parent_path().parent_path() / "real";
                        fs::create_directories(real);
                        std::ofstream(real + "/settings.ini", std::ios::binary) << text;
                        chmod((real + "/settings.ini").c_str(), 0640);
                        fs::create_symlink("../real/settings.ini", path);
                        return MutedQuiet();
                    },
                    READABLE, "", Afterwards::APPENDED},
        HostileCase{"fifo",
                    [](const SettingsFileTest&, const std::string& path, const std::string&) {
                        mkfifo(path.c_str(), 0600);
                        return Settings{};
                    },
                    "", "is not a settings file (a FIFO)", Afterwards::MOVED_ASIDE},
        HostileCase{"folder",
                    [](const SettingsFileTest&, const std::string& path, const std::string&) {
                        fs::create_directories(path + "/inside");
                        return Settings{};
                    },
                    "", "is not a settings file (a folder)", Afterwards::MOVED_ASIDE}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Mode 000 as the process meets it: unreadable for a player, so kept aside before the
// write; the log says why.
TEST_F(SettingsFileTest, AFileThePlayerMayNotReadIsMovedAsideNotWrittenOver) {
    Write(READABLE);
    chmod(path.c_str(), 0);
    if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "this process reads every file";
    SettingsStore store;
    store.Load(path);
    EXPECT_EQ(store.Values(), Settings{});
    EXPECT_NE(store.TakeLogLine().find("cannot read " + path + " (Permission denied)"), std::string::npos);
    Settings changed;
    changed.muted = true;
    ASSERT_TRUE(store.Change(changed)) << store.Problem();
    EXPECT_EQ(Mode(path + ".bad"), 0u);
    chmod((path + ".bad").c_str(), 0600);
    EXPECT_EQ(Read(path + ".bad"), READABLE);
}

// Through the link: the link stays a link, the file it leads to keeps its permissions.
TEST_F(SettingsFileTest, ALinkIsWrittenThroughAndTheModeIsKept) {
    fs::create_directories(folder + "/real");
    Write("muted = false\n", folder + "/real/settings.ini");
    chmod((folder + "/real/settings.ini").c_str(), 0640);
    fs::create_symlink(folder + "/real/settings.ini", path);
    SettingsStore store;
    store.Load(path);
    ASSERT_TRUE(store.Change(MutedQuiet()));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(Read(folder + "/real/settings.ini"), "muted = true\nmusic_volume = 10\n");
    EXPECT_EQ(Mode(folder + "/real/settings.ini"), 0640u);
    EXPECT_EQ(Names(), std::set<std::string>{"settings.ini"}) << "no temporary file beside the link";
}

// A new file is the player's alone: 0600 less what the umask takes away.
TEST_F(SettingsFileTest, ANewFileIsReadableByItsOwnerOnly) {
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{022, 0600}, {0277, 0400}}) {
        fs::remove(path);
        const mode_t old = umask(mask);
        SettingsStore store;
        store.Load(path);
        EXPECT_TRUE(store.Change(MutedQuiet()));
        umask(old);
        EXPECT_EQ(Mode(path), expected) << std::oct << mask;
        EXPECT_EQ(Names(), std::set<std::string>{"settings.ini"});
    }
}

// Written only when a setting changes: loading, saving with nothing to save and a change to
// the same values leave the file alone.
TEST_F(SettingsFileTest, NothingIsWrittenWithoutAChange) {
    Write("# mine\nmusic_volume = 20\n");
    const ino_t inode = Inode(path);
    SettingsStore store;
    store.Load(path);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Change(store.Values()));
    EXPECT_EQ(Inode(path), inode);
    fs::remove(path);
    SettingsStore fresh;
    fresh.Load(path);
    EXPECT_TRUE(fresh.Save());
    EXPECT_FALSE(fs::exists(path)) << "no file is made for the defaults";
}

// Two games on one file: each write reads the file again and puts in only its own changes,
// so neither undoes the other's.
TEST_F(SettingsFileTest, TwoGamesKeepEachOthersChanges) {
    Write("# shared\nmusic_volume = 50\neffects_volume = 70\n");
    SettingsStore first, second;
    first.Load(path);
    second.Load(path);
    Settings a = first.Values();
    a.musicVolume = 20;
    ASSERT_TRUE(first.Change(a));
    Settings b = second.Values();
    b.muted = true;
    ASSERT_TRUE(second.Change(b));
    a.effectsVolume = 30;
    ASSERT_TRUE(first.Change(a));
    EXPECT_EQ(Read(), "# shared\nmusic_volume = 20\neffects_volume = 30\nmuted = true\n");
    EXPECT_TRUE(first.Save());
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(Read(), "# shared\nmusic_volume = 20\neffects_volume = 30\nmuted = true\n") << "at exit";
}

// A write that fails says why and keeps the change for the next one.
TEST_F(SettingsFileTest, AFailedWriteKeepsTheChangeForTheNext) {
    const std::string blocked = folder + "/blocked/settings.ini";
    Write("a file where a folder should be", folder + "/blocked");
    SettingsStore store;
    store.Load(blocked);
    EXPECT_FALSE(store.Change(MutedQuiet()));
    EXPECT_NE(store.Problem().find("blocked"), std::string::npos) << store.Problem();
    fs::remove(folder + "/blocked");
    EXPECT_TRUE(store.Save()) << store.Problem();
    EXPECT_EQ(store.Problem(), "");
    std::string line;
    EXPECT_EQ(LoadSettingsFile(blocked, &line), MutedQuiet());
}

// Temporaries of a write that a crash cut short go at the next start; young ones (another
// game writing now) and other names stay.
TEST_F(SettingsFileTest, StaleTemporariesAreRemovedAtStart) {
    Write("muted = true\n");
    const std::string stale = path + ".a1B2c3", young = path + ".Zz9Yy8";
    for (const std::string& name :
         {stale, young, path + ".bad", path + ".abc", path + ".toolong7", folder + "/zorva/other.x1y2z3"})
        Write("half", name);
    const utimbuf hourAgo{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    for (const std::string& name : {stale, path + ".bad", path + ".abc", path + ".toolong7"})
        utime(name.c_str(), &hourAgo);
    SettingsStore store;
    store.Load(path);
    EXPECT_EQ(Names(), (std::set<std::string>{"settings.ini", "settings.ini.Zz9Yy8", "settings.ini.bad",
                                              "settings.ini.abc", "settings.ini.toolong7", "other.x1y2z3"}));
    SettingsStore reader;
    Write("half", stale);
    utime(stale.c_str(), &hourAgo);
    reader.LoadReadOnly(path);
    EXPECT_TRUE(fs::exists(stale)) << "a read-only store touches nothing";
}

// The controls are settings like the others: a change of one rewrites its line alone.
TEST_F(SettingsFileTest, AChangedControlRewritesOnlyItsLine) {
    Write("# my keys\nkey_fire = Space\nkey_dodge = Left Shift\npad_deadzone = 30\nrumble = true\n");
    SettingsStore store;
    store.Load(path);
    EXPECT_EQ(store.Values().controls.at("key_dodge"), "Left Shift");
    Settings changed = store.Values();
    changed.controls["key_dodge"] = "Tab";
    ASSERT_TRUE(store.Change(changed));
    EXPECT_EQ(Read(), "# my keys\nkey_fire = Space\nkey_dodge = Tab\npad_deadzone = 30\nrumble = true\n");
    changed.controls["button_fire"] = "right";
    ASSERT_TRUE(store.Change(changed));
    EXPECT_EQ(Read(),
              "# my keys\nkey_fire = Space\nkey_dodge = Tab\npad_deadzone = 30\nrumble = true\nbutton_fire = "
              "right\n");
}

// The read-only store (the headless tool's --settings) reads the values and never writes.
TEST_F(SettingsFileTest, ReadOnlyReadsAndNeverWrites) {
    Write("music_volume = 20\nbroken line\n");
    SettingsStore store;
    store.LoadReadOnly(path);
    EXPECT_FALSE(store.Bound());
    EXPECT_EQ(store.Values().musicVolume, 20);
    EXPECT_NE(store.TakeLogLine().find("1 line(s) ignored"), std::string::npos);
    Settings changed = store.Values();
    changed.muted = true;
    EXPECT_TRUE(store.Change(changed));
    EXPECT_EQ(store.Values(), changed);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Read(), "music_volume = 20\nbroken line\n");

    SettingsStore unbound;
    unbound.Load("");
    EXPECT_FALSE(unbound.Bound());
    EXPECT_TRUE(unbound.Change(changed));
    EXPECT_EQ(unbound.Values(), changed);
}

// 20 · log10(percent / 100) dB in hundredths; 0 is the mixer's floor, silence.
TEST(SettingsVolume, PercentOfAmplitudeBecomesHundredthsOfADecibel) {
    const std::pair<int, int32_t> cases[] = {{100, 0},    {50, -602},   {10, -2000}, {1, -4000},
                                             {0, -10000}, {-5, -10000}, {150, 0},    {70, -310}};
    for (const auto& [percent, hundredths] : cases)
        EXPECT_EQ(PercentToHundredths(percent), hundredths) << percent;
}

}  // namespace
