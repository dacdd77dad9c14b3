// The SDL game as a desktop program, run as a separate process in a virtual X display
// without a window manager: its command line, its data folder, the window's titles,
// settings that persist, the pause while another window has the focus and screenshots.
// Each test gives the game a home, configuration and pictures folder of its own and a data
// folder (ZORVA_DATA_DIR) that links to the run directory's files, so the run directory's
// debug.txt and the user's own files are never touched. Sound goes to SDL's silent or disk
// driver. Input comes from ZORVA_DRIVE scripts; the X side is read with xprop and xwininfo
// and moved with xdotool.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::HaveCommand;

const std::string GAME = std::string(ZORVA_RUN_DIR) + "/zorva";
// The game's size on the display: 1,024 × 768 client area, centred in 1,280 × 1,024.
const char* const SCREEN = "-screen 0 1280x1024x24";

class Desktop : public testing::Test {
protected:
    void SetUp() override {
        if (access(GAME.c_str(), X_OK) != 0) GTEST_SKIP() << "zorva is not built";
        char pattern[] = "/tmp/zorva-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* folder : {"/home", "/config", "/pictures", "/data"})
            fs::create_directories(root + folder);
        for (const char* assets : {"Images", "Sounds", "Maps"})
            fs::create_directory_symlink(std::string(ZORVA_RUN_DIR) + "/" + assets, root + "/data/" + assets);
    }
    void TearDown() override {
        if (!root.empty()) fs::remove_all(root);
    }

    std::string Environment() const {
        return "env LC_ALL=C HOME=" + root + "/home XDG_CONFIG_HOME=" + root +
               "/config XDG_PICTURES_DIR=" + root + "/pictures ZORVA_DATA_DIR=" + root + "/data ";
    }
    std::string SettingsFile() const { return root + "/config/zorva/settings.ini"; }
    std::string Log() const { return e2e::ReadAll(root + "/data/debug.txt"); }
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Runs `inner` (a shell script that starts "$GAME" itself) in a virtual display, with
    // the game driven by `drive` (script lines). Prints what the script prints.
    e2e::ProcessRun InDisplay(const std::string& drive, const std::string& inner,
                              const std::string& extra = "") {
        Write(root + "/drive.script", drive);
        Write(root + "/inner.sh", inner);
        return e2e::RunCommand("cd " + root + " && " + Environment() + "SDL_AUDIODRIVER=dummy " + extra +
                               " GAME=" + GAME + " ZORVA_DRIVE=" + root +
                               "/drive.script ASAN_OPTIONS=detect_leaks=0 timeout -k 5 90 xvfb-run -a -s '" +
                               SCREEN + "' sh " + root + "/inner.sh");
    }

    std::string root;
};

// The game's window: `win` names it as it is now (the renderer may make the X window
// anew once), and the script waits up to 10 s for it, then sets `$id`.
const char* const FIND_WINDOW =
    "win() { xdotool search --name '^Zorva' 2>/dev/null | tail -1; }\n"
    "for i in $(seq 100); do id=$(win); [ -n \"$id\" ] && break; sleep 0.1; done\n"
    "sleep 1; id=$(win)\n";

// Enters Training from the title: Space held through the title and intro, then 1.
const char* const ENTER_TRAINING = "0 key down 32\n21 key up 32\n29 key down 49\n40 key up 49\n";

// --- the command line -----------------------------------------------------------------

