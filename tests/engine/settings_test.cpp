// The player's settings file: reading `key = value` lines over the defaults (unknown keys
// and bad values skipped one by one, a file that is no settings text at all giving the
// defaults), where it lives, writing it whole through a rename, and volumes in percent
// becoming the mixer's hundredths of a decibel.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/harness.h"

namespace {

Settings Parse(const std::string& text, SettingsReport* report) {
    return ParseSettings(text.data(), text.size(), report);
}

Settings With(void (*change)(Settings&)) {
    Settings settings;
    change(settings);
    return settings;
}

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
        ParseCase{"a line without = is garbage", "music_volume = 10\nthis is not a setting\n", Settings{},
                  true, 0},
        ParseCase{"a key with a blank inside is garbage", "music volume = 10\n", Settings{}, true, 0},
        ParseCase{"an empty key is garbage", " = 10\n", Settings{}, true, 0},
        ParseCase{"a NUL byte is garbage", std::string("muted = true\n\0\n", 15), Settings{}, true, 0},
        ParseCase{"over 64 KiB is garbage", std::string(70000, '#'), Settings{}, true, 0}));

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
        folder = std::filesystem::current_path().string() + "/settings-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        path = folder + "/zorva/settings.ini";
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(folder + "/zorva");
        std::ofstream(path, std::ios::binary) << text;
    }
    int FilesInFolder() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/zorva")) {
            (void)entry;
            ++count;
        }
        return count;
    }
    std::string folder, path;
};

// Saving makes the folder, leaves exactly the one file (the temporary one renamed away),
// and the file reads back as written.
TEST_F(SettingsFileTest, SavedWholeAndReadBack) {
    Settings settings;
    settings.musicVolume = 90;
    settings.fullscreen = true;
    ASSERT_TRUE(SaveSettingsFile(path, settings));
    EXPECT_EQ(FilesInFolder(), 1);
    std::string line;
    EXPECT_EQ(LoadSettingsFile(path, &line), settings);
    EXPECT_EQ(line, "");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Missing, unreadable (a folder) or garbage: the defaults and one line for the log.
TEST_F(SettingsFileTest, ABadFileGivesTheDefaultsAndOneLine) {
    std::string line;
    EXPECT_EQ(LoadSettingsFile(path, &line), Settings{});
    EXPECT_NE(line.find("cannot read " + path), std::string::npos) << line;

    Write(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(LoadSettingsFile(path, &line), Settings{});
    EXPECT_NE(line.find("is not a settings file"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";

    Write("muted = true\nvolume = 3\n");
    Settings muted;
    muted.muted = true;
    EXPECT_EQ(LoadSettingsFile(path, &line), muted);
    EXPECT_NE(line.find("1 line(s) ignored, the first line 2"), std::string::npos) << line;

    std::filesystem::remove(path);
    std::filesystem::create_directories(path);  // a folder where the file should be
    EXPECT_EQ(LoadSettingsFile(path, &line), Settings{});
    EXPECT_NE(line.find("cannot"), std::string::npos) << line;
    EXPECT_FALSE(SaveSettingsFile(path, muted)) << "the rename cannot replace a folder";
    EXPECT_EQ(FilesInFolder(), 1) << "no temporary file is left behind";
}

// The store writes only when bound and only when something changed; an unbound store (the
// headless tool's) keeps its values for the run alone.
TEST_F(SettingsFileTest, TheStoreWritesChangesToItsFile) {
    SettingsStore store;
    Write("music_volume = 20\n");
    store.Load(path);
    EXPECT_EQ(store.Values().musicVolume, 20);
    EXPECT_EQ(store.TakeLogLine(), "");
    Settings changed = store.Values();
    changed.muted = true;
    ASSERT_TRUE(store.Change(changed));
    std::string line;
    EXPECT_EQ(LoadSettingsFile(path, &line), changed);

    Write("garbage\n");
    SettingsStore again;
    again.Load(path);
    EXPECT_EQ(again.Values(), Settings{});
    EXPECT_NE(again.TakeLogLine(), "");
    EXPECT_EQ(again.TakeLogLine(), "") << "the line is given once";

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
