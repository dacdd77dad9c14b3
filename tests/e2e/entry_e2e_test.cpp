// Entering a level in the real game, run by zorva-headless: the click on a level's picture
// that enters it fires nothing, and a level entered again (after leaving it through the pause menu, or after
// another level was played) starts exactly as on its first entry: the same input from the entry on gives the
// same state dumps, frame number aside.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

using e2e::Json;

const std::string RUN_DIR = ZORVA_RUN_DIR;

std::string Scratch(const std::string& name) { return RUN_DIR + "/entry-e2e-" + name; }

// Runs the game on the script and writes a state dump after each of the frames; false when
// the run did not end normally after all its frames.
bool RunGame(const std::string& name, const std::string& script, int frames, const std::vector<int>& states,
             std::string* output) {
    const std::string scriptPath = Scratch(name + ".script");
    std::ofstream(scriptPath) << script;
    std::string command = "cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS + " --uncapped --frames " +
                          std::to_string(frames) + " --script " + scriptPath;
    for (int frame : states)
        command +=
            " --state " + std::to_string(frame) + ":" + Scratch(name + "-" + std::to_string(frame) + ".json");
    const e2e::ProcessRun run = e2e::RunCommand(command);
    std::remove(scriptPath.c_str());
    *output = run.output;
    return run.exitStatus == 0 &&
           run.output.find("frames=" + std::to_string(frames) + " status=19 exit=0") != std::string::npos;
}

// The dump after that frame, as written, and removed.
std::string Dump(const std::string& name, int frame) {
    const std::string path = Scratch(name + "-" + std::to_string(frame) + ".json");
    const std::string text = e2e::ReadAll(path);
    std::remove(path.c_str());
    return text;
}

Json Parse(const std::string& text) { return e2e::ParsedJson(text); }

// The dump without its frame number.
std::string WithoutFrame(const std::string& dump) {
    return std::regex_replace(dump, std::regex("\"frame\": *[0-9]+"), "\"frame\": _");
}

// Title to the select screen by a held Space (steps in frames 10 and 20: the menu's
// cooldown), then a click on a level's picture held from frame 29, which enters the level in
// frame 30, once the cooldown has run out.
constexpr int FIRST_ENTRY = 30;
struct Picture {
    const char* name;
    int x, y;  // a point inside the picture's hot region
};
const Picture TRAINING = {"Training", 140, 130}, BEAST = {"Beast", 870, 380};

std::string ToSelectScreen() { return "0 key down 32\n21 key up 32\n"; }

// A click on the picture pressed after `frame` frames: the level is entered in the next one.
std::string ClickOn(const Picture& picture, int frame) {
    return std::to_string(frame) + " mouse " + std::to_string(picture.x) + " " + std::to_string(picture.y) +
           "\n" + std::to_string(frame) + " button left down\n";
}

// Input from the entry on, relative to the frame the level was entered in: the click is let
// go, the unit walks and turns, shoots at the aim, orders the squad to follow and walks on.
std::string PlayFrom(int entry) {
    const int lines[][2] = {{5, 0},  {6, 1},   {30, 2},  {40, 3},  {55, 4},
                            {70, 5}, {110, 6}, {120, 7}, {160, 8}, {200, 9}};
    const char* const events[] = {"button left up", "key down 68",    "mouse 560 220", "button left down",
                                  "key up 68",      "button left up", "key down 70",   "key down 83",
                                  "key up 70",      "key up 83"};
    std::string script;
    for (const auto& line : lines) script += std::to_string(entry + line[0]) + " " + events[line[1]] + "\n";
    return script;
}
// The frames after the entry at which the dumps are compared.
const std::vector<int> AFTER_ENTRY = {0, 1, 8, 45, 130, 240};

// A fight on the first visit, from frame `from`: walking into the level with the trigger
// held, the squad sent ahead, the aim swept about; then Escape (the pause menu) and L, the
// menu again.
std::string FightThenLeave(int from, int escape) {
    std::ostringstream script;
    script << from << " key down 87\n" << from << " button left down\n" << from + 5 << " key down 71\n";
    for (int frame = from + 10, turn = 0; frame < escape - 10; frame += 15, ++turn)
        script << frame << " mouse " << 120 + (turn * 97) % 520 << " " << 120 + (turn * 61) % 520 << "\n";
    script << escape - 200 << " key up 87\n" << escape - 200 << " key down 68\n";
    script << escape - 5 << " key up 68\n"
           << escape - 5 << " key up 71\n"
           << escape - 5 << " button left up\n";
    script << escape - 1 << " key down 27\n" << escape << " key up 27\n";
    script << escape << " key down 76\n" << escape + 1 << " key up 76\n";
    return script.str();
}
// Escape in frame 905 pauses, L in frame 906 leaves; the menu's cooldown, set at the entry,
// runs on the select screen from frame 907 and lets a click act again in frame 916.
constexpr int FIGHT_FROM = FIRST_ENTRY + 250, ESCAPE = 905, SECOND_ENTRY = 916;

