// The SDL game as a desktop program, run as a separate process in a virtual X display
// without a window manager: its command line, its data folder, the window's titles,
// settings that persist, the pause while another window has the focus, screenshots and the
// picture as the screen shows it (read through Xlib from a display the test starts itself).
// Each test gives the game a home, configuration and pictures folder of its own and a data
// folder (ZORVA_DATA_DIR) that links to the run directory's files, so the run directory's
// debug.txt and the user's own files are never touched. Sound goes to SDL's silent or disk
// driver. Input comes from ZORVA_DRIVE scripts; the X side is read with xprop and xwininfo
// and moved with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

// Last, and without the macros whose names the test framework uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always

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
        // The scripts wait for this run's log: an earlier run's must not answer for it.
        fs::remove(root + "/data/debug.txt");
        return e2e::RunCommand("cd " + root + " && " + Environment() + "SDL_AUDIODRIVER=dummy " + extra +
                               " GAME=" + GAME + " ZORVA_DRIVE=" + root +
                               "/drive.script ASAN_OPTIONS=detect_leaks=0 timeout -k 5 90 xvfb-run -a -s '" +
                               SCREEN + "' sh " + root + "/inner.sh");
    }

    std::string root;
};

// The game's window: `win` names it as it is now (the renderer may make the X window
// anew while the engine starts), and the script waits up to 30 s for the engine to have
// started (its log says so), then sets `$id`. `recorded TEXT` waits up to 30 s for a
// line ending in TEXT in the recording $RECORD and prints its frame.
const char* const FIND_WINDOW =
    "win() { xdotool search --name '^Zorva' 2>/dev/null | tail -1; }\n"
    "for i in $(seq 300); do grep -q 'Initialization finished OK' \"$ZORVA_DATA_DIR/debug.txt\" 2>/dev/null "
    "&& [ -n \"$(win)\" ] && break; sleep 0.1; done\n"
    "id=$(win)\n"
    "recorded() { for i in $(seq 600); do f=$(grep \" $1\\$\" \"$RECORD\" 2>/dev/null | tail -1 | cut -d' ' "
    "-f1);"
    " [ -n \"$f\" ] && break; sleep 0.05; done; echo \"$f\"; }\n";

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
        {"--help", "2>/dev/null", 0,
         "usage: zorva [--fullscreen | --windowed] [--level DIR] [--help] [--version]\n"},
        {"--version", "2>/dev/null", 0, "zorva " ZORVA_VERSION "\n"},
        {"--fullscreen --version", "2>/dev/null", 0, "zorva " ZORVA_VERSION "\n"},
        {"--bogus", "2>&1 >/dev/null", 2, "zorva: unknown option --bogus\nusage: zorva"},
        {"level1", "2>&1 >/dev/null", 2, "zorva: unknown option level1\nusage: zorva"},
        {"--level", "2>&1 >/dev/null", 2, "zorva: unknown option --level\nusage: zorva"},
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

// A ZORVA_DATA_DIR that cannot be the data folder ends the program at once with one box
// naming the variable and the folder, rather than with the first sound it cannot find.
TEST_F(Desktop, ADataFolderThatCannotBeItGivesOneClearBox) {
    Write(root + "/a-file", "not a folder");
    fs::create_directories(root + "/no-images/Sounds");
    const struct {
        std::string folder;
        const char* problem;
    } cases[] = {{root + "/missing", "which does not exist."},
                 {root + "/a-file", "which is a file, not a folder."},
                 {root + "/no-images", "which has no Images/ folder."}};
    for (const auto& c : cases) {
        const e2e::ProcessRun run =
            e2e::RunCommand("cd / && " + Environment() + "ZORVA_DATA_DIR=" + c.folder + " timeout -k 5 60 " +
                            ZORVA_HEADLESS + " --frames 3 --uncapped");
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        const std::string box =
            "MESSAGEBOX Zorva Error | ZORVA_DATA_DIR names " + c.folder + ", " + c.problem;
        EXPECT_EQ(run.output.rfind(box, 0), 0u) << run.output;
        EXPECT_EQ(run.output.find("MESSAGEBOX", 1), std::string::npos) << "one box\n" << run.output;
    }
}

