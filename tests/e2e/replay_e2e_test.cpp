// Recordings of real play replayed headless: the SDL game, in a virtual X display and driven
// by synthetic input (SDL events pushed when their frame comes), records what it hands the
// engine (ZORVA_RECORD) and its state at the end; zorva-headless replays the recording and
// must end in the very same state, frame for frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

using e2e::ReadAll;
using e2e::HaveCommand;

const std::string RUN_DIR = ZORVA_RUN_DIR;

e2e::Json ParseJson(const std::string& text) { return e2e::ParsedJson(text); }

std::string Scratch(const std::string& name) { return RUN_DIR + "/replay-e2e-" + name; }

// Title → select (Space held), the level's key, then walking, turning, shooting and a
// squad order, and closing the window. Frames are where the input is pushed; the game sees
// it at that frame or a little later, and the recording says exactly when.
std::string DriveScript(int level) {
    const std::string key = std::to_string(48 + level);
    return "0 key down 32\n21 key up 32\n29 key down " + key + "\n31 key up " + key +
           "\n"
           "36 key down 68\n50 key up 68\n"
           "52 mouse 300 200\n54 button left down\n57 button left up\n"
           "60 key down 83\n61 key down 65\n72 key up 83\n72 key up 65\n"
           "74 key down 70\n76 key up 70\n"
           "78 mouse 600 500\n80 button right down\n82 button right up\n"
           "86 key down 87\n96 key up 87\n"
           "104 close\n";
}

class ReplayTest : public testing::TestWithParam<int> {};

// In a sanitizer build the leak check is left out of the SDL game's run, as in the other
// SDL tests: the graphics libraries under SDL keep blocks until the process ends.
TEST_P(ReplayTest, ARecordedSessionReplaysHeadlessToTheSameState) {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (access((RUN_DIR + "/zorva").c_str(), X_OK) != 0) GTEST_SKIP() << "zorva is not built";
    const int level = GetParam();
    const std::string drive = Scratch("drive-" + std::to_string(level));
    const std::string recording = Scratch("recording-" + std::to_string(level));
    const std::string replayed = Scratch("replayed-" + std::to_string(level) + ".json");
    std::ofstream(drive) << DriveScript(level);
    std::remove(recording.c_str());
    std::remove((recording + ".state.json").c_str());

    const e2e::ProcessRun live = e2e::RunCommand(
        "cd '" + RUN_DIR +
        "' && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy " +
        "ZORVA_DRIVE='" + drive + "' ZORVA_RECORD='" + recording +
        "' xvfb-run -a -s '-screen 0 1280x1024x24' timeout -k 5 120 ./zorva");
    ASSERT_EQ(live.exitStatus, 0) << live.output;
    const std::string recorded = ReadAll(recording + ".state.json");
    const e2e::Json state = ParseJson(recorded);
    // The drive reached the level and played in it.
    ASSERT_EQ(state["game_state"].Int(), level) << recorded;
    const int last = state["frame"].Int();
    ASSERT_GT(last, 100);
    const std::string script = ReadAll(recording);
    for (const char* line :
         {" key down 68 nochar\n", " char 100\n", " button left down\n", " mouse 600 500\n", " close\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << "\n" << script;

    const e2e::ProcessRun replay =
        e2e::RunCommand("cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS + " --script '" + recording +
                        "' --state " + std::to_string(last) + ":'" + replayed + "'");
    ASSERT_EQ(replay.exitStatus, 0) << replay.output;
    // The recording ends with the close it was given: the replay ends at the same frame.
    EXPECT_NE(replay.output.find("frames=" + std::to_string(last) + " "), std::string::npos) << replay.output;
    EXPECT_EQ(ReadAll(replayed), recorded);

    for (const std::string& file : {drive, recording, recording + ".state.json", replayed})
        std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ReplayTest, testing::Values(1, 2, 3), [](const testing::TestParamInfo<int>& info) {
        return std::string(info.param == 1 ? "Training" : info.param == 2 ? "Beast" : "Stone");
    });

}  // namespace