// --help and --version answer on standard output with status 0; an unknown option gets
// the usage on the error stream and status 2. None of them starts the game or writes a
// file: the log from an earlier run is still there as it was, and no settings appear.
TEST_F(Desktop, CommandLineAnswersWithoutTouchingAnyFile) {
    const std::string oldLog = "an earlier run's log\n";
    Write(root + "/data/debug.txt", oldLog);
    const struct {
        const char* arguments;
        const char* redirect;  // which stream is thrown away
        int status;
        const char* expected;
    } cases[] = {
        {"--help", "2>/dev/null", 0, "usage: zorva [--fullscreen | --windowed] [--help] [--version]\n"},
        {"--version", "2>/dev/null", 0, "zorva " ZORVA_VERSION "\n"},
        {"--fullscreen --version", "2>/dev/null", 0, "zorva " ZORVA_VERSION "\n"},
        {"--bogus", "2>&1 >/dev/null", 2, "zorva: unknown option --bogus\nusage: zorva"},
        {"level1", "2>&1 >/dev/null", 2, "zorva: unknown option level1\nusage: zorva"},
    };
    for (const auto& c : cases) {
        const e2e::ProcessRun run =
            e2e::RunCommand("cd " + root + " && (" + Environment() + "DISPLAY= " + GAME + " " + c.arguments +
                            " " + c.redirect + ")");
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.rfind(c.expected, 0), 0u) << c.arguments << "\n" << run.output;
    }
    EXPECT_EQ(Log(), oldLog);
    EXPECT_TRUE(fs::is_empty(root + "/config"));
    EXPECT_TRUE(fs::is_empty(root + "/home"));
}

// ZORVA_DATA_DIR names the data folder even when the program's own folder has the files:
// the game runs from it and writes its log there.
TEST_F(Desktop, TheDataFolderIsTheOneTheEnvironmentNames) {
    const e2e::ProcessRun run = e2e::RunCommand("cd / && " + Environment() + std::string(ZORVA_RUN_DIR) +
                                                "/zorva-headless --frames 3 --uncapped");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("frames=3 status=19"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    EXPECT_EQ(Log().rfind("WindowsDX: Initialization started.\n", 0), 0u) << Log();
}

// --- titles ---------------------------------------------------------------------------

// "Zorva" on the menu, "Zorva — Training" while the level is played and "Zorva" again after
// Escape. _NET_WM_NAME is UTF-8 in any locale; WM_NAME is UTF-8 in a UTF-8 locale and ASCII
// with a hyphen in the C locale, never garbled.
TEST_F(Desktop, TheTitleNamesTheLevelOnlyWhileItIsPlayed) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xprop") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xprop or xdotool is missing";
    // Escape is typed through the X server (the pointer over the window gives it the keys).
    const std::string drive = ENTER_TRAINING;
    // xprop itself reads UTF-8 only in a UTF-8 locale.
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "names() { LC_ALL=C.UTF-8 xprop -id $(win) WM_NAME _NET_WM_NAME | tr '\\n' ' '; }\n"
        "echo \"menu: $(names)\"\n"
        "for i in $(seq 150); do names | grep -q Training && break; sleep 0.1; done\n"
        "echo \"level: $(names)\"\n"
        "xdotool mousemove 500 400; sleep 0.3; xdotool key Escape\n"
        "for i in $(seq 150); do names | grep -q Training || break; sleep 0.1; done\n"
        "echo \"back: $(names)\"\n"
        "kill $pid; wait $pid; echo exit=$?\n";
    const struct {
        const char* locale;
        const char* wmNameType;
        const char* levelWmName;
    } locales[] = {{"C", "STRING", "Zorva - Training"}, {"C.UTF-8", "UTF8_STRING", "Zorva \u2014 Training"}};
    for (const auto& locale : locales) {
        const e2e::ProcessRun run = InDisplay(drive, inner, std::string("LC_ALL=") + locale.locale);
        auto names = [&](const std::string& wmName, const std::string& netName) {
            return "WM_NAME(" + std::string(locale.wmNameType) + ") = \"" + wmName +
                   "\" _NET_WM_NAME(UTF8_STRING) = \"" + netName + "\" \n";
        };
        EXPECT_NE(run.output.find("menu: " + names("Zorva", "Zorva")), std::string::npos)
            << locale.locale << "\n"
            << run.output;
        EXPECT_NE(run.output.find("level: " + names(locale.levelWmName, "Zorva \u2014 Training")),
                  std::string::npos)
            << locale.locale << "\n"
            << run.output;
        EXPECT_NE(run.output.find("back: " + names("Zorva", "Zorva")), std::string::npos)
            << locale.locale << "\n"
            << run.output;
    }
}

// --- settings -------------------------------------------------------------------------

