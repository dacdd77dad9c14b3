// The game controller in the real game: zorva-headless driven by pad script lines alone
// through the menus into Training and in play there (walking, aiming and shooting, Start,
// a pad pulled out), checked through the state dumps; and the SDL game under a virtual X
// display with SDL's virtual game controller (the synthetic driver's pad lines), whose
// recording keeps the pad's input and replays headless to the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

using e2e::Json;
using e2e::ReadAll;

const std::string RUN_DIR = ZORVA_RUN_DIR;

std::string Scratch(const std::string& name) { return RUN_DIR + "/pad-e2e-" + name; }

Json ParseJson(const std::string& text) { return e2e::ParsedJson(text); }

// The title and the briefing go on with A held (the menu steps every 10 frames: frames 9 and
// 19; at 29 A on the select screen has nothing selected to enter); the D-pad then selects
// Training (frame 29) and A enters it (frame 39). Each button is held across its step's
// frame with a few frames to spare.
const std::string MENU_BY_PAD =
    "0 pad connect\n"
    "0 pad button a down\n24 pad button a up\n"
    "26 pad button dpdown down\n36 pad button dpdown up\n"
    "38 pad button a down\n46 pad button a up\n";
constexpr int IN_LEVEL = 50;  // a frame by which Training is being played

// The unit in control in a state dump.
const Json& Player(const Json& state) {
    const Json& level = state["level"];
    for (const Json& agent : level["agents"].items)
        if (agent["index"].Int() == level["player"].Int()) return agent;
    return Json::Null();
}

// Runs zorva-headless on the script and dumps the state after each of the frames.
std::vector<Json> Play(const std::string& name, const std::string& script, std::vector<int> frames) {
    const std::string scriptFile = Scratch(name + ".txt");
    std::ofstream(scriptFile) << script;
    std::string command = "cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS + " --script '" + scriptFile +
                          "' --frames " + std::to_string(frames.back() + 1);
    for (int frame : frames)
        command +=
            " --state " + std::to_string(frame) + ":'" + Scratch(name + std::to_string(frame)) + ".json'";
    const e2e::ProcessRun run = e2e::RunCommand(command);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    std::vector<Json> states;
    for (int frame : frames) {
        const std::string file = Scratch(name + std::to_string(frame)) + ".json";
        states.push_back(ParseJson(ReadAll(file)));
        std::remove(file.c_str());
    }
    std::remove(scriptFile.c_str());
    return states;
}

struct PadCase {
    const char* name;
    std::string lines;  // after MENU_BY_PAD, from frame IN_LEVEL on
    int after;          // the frame whose state is checked against the one at IN_LEVEL
    std::function<void(const Json& before, const Json& after)> check;
};

// Facing and movement codes: 2 up, 4 left, 5 right.
const PadCase PAD_CASES[] = {
    {"LeftStickFullRightForThirtyFramesWalksTheUnitRight", "50 pad axis leftx 32767\n80 pad axis leftx 0\n",
     81,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(after["game_state"].Int(), 1);
         EXPECT_GT(Player(after)["x"].number - Player(before)["x"].number, 100.0);
         EXPECT_EQ(Player(after)["y"].number, Player(before)["y"].number);
         EXPECT_EQ(Player(after)["move_dir"].Int(), 5);
     }},
    {"RightStickUpWithTheTriggerShootsUp",
     "50 pad axis righty -32768\n52 pad axis righttrigger 32767\n60 pad axis righttrigger 0\n", 61,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(Player(after)["facing"].Int(), 2);
         EXPECT_LT(Player(after)["stamina"].Int(), Player(before)["stamina"].Int()) << "a shot costs stamina";
         EXPECT_EQ(Player(after)["x"].number, Player(before)["x"].number);
     }},
    {"RightStickLeftWithTheTriggerShootsLeft",
     "50 pad axis rightx -30000\n52 pad axis righttrigger 32767\n60 pad axis righttrigger 0\n", 61,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(Player(after)["facing"].Int(), 4);
         EXPECT_LT(Player(after)["stamina"].Int(), Player(before)["stamina"].Int());
     }},
    {"TheTriggerWithinTheDeadZoneDoesNotShoot",
     "50 pad axis righty -32768\n52 pad axis righttrigger 8000\n60 pad axis righttrigger 0\n", 61,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(Player(after)["stamina"].Int(), Player(before)["stamina"].Int());
     }},
    // Start opens the pause menu, and a pad pulled out in a level does too: the stick or the
    // keys held afterwards move nothing, the level being frozen.
    {"StartPauses", "50 pad button start down\n51 pad button start up\n53 pad axis leftx 32767\n", 70,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(after["game_state"].Int(), 1);
         EXPECT_EQ(Player(after)["x"].number, Player(before)["x"].number);
     }},
    {"APadPulledOutInALevelPauses", "50 pad disconnect\n52 key down 68\n", 70,
     [](const Json& before, const Json& after) {
         EXPECT_EQ(after["game_state"].Int(), 1);
         EXPECT_EQ(Player(after)["x"].number, Player(before)["x"].number);
     }},
};

