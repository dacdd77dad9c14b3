// Levels on a started engine (headless backend), loaded from the fixture maps under
// tests/fixtures/levels: the globals a load makes current, the debug keys with their
// cooldowns, a reload starting from the file layout and from a fresh play state, entering a
// level, a map that fails, the music that is never restarted while it plays, the line
// saying that control passed, the closing banner and the ring under the player's unit; and
// the game's flow into a level and back out with Escape.
#include "game/level/level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/mixer.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/event_board.h"
#include "game/agents/hero.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/level/level_end.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/screens/menu.h"
#include "game/screens/pause_menu.h"
#include "tests/game/fresh_engine.h"
#include "tests/game/hero_access.h"

namespace {

using keys::KEY_B;
using keys::KEY_D;
using keys::KEY_R;
using keys::KEY_T;
using keys::KEY_V;

std::string Fixture(const char* name, const char* file) {
    return std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/levels/" + name + "/" + file + "-" + name +
           ".txt";
}

// Where the agents file puts its entries, in world pixels: (cell x · 64, cell y · 64).
struct Placed {
    float x, y;
    int team;
};
const std::vector<Placed> SQUAD = {{160, 160, 0}, {288, 160, 0}, {416, 160, 0}, {544, 160, 0}, {608, 608, 1}};

// A fresh engine object on a fresh headless backend; started unless the game's initialize()
// is to start it.
void FreshEngine(bool start) {
    game_test::RestartEngine();
    if (start) {
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    }
}

// Keeps the six current-level globals as they were before a test and puts them back after
// it, whatever levels the test built and destroyed.
struct KeptGlobals {
    CurrentLevelPointers kept;
    ~KeptGlobals() { kept.Restore(); }
};

void ReleaseKeys() {
    for (int key : {KEY_D, KEY_R, KEY_T, KEY_B, KEY_V}) Zorva.OnKeyUp(static_cast<uint32_t>(key));
}

class LevelTest : public testing::Test {
protected:
    void SetUp() override {
        FreshEngine(true);
        ReleaseKeys();
    }
    bool Load(GameLevel& level, const char* name) {
        return level.LoadFromFiles(Fixture(name, "tiles").c_str(), Fixture(name, "agents").c_str(),
                                   Fixture(name, "vision").c_str());
    }
    // The load index of an agent of the level, -1 for none.
    static int IndexOf(const Level& level, const Agent* agent) {
        const LoadedAgent* loaded = level.Find(agent);
        return loaded != nullptr ? loaded->index : -1;
    }
    void Frames(GameLevel& level, int count) {
        for (int i = 0; i < count; ++i) level.Update();
    }
    size_t Boxes() const { return platform::HeadlessBackend().MessageBoxes().size(); }

    KeptGlobals kept;  // first: restores the globals after the level is gone
    GameLevel level;
};

void ExpectFileLayout(const Level& level) {
    const std::vector<LoadedAgent>& agents = level.LoadedAgents();
    ASSERT_EQ(agents.size(), SQUAD.size());
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_EQ(agents[i].index, static_cast<int>(i));
        EXPECT_EQ(agents[i].kind, 0) << "agent " << i;
        EXPECT_EQ(agents[i].agent->PositionX(), SQUAD[i].x) << "agent " << i;
        EXPECT_EQ(agents[i].agent->PositionY(), SQUAD[i].y) << "agent " << i;
        EXPECT_EQ(agents[i].agent->Team(), SQUAD[i].team) << "agent " << i;
        EXPECT_TRUE(agents[i].agent->IsAlive()) << "agent " << i;
    }
}

// A load builds the World and board, makes them current with the viewport and controls in
// use, and records all six; the first entry of the agents file is the player's agent.
TEST_F(LevelTest, ALoadMakesItsWorldCurrentWithTheFirstAgentInControl) {
    ASSERT_TRUE(Load(level, "Squad"));
    EXPECT_TRUE(level.IsLoaded());
    EXPECT_EQ(Boxes(), 0u);
    ASSERT_NE(currentWorld, nullptr);
    EXPECT_EQ(level.GetWorld(), currentWorld);
    EXPECT_EQ(level.GetBoard(), eventBoard);
    EXPECT_NE(eventBoard, nullptr);
    EXPECT_EQ(level.GetViewport(), currentViewport);
    EXPECT_EQ(level.GetControls(), currentControls);
    EXPECT_EQ(IndexOf(level, playerAgent), 0);
    EXPECT_EQ(level.GetPlayer(), playerAgent);
    EXPECT_EQ(shownTarget, nullptr);
    ExpectFileLayout(level);
    // The viewport this level's constructor made is 640 × 640 at screen (64, 64).
    EXPECT_EQ(currentViewport->ScreenX(), 64);
    EXPECT_EQ(currentViewport->ScreenY(), 64);
    EXPECT_EQ(currentViewport->Width(), 640);
    EXPECT_EQ(currentViewport->Height(), 640);
}

