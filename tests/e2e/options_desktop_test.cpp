// The options screen of the SDL game in a virtual X display: a volume changed with the keys
// and another with a click on its bar, and two keys bound (the second taking the first's key,
// which swaps them), each written to settings.ini as it happens. The game has a home,
// configuration and data folder of its own; the keys come from a ZORVA_DRIVE script, the
// click through the X server (xdotool).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/files.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

const std::string GAME = std::string(ZORVA_RUN_DIR) + "/zorva";

TEST(OptionsScreen, VolumesAndKeysChangedThereAreWrittenToTheSettings) {
    if (access(GAME.c_str(), X_OK) != 0) GTEST_SKIP() << "zorva is not built";
    if (!e2e::HaveCommand("xvfb-run") || !e2e::HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is missing";
    char pattern[] = "/tmp/zorva-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    for (const char* folder : {"/home", "/config/zorva", "/data"}) fs::create_directories(root + folder);
    for (const char* assets : {"Images", "Sounds", "Maps"})
        fs::create_directory_symlink(std::string(ZORVA_RUN_DIR) + "/" + assets, root + "/data/" + assets);
    const std::string settings = root + "/config/zorva/settings.ini";
    std::ofstream(settings) << "music_volume = 50\neffects_volume = 70\n";

    // O on the title; Right: music 60; Down four times to Keys, Enter; Enter on "Move up",
    // then I; Down to "Move left", Enter, then I again (Move up gets A). Then, through the X
    // server, with the pointer over the window: Escape back to the first page, and a click.
    std::string drive = "5 key down 79\n6 key up 79\n10 key down 39\n11 key up 39\n";
    for (int frame = 14; frame <= 26; frame += 4)
        drive += std::to_string(frame) + " key down 40\n" + std::to_string(frame + 1) + " key up 40\n";
    drive +=
        "30 key down 13\n31 key up 13\n34 key down 13\n35 key up 13\n38 key down 73\n39 key up 73\n"
        "42 key down 40\n43 key up 40\n46 key down 13\n47 key up 13\n50 key down 73\n51 key up 73\n";
    std::ofstream(root + "/drive.script") << drive;
    // The effects bar: 240 pixels from x = 484, its middle row at y = 226; 30 % is 72 pixels in.
    // The window's client area lies at (128, 128) on the 1,280 × 1,024 screen.
    const std::string waitFor = "wait_for() { for i in $(seq 150); do grep -q \"$1\" " + settings +
                                " && return; sleep 0.1; done; echo \"never: $1\"; }\n";
    // The pointer starts outside the window, so that only the click below points at an item.
    std::ofstream(root + "/inner.sh")
        << "xdotool mousemove 5 5\n\"$GAME\" & pid=$!\n"
           "win() { xdotool search --name '^Zorva' 2>/dev/null | tail -1; }\n"
           "for i in $(seq 100); do id=$(win); [ -n \"$id\" ] && break; sleep 0.1; done\n"
        << waitFor
        << "wait_for 'key_move_left = I'\n"
           // The keys reach the window once the pointer is over it (no window manager).
           "xdotool mousemove 684 354\n"
           "for i in $(seq 300); do xdotool getmouselocation | grep -q \"window:$id\\$\" && break; sleep "
           "0.05; "
           "done\n"
           "sleep 0.3; xdotool key Escape; sleep 1\n"
           "xdotool mousedown 1; sleep 0.2; xdotool mouseup 1\n"
           "wait_for 'effects_volume = 30'\n"
           "kill $pid; wait $pid; echo exit=$?\n";
    const e2e::ProcessRun run =
        e2e::RunCommand("cd " + root + " && env LC_ALL=C HOME=" + root + "/home XDG_CONFIG_HOME=" + root +
                        "/config XDG_DATA_HOME=" + root + "/data ZORVA_DATA_DIR=" + root +
                        "/data SDL_AUDIODRIVER=dummy GAME=" + GAME + " ZORVA_DRIVE=" + root +
                        "/drive.script ASAN_OPTIONS=detect_leaks=0 timeout -k 5 90 xvfb-run -a -s '-screen 0 "
                        "1280x1024x24' sh " +
                        root + "/inner.sh");
    EXPECT_EQ(run.output.find("never:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
    const std::string kept = e2e::ReadAll(settings);
    for (const char* line :
         {"music_volume = 60\n", "effects_volume = 30\n", "key_move_up = A\n", "key_move_left = I\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << "\n" << kept;
    fs::remove_all(root);
}

}  // namespace