// --- titles ---------------------------------------------------------------------------

// "Zorva" on the menu, "Zorva — Training" while the level is played and "Zorva" again after
// leaving it (Escape, L). _NET_WM_NAME is UTF-8 in any locale; WM_NAME is UTF-8 in a UTF-8 locale and ASCII
// with a hyphen in the C locale, never garbled.
TEST_F(Desktop, TheTitleNamesTheLevelOnlyWhileItIsPlayed) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xprop") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xprop or xdotool is missing";
    // Escape and L (the pause menu's "Leave mission") are typed through the X server (the
    // pointer over the window gives it the keys); L is held for a few frames, as a player's
    // press is, because the menu reads it as a key that went down since the last frame.
    const std::string drive = ENTER_TRAINING;
    // xprop itself reads UTF-8 only in a UTF-8 locale.
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "names() { LC_ALL=C.UTF-8 xprop -id $(win) WM_NAME _NET_WM_NAME | tr '\\n' ' '; }\n"
        "echo \"menu: $(names)\"\n"
        "for i in $(seq 150); do names | grep -q Training && break; sleep 0.1; done\n"
        "echo \"level: $(names)\"\n"
        "xdotool mousemove 500 400\n"
        "for i in $(seq 300); do xdotool getmouselocation | grep -q \"window:$id\\$\" && break; sleep 0.05; "
        "done\n"
        "xdotool key Escape; sleep 0.3; xdotool keydown l; sleep 0.2; xdotool keyup l\n"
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
        "for i in $(seq 100); do [ \"$(place)\" = 800x600+240+212 ] && break; sleep 0.1; done\n"
        "echo \"windowed: $(place)\"\n"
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
// in the log; the game runs as usual and, with no setting changed, leaves the file as it was.
TEST_F(Desktop, AGarbageSettingsFileGivesTheDefaultsAndOneLogLine) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xwininfo") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run, xwininfo or xdotool is missing";
    const std::string garbage("\x7f\x45LF\x02\x01\x01\0\0\0", 10);
    Write(SettingsFile(), garbage);
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "place() { xwininfo -id $id | awk '/-geometry/{print $2}'; }\n"
        "for i in $(seq 100); do [ \"$(place)\" = 1024x768+128+128 ] && break; sleep 0.1; done\n"
        "echo \"place: $(place)\"\n"
        "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay("", inner);
    EXPECT_NE(run.output.find("place: 1024x768+128+128"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    const std::string log = Log();
    const size_t line = log.find("  Settings: " + SettingsFile() + " is not a settings file");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_EQ(log.find("Settings:", line + 3), std::string::npos) << "one line\n" << log;
    EXPECT_EQ(e2e::ReadAll(SettingsFile()), garbage) << "nothing changed, nothing written";
    EXPECT_FALSE(fs::exists(SettingsFile() + ".bad"));
}

// A FIFO for the settings and for user-dirs.dirs: nothing waits on either. The game starts
// with the defaults and one log line, and F12 saves its shot in ~/Pictures/Zorva.
TEST_F(Desktop, FifosForTheSettingsAndTheUserFoldersHoldNothingUp) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing";
    fs::create_directories(root + "/config/zorva");
    ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root + "/config/user-dirs.dirs").c_str(), 0600), 0);
    const std::string shots = root + "/home/Pictures/Zorva";
    const std::string inner = std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
                              "for i in $(seq 600); do ls " + shots +
                              "/*.png >/dev/null 2>&1 && break; sleep 0.1; done\n"
                              "kill $pid; wait $pid; echo exit=$?\n";
    // The drive presses F12 once the title is up; the pictures folder comes from the home.
    const e2e::ProcessRun run = InDisplay("30 key down 123\n31 key up 123\n", inner, "XDG_PICTURES_DIR=");
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    const std::string log = Log();
    EXPECT_NE(
        log.find("Settings: " + SettingsFile() + " is not a settings file (a FIFO), using the defaults."),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Screenshot saved: " + shots + "/zorva-"), std::string::npos) << log;
    struct stat info;
    ASSERT_EQ(stat(SettingsFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it was";
}

// Renames of files into a folder, counted by the kernel as they happen: each write of the
// settings (a temporary file renamed over settings.ini) is one. The kernel folds an event
// into an unread one just like it, so the renames away from the temporaries (each of its
// own name) are watched too: they keep the renames to settings.ini apart.
class RenameCounter {
public:
    explicit RenameCounter(const std::string& folder) {
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0) inotify_add_watch(watch, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~RenameCounter() {
        if (watch >= 0) close(watch);
    }
    bool Watching() const { return watch >= 0; }
    // Renames to `name` since the last call.
    int Count(const std::string& name) {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    int watch = -1;
};

// Dragging the window's edge reports size after size: the settings are written once, with
// the last size, when it has stood still for half a second, and not again at exit.
TEST_F(Desktop, AResizeIsWrittenOnceTheSizeStandsStill) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is missing";
    Write(SettingsFile(), "# mine\nmuted = true\n");
    RenameCounter renames(root + "/config/zorva");
    ASSERT_TRUE(renames.Watching());
    // 21 sizes a twentieth of a second apart, as a hand dragging the edge makes them: the game
    // sees them one by one, never half a second without a change.
    const std::string drag = "for w in $(seq 700 10 900); do xdotool windowsize $id $w 600; sleep 0.05; done";
    const std::string inner = std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW + drag +
                              "\nfor i in $(seq 300); do grep -q 'window_width = 900' " + SettingsFile() +
                              " && break; sleep 0.05; done\n"
                              "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay("", inner);
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    EXPECT_EQ(renames.Count("settings.ini"), 1) << run.output;
    EXPECT_EQ(e2e::ReadAll(SettingsFile()),
              "# mine\nmuted = true\nwindow_width = 900\nwindow_height = 600\n");
}

// A settings file that cannot be written (a file stands where its folder should be): the
// failed save on a resize is logged once, and the failed one at exit is not logged again.
TEST_F(Desktop, AFailedSaveIsLoggedOnce) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xdotool") || !HaveCommand("xwininfo"))
        GTEST_SKIP() << "xvfb-run, xdotool or xwininfo is missing";
    Write(root + "/config/zorva", "a file where the settings folder should be");
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "xdotool windowsize $id 700 600\n"
        "for i in $(seq 300); do grep -q 'could not be saved' \"$ZORVA_DATA_DIR/debug.txt\" "
        "&& break; sleep 0.05; done\n"
        "xdotool windowsize $id 800 600\n"
        "for i in $(seq 100); do xwininfo -id $id | grep -q 'Width: 800' && break; sleep 0.05; "
        "done\n"
        "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run = InDisplay("", inner);
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    const std::string log = Log();
    const size_t line = log.find("Settings: could not be saved on a resize: ");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("Not a directory", line), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be saved", line + 20), std::string::npos) << "once\n" << log;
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
    // `probe` moves the pointer to a new place over the window and sets $f to the frame the
    // game received it in; `running` tells whether frames ran between two probes a fifth of a
    // second apart. `after BYTES` waits until the sound device has written that much more.
    // A second of its output is 48,000 frames of two 16-bit channels: 192,000 bytes.
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "rootid=$(xwininfo -root | awk '/Window id/{print $4}')\n"
        "size() { stat -c %s " +
        audio +
        " 2>/dev/null || echo 0; }\n"
        "n=0\n"
        "probe() { n=$((n+1)); xdotool mousemove 700 $((200+n)); f=$(recorded \"mouse 572 $((72+n))\"); }\n"
        "running() { probe; a=$f; sleep 0.2; probe; [ -n \"$a\" ] && [ \"$a\" != \"$f\" ]; }\n"
        "after() { start=$(size); for i in $(seq 1200); do [ $(size) -gt $((start + $1)) ] && break; sleep "
        "0.05; "
        "done; }\n"
        "after 192000\n"
        "xdotool mousemove 300 300; recorded 'mouse 172 172' >/dev/null\n"
        "xdotool windowfocus $rootid\n"
        "for i in $(seq 100); do running || break; done\n"
        "echo \"paused-from $(size)\"; xdotool mousemove 400 400; recorded 'mouse 272 272' >/dev/null\n"
        "after 192000\n"
        "xdotool mousemove 500 500; recorded 'mouse 372 372' >/dev/null\n"
        "echo \"paused-to $(size)\"\n"
        "xdotool windowfocus $id\n"
        "for i in $(seq 100); do running && break; done\n"
        "xdotool mousemove 600 600; recorded 'mouse 472 472' >/dev/null\n"
        "after 192000\n"
        "echo \"resumed $(size)\"\n"
        "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run =
        InDisplay("", inner,
                  "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + " ZORVA_RECORD=" + root +
                      "/record.script RECORD=" + root + "/record.script");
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
    // Waits for both shots (or their failure) in the log, then ends the game.
    const std::string inner =
        std::string("\"$GAME\" & pid=$!\n") + FIND_WINDOW +
        "for i in $(seq 600); do [ \"$(grep -c Screenshot \"$ZORVA_DATA_DIR/debug.txt\")\" "
        "-ge 2 ] && break; sleep 0.1; done\n"
        "kill $pid; wait $pid; echo exit=$?\n";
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

// --- the picture on the screen ------------------------------------------------------------

// A virtual display the test starts itself, 1,920 × 1,080, so that the test reads the
// screen's pixels through Xlib. Xvfb picks a free display number and reports it.
class ScreenDisplay {
public:
    bool Start() {
        int report[2];
        if (pipe(report) != 0) return false;
        server = fork();
        if (server == 0) {
            close(report[0]);
            freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        std::string number;
        char c;
        while (read(report[0], &c, 1) == 1 && c != '\n') number += c;
        close(report[0]);
        if (server < 0 || number.empty()) return false;
        name = ":" + number;
        connection = XOpenDisplay(name.c_str());
        return connection != nullptr;
    }
    ~ScreenDisplay() {
        if (connection != nullptr) XCloseDisplay(connection);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    // The root window's pixels as 8-bit RGB; empty when the server does not answer.
    e2e::Rgb Capture() const {
        e2e::Rgb shot;
        Window root = DefaultRootWindow(connection);
        XWindowAttributes size;
        XGetWindowAttributes(connection, root, &size);
        XImage* image = XGetImage(connection, root, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
        if (image == nullptr) return shot;
        shot.width = size.width, shot.height = size.height;
        shot.bytes.reserve(static_cast<size_t>(size.width) * size.height * 3);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                for (unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) {
                    int shift = 0;
                    while (((mask >> shift) & 1) == 0) ++shift;
                    shot.bytes.push_back(static_cast<uint8_t>((pixel & mask) >> shift));
                }
            }
        XDestroyImage(image);
        return shot;
    }

    std::string name;

private:
    pid_t server = -1;
    Display* connection = nullptr;
};

bool IsBlack(const uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }
// The crosshair's green: far more green than red or blue (nothing on the title's sky is).
bool IsCrosshairGreen(const uint8_t* pixel) { return pixel[1] > pixel[0] + 60 && pixel[1] > pixel[2] + 60; }

// Game pixels whose 5 × 5 neighbourhood in the frame has no dark pixel: wherever the
// scaling samples around them, the screen cannot be black there.
std::vector<std::pair<int, int>> BrightPoints(const e2e::Rgb& frame, int step) {
    std::vector<std::pair<int, int>> points;
    for (int y = 2; y < frame.height - 2; y += step)
        for (int x = 2; x < frame.width - 2; x += step) {
            bool bright = x > 40 || y > 40;  // the crosshair of the dump's pointer sits at 0, 0
            for (int dy = -2; dy <= 2 && bright; ++dy)
                for (int dx = -2; dx <= 2 && bright; ++dx) {
                    const uint8_t* p = frame.At(x + dx, y + dy);
                    bright = std::max({p[0], p[1], p[2]}) > 24;
                }
            if (bright) points.emplace_back(x, y);
        }
    return points;
}

// Colours of a 16-bit frame (5, 6 and 5 bits): how any copy of it without blending shows.
uint32_t Reduced(const uint8_t* p) { return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3); }

class DesktopScreen : public Desktop {
protected:
    // The title screen as zorva-headless draws it once it stands still (1,024 × 768).
    e2e::Rgb TitleFrame() {
        const std::string dump = root + "/title.ppm";
        const e2e::ProcessRun run = e2e::RunCommand("cd " + root + " && " + Environment() + ZORVA_HEADLESS +
                                                    " --frames 200 --dump 200:" + dump);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        return e2e::ReadPpm(dump);
    }
    // Starts the game on the display; it is stopped in TearDown.
    void StartGame(const std::string& arguments) {
        const std::string command = "cd " + root + " && exec " + Environment() + "DISPLAY=" + screen.name +
                                    " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + GAME + " " +
                                    arguments + " >/dev/null 2>&1";
        game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGTERM);
            waitpid(game, nullptr, 0);
        }
        Desktop::TearDown();
    }
    void Pointer(int x, int y) {
        e2e::RunCommand("DISPLAY=" + screen.name + " xdotool mousemove " + std::to_string(x) + " " +
                        std::to_string(y));
    }
    // Captures until `ready` holds for the shot (the window mapped and the frame shown), for
    // up to 15 s; the last shot either way.
    template <typename Ready>
    e2e::Rgb CaptureWhen(Ready ready) {
        e2e::Rgb shot;
        for (int attempt = 0; attempt < 75; ++attempt) {
            shot = screen.Capture();
            if (shot.width > 0 && ready(shot)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return shot;
    }

    ScreenDisplay screen;
    pid_t game = -1;
};

// On a 1,920 × 1,080 screen the whole-screen game shows its 1,024 × 768 picture at the
// largest size with the aspect kept: 1,440 × 1,080 (1,080 / 768 = 1.40625) at x = 240, with
// black bars left and right. The pointer's crosshair is drawn under the pointer.
TEST_F(DesktopScreen, TheWholeScreenShowsThePictureScaledWithBarsAndTheCrosshairUnderThePointer) {
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    const e2e::Rgb frame = TitleFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    const std::vector<std::pair<int, int>> bright = BrightPoints(frame, 16);
    ASSERT_GT(bright.size(), 1000u) << "the title is mostly bright";
    ASSERT_TRUE(screen.Start());
    StartGame("--fullscreen");

    const double scale = 1080.0 / 768;
    auto onScreen = [&](int gameX, int gameY) {
        return std::pair<int, int>(240 + static_cast<int>((gameX + 0.5) * scale),
                                   static_cast<int>((gameY + 0.5) * scale));
    };
    auto darkAtBrightPoints = [&](const e2e::Rgb& shot) {
        size_t dark = 0;
        for (auto [x, y] : bright) {
            auto [sx, sy] = onScreen(x, y);
            dark += IsBlack(shot.At(sx, sy)) ? 1 : 0;
        }
        return dark;
    };
    // Two pointer places on the sky, and the screen window of ±30 pixels around each.
    const int placeA[2] = {500, 560}, placeB[2] = {1400, 600};
    auto greenNear = [](const e2e::Rgb& shot, const int* place) {
        int green = 0;
        for (int y = place[1] - 30; y <= place[1] + 30; ++y)
            for (int x = place[0] - 30; x <= place[0] + 30; ++x)
                green += IsCrosshairGreen(shot.At(x, y)) ? 1 : 0;
        return green;
    };
    for (const int* place : {placeA, placeB}) {
        const int gameX = static_cast<int>((place[0] - 240) / scale),
                  gameY = static_cast<int>(place[1] / scale);
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                ASSERT_FALSE(IsCrosshairGreen(frame.At(gameX + dx, gameY + dy)))
                    << "the title's own picture there";
    }

    // The pointer moves once the picture is up, so the game sees the move.
    const e2e::Rgb shown = CaptureWhen([&](const e2e::Rgb& shot) { return darkAtBrightPoints(shot) == 0; });
    ASSERT_EQ(shown.width, 1920);
    Pointer(placeA[0], placeA[1]);
    const e2e::Rgb first = CaptureWhen([&](const e2e::Rgb& shot) { return greenNear(shot, placeA) > 0; });
    ASSERT_EQ(first.width, 1920);
    ASSERT_EQ(first.height, 1080);
    EXPECT_EQ(darkAtBrightPoints(first), 0u) << "of " << bright.size() << " points bright in the frame";
    size_t barPixels = 0;
    for (int y = 0; y < 1080; ++y)
        for (int x : {0, 1680})
            for (int column = x; column < x + 240; ++column)
                barPixels += IsBlack(first.At(column, y)) ? 0 : 1;
    EXPECT_EQ(barPixels, 0u) << "pixels in the bars that are not black";
    // The picture reaches the bars' edges: its first and last columns are not all black.
    for (int x : {240, 1679}) {
        int lit = 0;
        for (int y = 0; y < 1080; ++y) lit += IsBlack(first.At(x, y)) ? 0 : 1;
        EXPECT_GT(lit, 540) << "column " << x;
    }
    EXPECT_GT(greenNear(first, placeA), 0) << "the crosshair under the pointer";
    // Its centre is the pointer's point (the crosshair is symmetric about its hot spot).
    double sumX = 0, sumY = 0;
    for (int y = placeA[1] - 30; y <= placeA[1] + 30; ++y)
        for (int x = placeA[0] - 30; x <= placeA[0] + 30; ++x)
            if (IsCrosshairGreen(first.At(x, y))) sumX += x, sumY += y;
    if (const int green = greenNear(first, placeA); green > 0) {
        EXPECT_NEAR(sumX / green, placeA[0], 3.0);
        EXPECT_NEAR(sumY / green, placeA[1], 3.0);
    }
    EXPECT_EQ(greenNear(first, placeB), 0) << "no crosshair where the pointer is not";

    Pointer(placeB[0], placeB[1]);
    const e2e::Rgb second = CaptureWhen(
        [&](const e2e::Rgb& shot) { return greenNear(shot, placeB) > 0 && greenNear(shot, placeA) == 0; });
    EXPECT_GT(greenNear(second, placeB), 0) << "the crosshair followed the pointer";
    EXPECT_EQ(greenNear(second, placeA), 0) << "and left its old place";
}

// A window of 800 × 600 (from the settings) shows the picture at 800 / 1,024 = 0.78125, a
// scale that is not whole, so it is filtered smoothly: besides the frame's own colours the
// window shows blends of neighbours, colours that no pixel of the 16-bit frame has.
TEST_F(DesktopScreen, AWindowOfAnotherSizeShowsThePictureSmoothlyScaled) {
    if (!HaveCommand("Xvfb")) GTEST_SKIP() << "Xvfb is missing";
    const e2e::Rgb frame = TitleFrame();
    ASSERT_EQ(frame.width, 1024);
    std::set<uint32_t> frameColours;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) frameColours.insert(Reduced(frame.At(x, y)));
    const std::vector<std::pair<int, int>> bright = BrightPoints(frame, 16);
    Write(SettingsFile(), "fullscreen = false\nwindow_width = 800\nwindow_height = 600\n");
    ASSERT_TRUE(screen.Start());
    StartGame("");
    // Without a window manager the window is centred: (1,920 − 800) / 2, (1,080 − 600) / 2.
    const int left = 560, top = 240;
    const double scale = 800.0 / 1024;
    auto darkAtBrightPoints = [&](const e2e::Rgb& shot) {
        size_t dark = 0;
        for (auto [x, y] : bright)
            dark += IsBlack(shot.At(left + static_cast<int>((x + 0.5) * scale),
                                    top + static_cast<int>((y + 0.5) * scale)))
                        ? 1
                        : 0;
        return dark;
    };
    const e2e::Rgb shot =
        CaptureWhen([&](const e2e::Rgb& candidate) { return darkAtBrightPoints(candidate) == 0; });
    ASSERT_EQ(shot.width, 1920);
    EXPECT_EQ(darkAtBrightPoints(shot), 0u) << "of " << bright.size() << " points bright in the frame";
    size_t blended = 0;
    for (int y = top; y < top + 600; ++y)
        for (int x = left; x < left + 800; ++x) blended += frameColours.count(Reduced(shot.At(x, y))) ? 0 : 1;
    // The title's edges (letters, figures, the planet's ring, the horizon) are a good part of
    // it; with sharp copying this count would be 0.
    EXPECT_GT(blended, 800u * 600 / 50) << "pixels of colours the frame does not have";
}

// When another window takes the focus, the game shows a "Paused" sign before its frames stop:
// a dark box in the middle of the title screen, where the title shows none.
TEST_F(DesktopScreen, LosingTheFocusShowsThePausedSign) {
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("xwininfo"))
        GTEST_SKIP() << "Xvfb, xdotool or xwininfo is missing";
    const e2e::Rgb frame = TitleFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_TRUE(screen.Start());
    StartGame("--windowed");
    // Without a window manager the 1,024 × 768 window is centred: (448, 156).
    const int left = 448, top = 156;
    // The boxes' dark backing, as near as the display shows it.
    auto backing = [](const uint8_t* p) { return p[0] < 30 && p[1] < 30 && p[2] < 40 && p[2] > 8; };
    auto backingNearTheMiddle = [&](const e2e::Rgb& shot, int x0, int y0) {
        int count = 0;
        for (int y = y0 - 30; y <= y0 + 30; ++y)
            for (int x = x0 - 100; x <= x0 + 100; ++x) count += backing(shot.At(x, y)) ? 1 : 0;
        return count;
    };
    ASSERT_LT(backingNearTheMiddle(frame, 512, 384), 1000) << "the title has no such box there";
    const e2e::Rgb shown = CaptureWhen([&](const e2e::Rgb& shot) {
        return !IsBlack(shot.At(left + 512, top + 100)) && !IsBlack(shot.At(left + 100, top + 700));
    });
    ASSERT_EQ(shown.width, 1920);
    const int playing = backingNearTheMiddle(shown, left + 512, top + 384);
    std::smatch rootId;
    const std::string rootInfo = e2e::RunCommand("DISPLAY=" + screen.name + " xwininfo -root").output;
    ASSERT_TRUE(std::regex_search(rootInfo, rootId, std::regex("Window id: (0x[0-9a-f]+)"))) << rootInfo;
    e2e::RunCommand("DISPLAY=" + screen.name + " xdotool windowfocus " + rootId[1].str());
    const e2e::Rgb paused = CaptureWhen(
        [&](const e2e::Rgb& shot) { return backingNearTheMiddle(shot, left + 512, top + 384) > 2000; });
    EXPECT_GT(backingNearTheMiddle(paused, left + 512, top + 384), playing + 2000) << "the sign's dark box";
}

}  // namespace
