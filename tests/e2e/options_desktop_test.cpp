// The options screen of the SDL game in a virtual X display: the two volumes changed with the
// keys, and two keys bound (the second taking the first's key, which swaps them), each written
// to settings.ini as it happens. The game has a home, configuration and data folder of its
// own; the keys come from a ZORVA_DRIVE script.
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
    if (!e2e::HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is missing";
    char pattern[] = "/tmp/zorva-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    for (const char* folder : {"/home", "/config/zorva", "/data"}) fs::create_directories(root + folder);
    for (const char* assets : {"Images", "Sounds", "Maps"})
        fs::create_directory_symlink(std::string(ZORVA_RUN_DIR) + "/" + assets, root + "/data/" + assets);
    const std::string settings = root + "/config/zorva/settings.ini";
    std::ofstream(settings) << "music_volume = 50\neffects_volume = 70\n";

    // O on the title; Right: music 60; Down to effects, Left four times: 30; Down three times
    // to Keys, Enter; Enter on "Move up", then I; Down to "Move left", Enter, then I again
    // (Move up gets A).
    std::string drive =
        "5 key down 79\n6 key up 79\n10 key down 39\n11 key up 39\n14 key down 40\n15 key up 40\n";
    for (int frame = 18; frame <= 30; frame += 4)
        drive += std::to_string(frame) + " key down 37\n" + std::to_string(frame + 1) + " key up 37\n";
    for (int frame = 34; frame <= 42; frame += 4)
        drive += std::to_string(frame) + " key down 40\n" + std::to_string(frame + 1) + " key up 40\n";
    drive +=
        "46 key down 13\n47 key up 13\n50 key down 13\n51 key up 13\n54 key down 73\n55 key up 73\n"
        "58 key down 40\n59 key up 40\n62 key down 13\n63 key up 13\n66 key down 73\n67 key up 73\n";
    std::ofstream(root + "/drive.script") << drive;
    const std::string waitFor = "wait_for() { for i in $(seq 150); do grep -q \"$1\" " + settings +
                                " && return; sleep 0.1; done; echo \"never: $1\"; }\n";
    std::ofstream(root + "/inner.sh") << "\"$GAME\" & pid=$!\n"
                                      << waitFor
                                      << "wait_for 'effects_volume = 30'\n"
                                         "wait_for 'key_move_left = I'\n"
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