std::vector<int> Frames(int entry) {
    std::vector<int> frames;
    for (int k : AFTER_ENTRY) frames.push_back(entry + k);
    return frames;
}

// The click that enters a level fires nothing while it is held: the player's unit keeps its
// stamina and does not shoot; released and pressed again in the level, it fires.
TEST(LevelEntry, TheClickThatEntersALevelFiresOnlyOncePressedAgain) {
    const std::string script = ToSelectScreen() + ClickOn(TRAINING, FIRST_ENTRY - 1) +
                               "45 button left up\n50 button left down\n53 button left up\n";
    std::string output;
    ASSERT_TRUE(RunGame("click", script, 56, {FIRST_ENTRY, 44, 52}, &output)) << output;
    const Json entered = Parse(Dump("click", FIRST_ENTRY));
    const Json held = Parse(Dump("click", 44));
    const Json pressed = Parse(Dump("click", 52));
    ASSERT_EQ(entered["game_state"].Int(), 1);
    for (const Json* state : {&entered, &held}) {
        const Json& player = (*state)["level"]["agents"][0];
        EXPECT_EQ(player["stamina"].number, player["max_stamina"].number);
        EXPECT_NE(player["state"].Int(), 2) << "no attack";
    }
    const Json& fired = pressed["level"]["agents"][0];
    EXPECT_LT(fired["stamina"].number, fired["max_stamina"].number) << "a shot costs stamina";
}

// Training entered, played and fought in, left (Escape, L) and entered again: from each
// entry on the same input gives the same dumps. The fight left its mark before Escape.
TEST(LevelEntry, ALevelEnteredAgainStartsExactlyAsTheFirstTime) {
    const std::string script = ToSelectScreen() + ClickOn(TRAINING, FIRST_ENTRY - 1) + PlayFrom(FIRST_ENTRY) +
                               FightThenLeave(FIGHT_FROM, ESCAPE) + ClickOn(TRAINING, SECOND_ENTRY - 1) +
                               PlayFrom(SECOND_ENTRY);
    std::vector<int> states = Frames(FIRST_ENTRY);
    for (int frame : Frames(SECOND_ENTRY)) states.push_back(frame);
    states.push_back(ESCAPE - 1);
    std::string output;
    ASSERT_TRUE(RunGame("again", script, SECOND_ENTRY + AFTER_ENTRY.back() + 1, states, &output)) << output;

    const std::string firstEntry = Dump("again", FIRST_ENTRY);
    EXPECT_NE(WithoutFrame(Dump("again", ESCAPE - 1)), WithoutFrame(firstEntry))
        << "the visit changed the level";
    for (int k : AFTER_ENTRY) {
        SCOPED_TRACE("frame " + std::to_string(k) + " after the entry");
        const std::string first = k == 0 ? firstEntry : Dump("again", FIRST_ENTRY + k);
        const std::string second = Dump("again", SECOND_ENTRY + k);
        EXPECT_EQ(Parse(second)["game_state"].Int(), 1);
        EXPECT_EQ(WithoutFrame(second), WithoutFrame(first));
    }
}

// Beast entered first, and Beast entered after a fight in Training left with Escape and L: the same input
// from the entry on gives the same dumps.
TEST(LevelEntry, BeastEnteredAfterTrainingStartsAsWhenEnteredFirst) {
    std::string output;
    ASSERT_TRUE(RunGame("beast-first",
                        ToSelectScreen() + ClickOn(BEAST, FIRST_ENTRY - 1) + PlayFrom(FIRST_ENTRY),
                        FIRST_ENTRY + AFTER_ENTRY.back() + 1, Frames(FIRST_ENTRY), &output))
        << output;
    const std::string script = ToSelectScreen() + ClickOn(TRAINING, FIRST_ENTRY - 1) + PlayFrom(FIRST_ENTRY) +
                               FightThenLeave(FIGHT_FROM, ESCAPE) + ClickOn(BEAST, SECOND_ENTRY - 1) +
                               PlayFrom(SECOND_ENTRY);
    ASSERT_TRUE(
        RunGame("beast-after", script, SECOND_ENTRY + AFTER_ENTRY.back() + 1, Frames(SECOND_ENTRY), &output))
        << output;
    for (int k : AFTER_ENTRY) {
        SCOPED_TRACE("frame " + std::to_string(k) + " after the entry");
        const std::string first = Dump("beast-first", FIRST_ENTRY + k);
        const std::string after = Dump("beast-after", SECOND_ENTRY + k);
        EXPECT_EQ(Parse(after)["game_state"].Int(), 2);
        EXPECT_EQ(WithoutFrame(after), WithoutFrame(first));
    }
}

}  // namespace