// An entry whose kind has no class builds nothing but keeps its place: the agents after it
// are numbered by their position in the file.
TEST_F(LevelTest, LoadIndicesAreFilePositionsPastAnEntryThatBuildsNothing) {
    ASSERT_TRUE(Load(level, "Skipped"));
    const std::vector<LoadedAgent>& agents = level.LoadedAgents();
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0].index, 0);
    EXPECT_EQ(agents[1].index, 2);
    EXPECT_EQ(agents[1].agent->Team(), 1);
    EXPECT_EQ(agents[1].agent->PositionX(), 608.0f);
    EXPECT_EQ(IndexOf(level, playerAgent), 0);
}

// RestoreGlobals puts back exactly what SaveGlobals took, whatever was current meanwhile.
TEST_F(LevelTest, RestoreGlobalsPutsBackTheSavedSix) {
    GameLevel other;
    ASSERT_TRUE(Load(level, "Squad"));
    ASSERT_TRUE(Load(other, "Alone"));
    EXPECT_EQ(currentWorld, other.GetWorld());
    level.RestoreGlobals();
    EXPECT_EQ(currentWorld, level.GetWorld());
    EXPECT_EQ(eventBoard, level.GetBoard());
    EXPECT_EQ(playerAgent, level.LoadedAgents()[0].agent);
    other.RestoreGlobals();
    EXPECT_EQ(currentWorld, other.GetWorld());
    EXPECT_EQ(playerAgent, other.LoadedAgents()[0].agent);
}

// One debug key held for 25 frames after its cooldown ran out acts on frames 1, 11 and 21:
// each act sets the cooldown to 10 and it must fall to 0 again.
struct ToggleCase {
    const char* name;
    int key;
    std::function<int(const Level&)> observe;  // what the key changes
};

class ToggleTest : public LevelTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, AHeldKeyActsOnFramesOneElevenAndTwentyOne) {
    const ToggleCase& c = GetParam();
    ASSERT_TRUE(Load(level, "Squad"));
    Frames(level, TOGGLE_COOLDOWN);  // the cooldowns run out
    int before = c.observe(level);
    std::vector<int> changes;
    Zorva.OnKeyDown(static_cast<uint32_t>(c.key));
    for (int frame = 1; frame <= 25; ++frame) {
        level.Update();
        const int now = c.observe(level);
        if (now != before) changes.push_back(frame);
        before = now;
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 11, 21}));
}