// The window starts as the settings say (the whole screen); F11 takes it back to a window
// of the kept size, centred, and that is written at once; M, then =, are written as they
// happen; at exit the file holds the last state.
TEST_F(Desktop, SettingsAreReadAtStartAndWrittenAsTheyChange) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xwininfo") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xwininfo or xdotool is missing";
    Write(SettingsFile(), "fullscreen = true\nwindow_width = 800\nwindow_height = 600\nmusic_volume = 30\n");
    const std::string drive =
        "40 key down 122\n41 key up 122\n70 key down 77\n71 key up 77\n"
        "100 key down 187\n101 key up 187\n";
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "place() { xwininfo -id $(win) | awk '/-geometry/{print $2}'; }\n"
        "for i in $(seq 100); do [ \"$(place)\" = 1280x1024+0+0 ] && break; sleep 0.1; done\n"
        "echo \"start: $(place)\"\n"
        "for i in $(seq 150); do grep -q 'fullscreen = false' " +
        SettingsFile() +
        " && break; sleep 0.1; done\n"
        "sleep 0.3; echo \"windowed: $(place)\"\n"
        "for i in $(seq 150); do grep -q 'muted = true' " +
        SettingsFile() +
        " && break; sleep 0.1; done\n"
        "echo \"muted: $(grep muted " +
        SettingsFile() +
        ")\"\n"
        "for i in $(seq 150); do grep -q 'music_volume = 40' " +
        SettingsFile() +
        " && break; sleep 0.1; done\n"
        "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay(drive, inner);
    EXPECT_NE(run.output.find("start: 1280x1024+0+0"), std::string::npos) << run.output;
    // (1280 − 800) / 2 = 240, (1024 − 600) / 2 = 212.
    EXPECT_NE(run.output.find("windowed: 800x600+240+212"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("muted: muted = true"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    // = raised both volumes by 10 and ended the mute.
    const std::string kept = e2e::ReadAll(SettingsFile());
    for (const char* line : {"fullscreen = false\n", "window_width = 800\n", "window_height = 600\n",
                             "muted = false\n", "music_volume = 40\n", "effects_volume = 80\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << "\n" << kept;
    EXPECT_EQ(fs::directory_iterator(root + "/config/zorva")->path().filename(), "settings.ini")
        << "no temporary file is left";
}

// A settings file of garbage gives the defaults (a window at the game's size) and one line
// in the log; the game runs as usual and writes a good file at exit.
TEST_F(Desktop, AGarbageSettingsFileGivesTheDefaultsAndOneLogLine) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xwininfo") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xwininfo or xdotool is missing";
    Write(SettingsFile(), std::string("\x7f\x45LF\x02\x01\x01\0\0\0", 10));
    const std::string inner = std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
                              "sleep 1; echo \"place: $(xwininfo -id $id | awk '/-geometry/{print $2}')\"\n"
                              "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay("", inner);
    EXPECT_NE(run.output.find("place: 1024x768+128+128"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    const std::string log = Log();
    const size_t line = log.find("  Settings: " + SettingsFile() + " is not a settings file");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_EQ(log.find("Settings:", line + 3), std::string::npos) << "one line\n" << log;
    EXPECT_NE(e2e::ReadAll(SettingsFile()).find("effects_volume = 70\n"), std::string::npos);
}

// --- pause while unfocused --------------------------------------------------------------

// With the keyboard focus on another window, no frame runs: two pointer moves a second
// apart reach the game in the same frame (the recording stamps each input with the frames
// run before it), and the sound device plays only silence. With the focus back, frames run
// and the music plays again.
TEST_F(Desktop, NoFramesAndNoSoundWhileAnotherWindowHasTheFocus) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xdotool") || !HaveCommand("xwininfo"))
        GTEST_SKIP() << "xvfb-run, xdotool or xwininfo is missing";
    const std::string audio = root + "/audio.raw";
    const std::string inner = std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
                              "rootid=$(xwininfo -root | awk '/Window id/{print $4}')\n"
                              "size() { stat -c %s " +
                              audio +
                              "; }\n"
                              "sleep 2; xdotool mousemove 300 300; sleep 0.3\n"
                              "xdotool windowfocus $rootid; sleep 0.5\n"
                              "echo \"paused-from $(size)\"; xdotool mousemove 400 400; sleep 1; xdotool "
                              "mousemove 500 500; sleep 0.3\n"
                              "echo \"paused-to $(size)\"\n"
                              "xdotool windowfocus $id; sleep 1; xdotool mousemove 600 600; sleep 0.5\n"
                              "echo \"resumed $(size)\"\n"
                              "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay(
        "", inner,
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + " ZORVA_RECORD=" + root + "/record.script");
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    // The moves as the game received them, in game pixels (the window sits at 128, 128).
    const std::string recording = e2e::ReadAll(root + "/record.script");
    std::smatch found;
    auto frameOf = [&](const char* move) {
        const std::regex pattern(std::string("(^|\n)(\\d+) mouse ") + move + "\n");
        return std::regex_search(recording, found, pattern) ? std::stoi(found[2]) : -1;
    };
    const int before = frameOf("172 172"), pausedA = frameOf("272 272"), pausedB = frameOf("372 372"),
              after = frameOf("472 472");
    ASSERT_GT(before, 0) << recording;
    EXPECT_EQ(pausedA, pausedB) << recording;
    EXPECT_GE(pausedA, before) << recording;
    EXPECT_GT(after, pausedB) << recording;
    // The sound while paused: only zero samples; before it, the menu music.
    std::smatch sizes;
    const std::string out = run.output;
    ASSERT_TRUE(std::regex_search(
        out, sizes, std::regex("paused-from (\\d+)\n[\\s\\S]*paused-to (\\d+)\n[\\s\\S]*resumed (\\d+)")))
        << out;
    const size_t from = std::stoul(sizes[1]), to = std::stoul(sizes[2]);
    const std::string samples = e2e::ReadAll(audio);
    ASSERT_GT(to, from + 48000) << "the device went on for the second of pause";
    ASSERT_LE(to, samples.size());
    EXPECT_NE(samples.substr(0, from).find_first_not_of('\0'), std::string::npos) << "music before";
    EXPECT_EQ(samples.substr(from + 8192, to - from - 8192).find_first_not_of('\0'), std::string::npos)
        << "silence while paused";
    EXPECT_NE(samples.substr(to + 48000).find_first_not_of('\0'), std::string::npos) << "music again";
}

// --- screenshots ------------------------------------------------------------------------

// F12 writes the frame as a 1,024 × 768 PNG into the pictures folder's Zorva/ and logs the
// path; a second shot in the same second gets -2. A pictures folder that is a file makes
// the shot fail with a log line, and the game goes on.
TEST_F(Desktop, F12SavesTheFrameAsAPngInThePicturesFolder) {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing";
    const std::string drive = "30 key down 123\n31 key up 123\n34 key down 123\n35 key up 123\n";
    const std::string inner = "\"$GAME\" & pid=$!\nsleep 5\nkill $pid; wait $pid; echo exit=$?\n";
    e2e::ProcessRun run = InDisplay(drive, inner);
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    std::vector<std::string> names;
    if (fs::is_directory(root + "/pictures/Zorva"))
        for (const auto& entry : fs::directory_iterator(root + "/pictures/Zorva"))
            names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u) << Log();
    std::sort(names.begin(), names.end());
    const std::regex name("zorva-\\d{8}-\\d{6}(-2)?\\.png");
    for (const std::string& shot : names) {
        EXPECT_TRUE(std::regex_match(shot, name)) << shot;
        const std::string bytes = e2e::ReadAll(root + "/pictures/Zorva/" + shot);
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // The header chunk: width and height, big-endian, at bytes 16 and 20.
        EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x04\0\0\0\x03\0", 8)) << shot;
        EXPECT_NE(Log().find("Screenshot saved: " + root + "/pictures/Zorva/" + shot), std::string::npos)
            << Log();
    }
    // Taken in the same second, the second shot's name carries -2. ("-2.png" sorts before
    // ".png", so the plain name is the second of the two.)
    if (names[0].substr(0, 21) == names[1].substr(0, 21)) {
        EXPECT_EQ(names[0], names[1].substr(0, 21) + "-2.png");
    }

    fs::remove_all(root + "/pictures");
    Write(root + "/pictures", "a file where the folder should be");
    run = InDisplay(drive, inner);
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    EXPECT_NE(Log().find("Screenshot failed: " + root + "/pictures/Zorva: "), std::string::npos) << Log();
}

}  // namespace