class PadHeadlessTest : public testing::TestWithParam<PadCase> {};

TEST_P(PadHeadlessTest, InTraining) {
    const PadCase& c = GetParam();
    const std::vector<Json> states = Play(c.name, MENU_BY_PAD + c.lines, {IN_LEVEL, c.after});
    ASSERT_EQ(states[0]["game_state"].Int(), 1) << "the pad chose Training on the menus";
    c.check(states[0], states[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadHeadlessTest, testing::ValuesIn(PAD_CASES),
                         [](const testing::TestParamInfo<PadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PadHeadless, TheDPadAndStickMoveTheSelectionAndAEntersTheMissionSelected) {
    // One step every 10 frames: Training, Beast (the stick), Stone, Beast, Stone, entered.
    const std::string script =
        "0 pad connect\n0 pad button a down\n20 pad button a up\n"
        "28 pad button dpdown down\n30 pad button dpdown up\n38 pad axis lefty 32767\n40 pad axis lefty 0\n"
        "48 pad button dpright down\n50 pad button dpright up\n"
        "58 pad button dpup down\n60 pad button dpup up\n"
        "68 pad button dpdown down\n70 pad button dpdown up\n78 pad button a down\n80 pad button a up\n";
    const std::vector<Json> states = Play("select", script, {75, 85});
    EXPECT_EQ(states[0]["menu_screen"].Int(), 3);
    EXPECT_EQ(states[1]["game_state"].Int(), 3);
}

// --- the SDL game with SDL's virtual game controller ----------------------------------------

// The frame of the first recorded line containing `what`; -1 when none does.
int FrameOf(const std::string& recording, const std::string& what) {
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);)
        if (line.find(what) != std::string::npos) return std::atoi(line.c_str());
    return -1;
}

TEST(PadSdl, AVirtualPadPlaysTrainingAndItsRecordingReplaysHeadlessToTheSameState) {
    if (!e2e::HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (access((RUN_DIR + "/zorva").c_str(), X_OK) != 0) GTEST_SKIP() << "zorva is not built";
    const std::string drive = Scratch("drive"), recording = Scratch("recording");
    const std::string atPull = Scratch("at-pull.json"), replayed = Scratch("replayed.json");
    std::ofstream(drive) << MENU_BY_PAD
                         << "54 pad axis leftx 32767\n84 pad axis leftx 0\n"               // walk right
                            "86 pad axis righty -32768\n88 pad axis righttrigger 32767\n"  // aim up, shoot
                            "96 pad axis righttrigger 0\n98 pad axis righty 0\n"
                            "102 pad disconnect\n"  // pulled out
                            "110 close\n";
    std::remove(recording.c_str());
    std::remove((recording + ".state.json").c_str());

    const e2e::ProcessRun live = e2e::RunCommand(
        "cd '" + RUN_DIR +
        "' && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy "
        "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 ZORVA_DRIVE='" +
        drive + "' ZORVA_RECORD='" + recording +
        "' xvfb-run -a -s '-screen 0 1280x1024x24' timeout -k 5 120 ./zorva");
    ASSERT_EQ(live.exitStatus, 0) << live.output;
    const std::string script = ReadAll(recording);
    const std::string recorded = ReadAll(recording + ".state.json");
    const int walk = FrameOf(script, " pad axis leftx 32767"), pull = FrameOf(script, " pad disconnect");
    ASSERT_GE(FrameOf(script, " pad connect"), 0) << script;
    ASSERT_GE(walk, 0) << script;
    ASSERT_GT(FrameOf(script, " pad axis righttrigger 32767"), walk) << script;
    ASSERT_GT(pull, walk) << script;
    const Json end = ParseJson(recorded);
    EXPECT_EQ(end["game_state"].Int(), 1) << "the pad pulled out in the level paused it";

    // The replay: in Training just before the pad was pulled out, the unit had walked right and
    // shot upwards; at the end, the very state the SDL game ended in.
    const int last = end["frame"].Int();
    const e2e::ProcessRun replay = e2e::RunCommand(
        "cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS + " --script '" + recording + "' --state " +
        std::to_string(walk) + ":'" + Scratch("at-walk.json") + "' --state " + std::to_string(pull) + ":'" +
        atPull + "' --state " + std::to_string(last) + ":'" + replayed + "'");
    ASSERT_EQ(replay.exitStatus, 0) << replay.output;
    const Json atWalk = ParseJson(ReadAll(Scratch("at-walk.json")));
    const Json beforePull = ParseJson(ReadAll(atPull));
    ASSERT_EQ(beforePull["game_state"].Int(), 1);
    EXPECT_GT(Player(beforePull)["x"].number - Player(atWalk)["x"].number, 100.0);
    EXPECT_EQ(Player(beforePull)["facing"].Int(), 2);
    EXPECT_LT(Player(beforePull)["stamina"].Int(), Player(beforePull)["max_stamina"].Int());
    EXPECT_EQ(ReadAll(replayed), recorded);

    for (const std::string& file :
         {drive, recording, recording + ".state.json", atPull, replayed, Scratch("at-walk.json")})
        std::remove(file.c_str());
}

}  // namespace