int PlayerIndex(const Level& level) {
    const LoadedAgent* loaded = level.Find(playerAgent);
    return loaded != nullptr ? loaded->index : -1;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToggleTest,
    testing::Values(ToggleCase{"R", KEY_R, PlayerIndex},
                    ToggleCase{"T", KEY_T, [](const Level& l) { return l.GetWorld()->ActiveTeam(); }},
                    ToggleCase{"B", KEY_B,
                               [](const Level& l) { return int(l.GetWorld()->ShowSightDebug()); }},
                    ToggleCase{"V", KEY_V, [](const Level& l) { return int(l.GetWorld()->ShadowsOn()); }}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

// R passes control to the next living agent of the player's team in the World's agent list
// (newest first: entries 4, 3, 2, 1, 0), from the list's start after its end; entry 4 is of
// the other team. From entry 0 that gives 3, 2, 1.
TEST_F(LevelTest, RPassesControlAlongTheAgentListAndClearsTheShownTarget) {
    ASSERT_TRUE(Load(level, "Squad"));
    Frames(level, TOGGLE_COOLDOWN);
    shownTarget = level.LoadedAgents()[4].agent;
    std::vector<int> players;
    Zorva.OnKeyDown(KEY_R);
    for (int frame = 1; frame <= 21; frame += TOGGLE_COOLDOWN) {
        level.Update();
        EXPECT_EQ(shownTarget, nullptr);
        players.push_back(PlayerIndex(level));
        Frames(level, TOGGLE_COOLDOWN - 1);
    }
    EXPECT_EQ(players, (std::vector<int>{3, 2, 1}));
}

// With a single living agent in the player's team, R keeps control on it.
TEST_F(LevelTest, RKeepsControlOnTheOnlyLivingTeamMate) {
    ASSERT_TRUE(Load(level, "Alone"));
    Agent* const only = playerAgent;
    Frames(level, TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_R);
    Frames(level, 25);
    EXPECT_EQ(playerAgent, only);
}

// Loading again (what Escape does) starts from the file layout: the agents back where the
// file puts them, the first entry in control, no target shown; what the earlier load built
// is freed (the sanitizer build checks nothing points into it).
TEST_F(LevelTest, AReloadStartsFromTheFileLayoutWithTheFirstAgentInControl) {
    ASSERT_TRUE(Load(level, "Squad"));
    Frames(level, TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_D);  // the player walks right
    Frames(level, 10);
    ASSERT_GT(playerAgent->PositionX(), SQUAD[0].x);
    Zorva.OnKeyDown(KEY_R);
    level.Update();
    ASSERT_NE(PlayerIndex(level), 0);
    shownTarget = level.LoadedAgents()[4].agent;
    level.SaveGlobals();
    ReleaseKeys();

    ASSERT_TRUE(Load(level, "Squad"));
    EXPECT_EQ(currentWorld, level.GetWorld());
    EXPECT_EQ(PlayerIndex(level), 0);
    EXPECT_EQ(shownTarget, nullptr);
    EXPECT_EQ(level.GetTarget(), nullptr);
    ExpectFileLayout(level);
    // The level plays on from there.
    Frames(level, 3);
    EXPECT_EQ(PlayerIndex(level), 0);
}

// A map that breaks the format is reported once and builds nothing: the level holds no
// World and no global points into the half-built one; a level that was loaded and then fails
// to reload is not loaded any more either.
TEST_F(LevelTest, AFailedMapLeavesTheLevelUnloadedAndNoGlobalIntoIt) {
    EXPECT_FALSE(Load(level, "Broken"));
    EXPECT_EQ(Boxes(), 1u);
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes()[0].caption, "Map Error");
    EXPECT_NE(platform::HeadlessBackend().MessageBoxes()[0].text.find("tiles-Broken.txt:"),
              std::string::npos);
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(playerAgent, nullptr);

    ASSERT_TRUE(Load(level, "Alone"));
    EXPECT_FALSE(Load(level, "Broken"));
    EXPECT_EQ(Boxes(), 2u);
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_EQ(level.GetWorld(), nullptr);
    EXPECT_EQ(level.GetPlayer(), nullptr);
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(playerAgent, nullptr);
    EXPECT_EQ(eventBoard, nullptr);
}

// The mixer's view of a sound: playing or not, and its position in bytes.
struct Playback {
    bool playing = false;
    uint32_t position = 0;
    int32_t volume = 0;  // hundredths of a decibel
};
Playback PlaybackOf(const SoundX& sound) {
    Playback state;
    // A slot left from an earlier engine object may now belong to another sound.
    if (sound.bufferIndex < 0 || sound.bufferIndex >= Zorva.sound.count) return state;
    if (Zorva.sound.sounds[sound.bufferIndex] != &sound) return state;
    const int id = Zorva.sound.buffers[sound.bufferIndex];
    Zorva.sound.mixer->IsPlaying(id, &state.playing);
    Zorva.sound.mixer->GetCurrentPosition(id, &state.position);
    Zorva.sound.mixer->GetVolume(id, &state.volume);
    return state;
}

void PullAudio(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    platform::HeadlessBackend().PullAudio(out.data(), frames);
}

// PlayMusic runs every frame: it never restarts a playing track, and starts it again from
// its beginning once it has played to its end. A short sound stands in for the track.
TEST_F(LevelTest, PlayMusicNeverRestartsPlayingMusicAndStartsItAgainAfterItsEnd) {
    ASSERT_TRUE(level.Music().Load("Sounds\\Units\\Hero\\shoot.wav"));
    level.PlayMusic();
    PullAudio(2000);
    const Playback first = PlaybackOf(level.Music());
    ASSERT_TRUE(first.playing);
    ASSERT_GT(first.position, 0u);
    level.PlayMusic();
    const Playback again = PlaybackOf(level.Music());
    EXPECT_TRUE(again.playing);
    EXPECT_EQ(again.position, first.position);

    const int rate = platform::HeadlessBackend().AudioRate();
    PullAudio(static_cast<int>(level.Music().seconds * rate) + rate / 10);  // past its end
    ASSERT_FALSE(PlaybackOf(level.Music()).playing);
    level.PlayMusic();
    EXPECT_TRUE(PlaybackOf(level.Music()).playing);
    EXPECT_EQ(PlaybackOf(level.Music()).position, 0u);

    level.StopMusic();
    EXPECT_FALSE(PlaybackOf(level.Music()).playing);
}

// --- entering and reloading ------------------------------------------------------------------

// A load puts back the play state the level owns, whatever the last visit left: the heroes'
// shared hit roll, the shown control line and the cooldowns of the debug keys (a held R
// acts after TOGGLE_COOLDOWN frames, as on a first visit).
TEST_F(LevelTest, ALoadResetsThePlayStateTheLevelOwns) {
    ASSERT_TRUE(Load(level, "Squad"));
    Frames(level, 3 * TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_R);
    level.Update();
    ReleaseKeys();
    ASSERT_TRUE(level.GetControlLine().Showing());
    Frames(level, 2 * TOGGLE_COOLDOWN);
    HeroTestAccess::SetShotCounter(7);

    ASSERT_TRUE(Load(level, "Squad"));
    EXPECT_EQ(Hero::ShotCounter(), 0);
    EXPECT_FALSE(level.GetControlLine().Showing());
    for (int32_t cooldown : {level.TeammateCooldown(), level.TeamCooldown(), level.VisionDebugCooldown(),
                             level.ShadowsCooldown()})
        EXPECT_EQ(cooldown, TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_R);
    Frames(level, TOGGLE_COOLDOWN - 1);
    EXPECT_EQ(PlayerIndex(level), 0);
    level.Update();
    EXPECT_EQ(PlayerIndex(level), 3);
}

// Entering a level centres the shared camera on its player's agent, wherever the last level
// left it, and clears the shared controls: the button still held from the click that chose
// the level fires nothing until it has been released and pressed again.
TEST_F(LevelTest, EnteringCentresTheCameraAndAHeldButtonFiresOnlyOncePressedAgain) {
    ASSERT_TRUE(Load(level, "Squad"));
    Frames(level, TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_R);  // twice: control goes to entry 3, then entry 2 at (416, 160)
    level.Update();
    Frames(level, TOGGLE_COOLDOWN - 1);
    level.Update();
    ReleaseKeys();
    ASSERT_EQ(PlayerIndex(level), 2);
    level.SaveGlobals();

    currentViewport->CenterOn(768, 768, 768, 768);  // where another level left it
    Zorva.OnButtonDown(1);
    level.RestoreGlobals();
    EXPECT_EQ(currentViewport->ViewX(), 416 - 320);
    EXPECT_EQ(currentViewport->ViewY(), 0);  // 160 − 320: the view stops at the world's top
    EXPECT_FALSE(currentControls->LeftButton());

    Agent* const hero = playerAgent;
    ASSERT_EQ(hero->Stamina(), hero->MaxStamina());
    Frames(level, 5);
    EXPECT_NE(hero->State(), Attack);
    EXPECT_EQ(hero->Stamina(), hero->MaxStamina());
    Zorva.OnButtonUp();
    level.Update();
    Zorva.OnButtonDown(1);
    level.Update();
    EXPECT_LT(hero->Stamina(), hero->MaxStamina()) << "a shot costs stamina";
    Zorva.OnButtonUp();
}

// --- the control line ----------------------------------------------------------------------------

// The Arena fixture: the player's hero and a squad hero on team 0; a red lizard, a hero and a
// blue lizard on team 1 (World list order, newest first: 4, 3, 2, 1, 0).
TEST_F(LevelTest, WhenControlPassesALineSaysWhyAndInTheColourOfTheTeamNowDriven) {
    struct Case {
        const char* name;
        std::vector<int> keys;    // pressed one after another, each acting
        std::vector<int> killed;  // load indices, killed after the keys
        bool holdR;               // R held in the last frame
        const char* line;         // null: no line
        bool squad;
    };
    const Case cases[] = {
        {"R", {KEY_R}, {}, false, ControlPassedLine(CONTROL_NEXT_UNIT, true), true},
        {"T", {KEY_T}, {}, false, ControlPassedLine(CONTROL_NEXT_TEAM, false), false},
        {"T and T again", {KEY_T, KEY_T}, {}, false, ControlPassedLine(CONTROL_NEXT_TEAM, true), true},
        {"the player's soldier falls", {}, {0}, false, ControlPassedLine(CONTROL_FELL, true), true},
        {"the driven lizard falls", {KEY_T}, {4}, false, ControlPassedLine(CONTROL_FELL, false), false},
        {"the last soldier falls", {}, {1, 0}, false, nullptr, true},
        {"R with nobody else left", {}, {1}, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(level, "Arena"));
        level.RestoreGlobals();
        Frames(level, TOGGLE_COOLDOWN);
        for (int key : c.keys) {
            Zorva.OnKeyDown(static_cast<uint32_t>(key));
            level.Update();
            ReleaseKeys();
            Frames(level, TOGGLE_COOLDOWN);
        }
        for (int index : c.killed) {
            Agent* agent = level.LoadedAgents()[static_cast<size_t>(index)].agent;
            agent->TakeDamage(agent->Health());
        }
        if (c.holdR) Zorva.OnKeyDown(KEY_R);
        level.Update();
        ReleaseKeys();
        const Notice& line = level.GetControlLine();
        if (c.line == nullptr) {
            EXPECT_FALSE(line.Showing());
            continue;
        }
        ASSERT_TRUE(line.Showing());
        EXPECT_STREQ(line.text, c.line);
        const Rgb8 colour = c.squad ? CONTROL_SQUAD_COLOUR : CONTROL_OTHER_COLOUR;
        EXPECT_EQ(line.colour.red, colour.red);
        EXPECT_EQ(line.colour.green, colour.green);
        EXPECT_EQ(c.squad, playerAgent->Team() == level.SquadTeam());
    }
}

// The line stays for three seconds of the game's frames, at thirty frames a second as the
// frame gate lets them run: the frame control passed and the 89 after it.
TEST_F(LevelTest, TheControlLineStaysForThreeSecondsOfFrames) {
    ASSERT_TRUE(Load(level, "Arena"));
    level.RestoreGlobals();
    Frames(level, TOGGLE_COOLDOWN);
    Zorva.OnKeyDown(KEY_T);
    level.Update();
    ReleaseKeys();
    int shown = 1;
    while (level.GetControlLine().Showing() && shown < 1000) {
        level.Update();
        shown += level.GetControlLine().Showing() ? 1 : 0;
    }
    EXPECT_EQ(shown, 90);
}

// The words of every reason and team differ, and each says who is driven now.
TEST(ControlLineWords, EachReasonAndTeamHasItsOwnLine) {
    std::vector<std::string> lines;
    for (ControlPass reason : {CONTROL_FELL, CONTROL_NEXT_UNIT, CONTROL_NEXT_TEAM})
        for (bool toSquad : {true, false}) {
            const char* line = ControlPassedLine(reason, toSquad);
            ASSERT_NE(line, nullptr);
            for (const std::string& other : lines) EXPECT_NE(other, line);
            lines.push_back(line);
        }
    EXPECT_EQ(lines[0], "Your soldier fell \u2014 you now lead the next one");
}

// --- the closing banner and the boxes of text -----------------------------------------------

// The screen as 8-bit colours: each channel widened from its 5 or 6 bits.
struct Shown {
    int red, green, blue;
};
Shown PixelAt(int x, int y) {
    const uint16_t word = Zorva.pixels[Zorva.rowStart[y] + x];
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const int r = is555 ? (word >> 10) & 31 : word >> 11, g = is555 ? (word >> 5) & 31 : (word >> 5) & 63,
              b = word & 31;
    return Shown{r * 255 / 31, g * 255 / (is555 ? 31 : 63), b * 255 / 31};
}

// The text colour's full-coverage pixels inside the rectangle (the text renderer rounds each
// channel to the display's width).
int TextPixels(TextColour colour, const ScreenBox& area) {
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const int greenMax = is555 ? 31 : 63;
    const uint16_t word = static_cast<uint16_t>(((colour.red * 31 + 127) / 255) << (is555 ? 10 : 11) |
                                                ((colour.green * greenMax + 127) / 255) << 5 |
                                                ((colour.blue * 31 + 127) / 255));
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (Zorva.pixels[Zorva.rowStart[y] + x] == word) ++count;
    return count;
}

constexpr ScreenBox PLAY_AREA = {PLAY_LEFT, PLAY_TOP, PLAY_RIGHT, PLAY_BOTTOM};

// The Arena fixture again. Monsters are the lizards (the team-1 hero is not one), the squad
// is team 0; handing control to team 1 with T does not make it the squad. The banner's
// headline shows exactly while the level is over.
TEST_F(LevelTest, TheClosingBannerFollowsWhoIsStillAlive) {
    struct Case {
        const char* name;
        std::vector<int> killed;  // load indices
        bool handOver;            // control handed to the other team before the deaths
        LevelOutcome outcome;
    };
    const Case cases[] = {
        {"nobody dead", {}, false, LEVEL_GOING_ON},
        {"one monster left", {2}, false, LEVEL_GOING_ON},
        {"the player's hero alone", {0}, false, LEVEL_GOING_ON},
        {"every monster", {2, 4}, false, LEVEL_CLEAR},
        {"every monster, the other team's hero standing", {4, 2}, false, LEVEL_CLEAR},
        {"the squad", {1, 0}, false, LEVEL_SQUAD_FALLEN},
        {"the squad while playing the other team", {0, 1}, true, LEVEL_SQUAD_FALLEN},
        {"the squad and every monster", {0, 1, 2, 4}, false, LEVEL_SQUAD_FALLEN},
        {"the other team's hero", {3}, true, LEVEL_GOING_ON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(level, "Arena"));
        level.RestoreGlobals();
        EXPECT_EQ(level.SquadTeam(), 0);
        if (c.handOver) {
            currentWorld->SelectNextTeam();
            ASSERT_EQ(playerAgent->Team(), 1);
        }
        for (int index : c.killed) {
            Agent* agent = level.LoadedAgents()[static_cast<size_t>(index)].agent;
            agent->TakeDamage(agent->Health());
            ASSERT_FALSE(agent->IsAlive());
        }
        Frames(level, 2);  // play goes on
        EXPECT_EQ(level.Outcome(), c.outcome);
        EXPECT_EQ(level.SquadTeam(), 0);

        ASSERT_TRUE(Zorva.LockBackBuffer());
        level.Draw();
        const int clear = TextPixels(LEVEL_CLEAR_BANNER.colour, PLAY_AREA);
        const int fallen = TextPixels(LEVEL_FALLEN_BANNER.colour, PLAY_AREA);
        Zorva.UnlockBackBuffer();
        EXPECT_EQ(clear > 30, c.outcome == LEVEL_CLEAR) << clear;
        EXPECT_EQ(fallen > 30, c.outcome == LEVEL_SQUAD_FALLEN) << fallen;
    }
}

// Every box of text over the play area (the two banners, high and low, the control line for
// each team) lies inside the play area clear of its frame, is centred across it, holds its
// lines whole on a dark backing, and changes nothing outside itself. A banner sits in the
// upper third of the play area, or in the lower third when the player's unit is in the upper
// third.
TEST_F(LevelTest, TextBoxesAreCentredInsideThePlayAreaOnADarkBacking) {
    struct Case {
        const char* name;
        std::function<ScreenBox()> draw;
        std::vector<const char*> lines;
        int third;  // 0 upper, 2 lower, -1 for the control line
    };
    Notice squadLine{}, otherLine{};
    squadLine.Show(ControlPassedLine(CONTROL_FELL, true), CONTROL_LINE_FRAMES, CONTROL_SQUAD_COLOUR);
    otherLine.Show(ControlPassedLine(CONTROL_FELL, false), CONTROL_LINE_FRAMES, CONTROL_OTHER_COLOUR);
    const int third = (PLAY_BOTTOM - PLAY_TOP + 1) / 3;
    const int unitHigh = PLAY_TOP + third - 1, unitLow = PLAY_TOP + third, unitMiddle = PLAY_TOP + 320,
              unitNone = -1;
    const Case cases[] = {
        {"clear, unit low",
         [=] { return DrawOutcomeBanner(LEVEL_CLEAR_BANNER, OutcomeBannerTop(unitLow)); },
         {LEVEL_CLEAR_BANNER.headline, LEVEL_CLEAR_BANNER.next},
         0},
        {"clear, unit high",
         [=] { return DrawOutcomeBanner(LEVEL_CLEAR_BANNER, OutcomeBannerTop(unitHigh)); },
         {LEVEL_CLEAR_BANNER.headline, LEVEL_CLEAR_BANNER.next},
         2},
        {"fallen, no unit",
         [=] { return DrawOutcomeBanner(LEVEL_FALLEN_BANNER, OutcomeBannerTop(unitNone)); },
         {LEVEL_FALLEN_BANNER.headline, LEVEL_FALLEN_BANNER.next},
         0},
        {"fallen, unit in the middle",
         [=] { return DrawOutcomeBanner(LEVEL_FALLEN_BANNER, OutcomeBannerTop(unitMiddle)); },
         {LEVEL_FALLEN_BANNER.headline, LEVEL_FALLEN_BANNER.next},
         0},
        {"fallen, unit at the top",
         [=] { return DrawOutcomeBanner(LEVEL_FALLEN_BANNER, OutcomeBannerTop(PLAY_TOP)); },
         {LEVEL_FALLEN_BANNER.headline, LEVEL_FALLEN_BANNER.next},
         2},
        {"control, squad", [&] { return DrawControlLine(squadLine); }, {squadLine.text}, -1},
        {"control, other team", [&] { return DrawControlLine(otherLine); }, {otherLine.text}, -1},
    };
    ASSERT_TRUE(Zorva.LockBackBuffer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zorva.ClearScreen();
        const ScreenBox box = c.draw();
        // What changed lies inside the box, and the box inside the play area's margins.
        ScreenBox changed = {1024, 768, -1, -1};
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (Zorva.pixels[Zorva.rowStart[y] + x] != 0) {
                    changed = {std::min(changed.left, x), std::min(changed.top, y),
                               std::max(changed.right, x), std::max(changed.bottom, y)};
                }
        EXPECT_EQ(changed.left, box.left);
        EXPECT_EQ(changed.top, box.top);
        EXPECT_EQ(changed.right, box.right);
        EXPECT_EQ(changed.bottom, box.bottom);
        EXPECT_GE(box.left, PLAY_LEFT + PLAY_MARGIN);
        EXPECT_LE(box.right, PLAY_RIGHT - PLAY_MARGIN);
        EXPECT_GE(box.top, PLAY_TOP + PLAY_MARGIN);
        EXPECT_LE(box.bottom, PLAY_BOTTOM - PLAY_MARGIN);
        EXPECT_NEAR((box.left + box.right) / 2.0, (PLAY_LEFT + PLAY_RIGHT) / 2.0, 1.0);
        if (c.third >= 0) {
            EXPECT_GE(box.top, PLAY_TOP + c.third * third);
            EXPECT_LT(box.bottom, PLAY_TOP + (c.third + 1) * third);
        }
        // Each line fits with room to spare on both sides.
        for (const char* line : c.lines) EXPECT_LT(ScreenTextWidth(line) + 16, box.right - box.left) << line;
        // The backing: the pixels just inside the frame's corner are dark.
        const Shown corner = PixelAt(box.left + 2, box.top + 2);
        EXPECT_LT(corner.red + corner.green + corner.blue, 3 * 40);
    }
    Zorva.UnlockBackBuffer();
}

// Measuring a text draws it into the back buffer and puts back what was there; longer text
// measures wider, and the dash is measured as the one glyph it is drawn as.
TEST_F(LevelTest, MeasuringTextLeavesTheScreenAsItWas) {
    ASSERT_TRUE(Zorva.LockBackBuffer());
    Zorva.ClearScreen();
    Zorva.SetTextRGB(200, 100, 50);
    Zorva.DrawText(0, 0, "under the measuring strip");
    Zorva.DrawText(300, 5, "and across it");
    const std::vector<uint16_t> before(Zorva.pixels, Zorva.pixels + Zorva.rowStart[40]);
    const int once = ScreenTextWidth("Escape for a moment"),
              twice = ScreenTextWidth("Escape for a momentEscape for a moment");
    const int dash = ScreenTextWidth("a \u2014 b"), hyphen = ScreenTextWidth("a - b"),
              asLatin1 = ScreenTextWidth("a \u00e2\u20ac\u201d b");  // the dash's bytes read one by one
    const std::vector<uint16_t> after(Zorva.pixels, Zorva.pixels + Zorva.rowStart[40]);
    Zorva.UnlockBackBuffer();
    EXPECT_EQ(before, after);
    EXPECT_GT(once, 100);
    EXPECT_NEAR(twice, 2 * once, 4);
    EXPECT_GT(dash, hyphen);
    EXPECT_LT(dash, asLatin1);
    EXPECT_EQ(ScreenTextWidth(""), 0);
}

// --- the ring under the player's unit ---------------------------------------------------------

// Pixels of the ring's colour around the point, between radius − 1 and radius + 2.
int RingPixels(Rgb8 colour, int cx, int cy) {
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const uint16_t word = static_cast<uint16_t>((colour.red >> 3) << (is555 ? 10 : 11) |
                                                (colour.green >> (is555 ? 3 : 2)) << 5 | (colour.blue >> 3));
    int count = 0;
    for (int y = cy - CONTROL_RING_RADIUS - 3; y <= cy + CONTROL_RING_RADIUS + 3; ++y)
        for (int x = cx - CONTROL_RING_RADIUS - 3; x <= cx + CONTROL_RING_RADIUS + 3; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d >= CONTROL_RING_RADIUS - 1 && d <= CONTROL_RING_RADIUS + 2 &&
                Zorva.pixels[Zorva.rowStart[y] + x] == word)
                ++count;
        }
    return count;
}

// The ring lies on the ground at the feet of the player's unit, under its sprite: green while
// the player leads the squad's team, red after T hands it the other team. Its lower half
// shows on the ground; the hero's body stands over its upper part.
TEST_F(LevelTest, ARingUnderThePlayersUnitShowsWhichTeamItLeads) {
    ASSERT_TRUE(Load(level, "Arena"));
    level.RestoreGlobals();
    for (bool handOver : {false, true}) {
        SCOPED_TRACE(handOver ? "after T" : "the squad");
        if (handOver) currentWorld->SelectNextTeam();
        ASSERT_TRUE(Zorva.LockBackBuffer());
        level.Draw();
        const int x = playerAgent->X() - currentViewport->ViewX() + currentViewport->ScreenX();
        const int y = playerAgent->Y() - currentViewport->ViewY() + currentViewport->ScreenY();
        const int squad = RingPixels(CONTROL_RING_SQUAD, x, y), other = RingPixels(CONTROL_RING_OTHER, x, y);
        const Shown below = PixelAt(x, y + CONTROL_RING_RADIUS), above = PixelAt(x, y - CONTROL_RING_RADIUS);
        Zorva.UnlockBackBuffer();
        EXPECT_GT(handOver ? other : squad, 2 * 2 * CONTROL_RING_RADIUS);  // more than half way round
        EXPECT_EQ(handOver ? squad : other, 0);
        const Rgb8 ring = handOver ? CONTROL_RING_OTHER : CONTROL_RING_SQUAD;
        EXPECT_NEAR(below.red, ring.red, 9);
        EXPECT_NEAR(below.green, ring.green, 9);
        // The hero's body covers the ring's top; the lizard is too flat to.
        if (!handOver) {
            EXPECT_FALSE(std::abs(above.red - ring.red) < 9 && std::abs(above.green - ring.green) < 9 &&
                         std::abs(above.blue - ring.blue) < 9)
                << "the sprite stands over the ring";
        }
    }
}

// --- the game's flow: initialize(), run_frame() on the headless clock ---------------------

class GameFlowTest : public testing::Test {
protected:
    void SetUp() override {
        FreshEngine(false);
        ReleaseKeys();
        // As static construction left them: the last level constructor's pair is current
        // (other suites may have changed them since).
        currentViewport = stone_level.OwnViewport();
        currentControls = stone_level.OwnControls();
        initialize();
    }
    void TearDown() override { game_state = 0; }

    KeptGlobals kept;
    void Frame() {
        platform::HeadlessBackend().AdvanceClock(34);
        run_frame();
    }
    std::string Title() const { return platform::HeadlessBackend().WindowTitle(Zorva.window); }
};

// Each level is entered from its menu code with its own globals and title; Escape pauses it
// with its music going on, and L (the pause menu's "Leave mission") leads back to the select
// screen with the level reloaded and the menu music from its beginning.
TEST_F(GameFlowTest, EachLevelIsEnteredPausedAndLeft) {
    struct Case {
        int32_t screen;
        GameLevel* level;
        const char* title;
    };
    const Case cases[] = {{MENU_START_TRAINING, &training_level, "Zorva \u2014 Training"},
                          {MENU_START_BEAST, &beast_level, "Zorva \u2014 Beast"},
                          {MENU_START_STONE, &stone_level, "Zorva \u2014 Stone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(c.level->IsLoaded());
        menu.SetScreen(c.screen);
        Frame();
        EXPECT_EQ(game_state, c.screen - MENU_START_TRAINING + 1);
        EXPECT_EQ(menu.GetScreen(), MENU_PLAYING);
        EXPECT_EQ(currentWorld, c.level->GetWorld());
        EXPECT_EQ(playerAgent, c.level->LoadedAgents()[0].agent);
        EXPECT_EQ(Title(), c.title);
        EXPECT_FALSE(PlaybackOf(menu_music).playing);
        EXPECT_TRUE(PlaybackOf(c.level->Music()).playing);

        Zorva.OnChar(27);
        Frame();
        EXPECT_EQ(game_state, c.screen - MENU_START_TRAINING + 1) << "paused, still in the level";
        EXPECT_TRUE(pauseMenu.IsOpen());
        const int32_t playingVolume = PlaybackOf(c.level->Music()).volume;
        Frame();
        EXPECT_TRUE(PlaybackOf(c.level->Music()).playing) << "the music goes on";
        EXPECT_EQ(PlaybackOf(c.level->Music()).volume, playingVolume - 1000) << "10 dB quieter";

        Zorva.OnKeyDown('L');
        Frame();
        Zorva.OnKeyUp('L');
        EXPECT_FALSE(pauseMenu.IsOpen());
        EXPECT_EQ(game_state, 0);
        EXPECT_EQ(menu.GetScreen(), MENU_SELECT);
        EXPECT_TRUE(c.level->IsLoaded());
        EXPECT_EQ(Title(), "Zorva");  // the program's own name outside a level
        EXPECT_FALSE(PlaybackOf(c.level->Music()).playing);
        const Playback menuMusic = PlaybackOf(menu_music);
        EXPECT_TRUE(menuMusic.playing);
        EXPECT_EQ(menuMusic.position, 0u);  // restarted, nothing mixed since
    }
}

// The three levels share the viewport and controls made by the last level constructor.
TEST_F(GameFlowTest, TheThreeLevelsShareOneViewportAndControls) {
    for (const GameLevel* level : {&training_level, &beast_level, &stone_level}) {
        EXPECT_EQ(level->GetViewport(), stone_level.OwnViewport());
        EXPECT_EQ(level->GetControls(), stone_level.OwnControls());
    }
    EXPECT_NE(training_level.OwnViewport(), stone_level.OwnViewport());
    EXPECT_NE(stone_level.OwnViewport(), nullptr);
}

// A level whose map files fail is never entered: choosing it loads it again, which shows its
// error again, and the menu stays on the select screen. Run in a folder whose Maps/Training
// is broken, with the generated pictures and sounds beside it.
TEST_F(GameFlowTest, ALevelWhoseMapsFailIsNeverEntered) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / ("zorva-level-test-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Maps" / "Training");
    fs::create_directory_symlink(here / "Images", folder / "Images");
    fs::create_directory_symlink(here / "Sounds", folder / "Sounds");
    const char* files[3] = {"tiles", "agents", "vision"};
    for (const char* file : files)
        fs::copy_file(Fixture("Broken", file),
                      folder / "Maps" / "Training" / (std::string(file) + "-Training.txt"));
    fs::current_path(folder);
    ASSERT_FALSE(training_level.LoadFromFiles(GAME_LEVELS[0].tilesFile, GAME_LEVELS[0].agentsFile,
                                              GAME_LEVELS[0].visionFile));
    const size_t boxes = platform::HeadlessBackend().MessageBoxes().size();

    menu.SetScreen(MENU_START_TRAINING);
    Frame();
    EXPECT_EQ(game_state, 0);
    EXPECT_EQ(menu.GetScreen(), MENU_SELECT);
    ASSERT_EQ(platform::HeadlessBackend().MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().back().caption, "Map Error");
    EXPECT_EQ(Title(), "Zorva");  // the program's own name outside a level

    fs::current_path(here);
    fs::remove_all(folder);
    // The real files load again for the tests that follow.
    EXPECT_TRUE(training_level.LoadFromFiles(GAME_LEVELS[0].tilesFile, GAME_LEVELS[0].agentsFile,
                                             GAME_LEVELS[0].visionFile));
}

}  // namespace
