// Levels on a started engine (headless backend), loaded from the fixture maps under
// tests/fixtures/levels: the globals a load makes current, the debug keys with their
// cooldowns, a reload starting from the file layout, a map that fails, the music that is
// never restarted while it plays; and the game's flow into a level and back out with Escape.
#include "game/flow/level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/platform/mixer.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/event_board.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/flow/level_end.h"
#include "game/flow/menu.h"
#include "game/input/controls.h"
#include "game/world/viewport.h"
#include "game/world/world.h"

namespace {

constexpr int KEY_D = 68, KEY_R = 82, KEY_T = 84, KEY_B = 66, KEY_V = 86;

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
    Zorva.~WinDX();
    new (&Zorva) WinDX();
    platform::HeadlessConfig config;
    config.printMessageBoxes = false;
    platform::HeadlessBackend().Reset(config);
    if (start) {
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    }
}

// Keeps the six current-level globals as they were before a test and puts them back after
// it, whatever levels the test built and destroyed.
struct KeptGlobals {
    World* world = currentWorld;
    Viewport* viewport = currentViewport;
    Controls* controls = currentControls;
    Agent* player = playerAgent;
    Agent* target = shownTarget;
    EventBoard* board = eventBoard;
    ~KeptGlobals() {
        currentWorld = world;
        currentViewport = viewport;
        currentControls = controls;
        playerAgent = player;
        shownTarget = target;
        eventBoard = board;
    }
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
};
Playback PlaybackOf(const SoundX& sound) {
    Playback state;
    // A slot left from an earlier engine object may now belong to another sound.
    if (sound.bufferIndex < 0 || sound.bufferIndex >= Zorva.sound.count) return state;
    if (Zorva.sound.sounds[sound.bufferIndex] != &sound) return state;
    const int id = Zorva.sound.buffers[sound.bufferIndex];
    Zorva.sound.mixer->IsPlaying(id, &state.playing);
    Zorva.sound.mixer->GetCurrentPosition(id, &state.position);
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

// --- the closing line ------------------------------------------------------------------------

// The screen pixels of the text colour inside the band where the closing line is drawn, in
// the display's pixel format (the text's full-coverage pixels take exactly this value).
int LineColourPixels() {
    const uint32_t r = LEVEL_LINE_RED, g = LEVEL_LINE_GREEN, b = LEVEL_LINE_BLUE;
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const uint16_t colour = is555
                                ? static_cast<uint16_t>(((r * 31 + 127) / 255) << 10 |
                                                        ((g * 31 + 127) / 255) << 5 | ((b * 31 + 127) / 255))
                                : static_cast<uint16_t>(((r * 31 + 127) / 255) << 11 |
                                                        ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
    int count = 0;
    for (int y = LEVEL_LINE_Y; y < LEVEL_LINE_Y + 20; ++y)
        for (int x = 64; x < 704; ++x)
            if (Zorva.pixels[Zorva.rowStart[y] + x] == colour) ++count;
    return count;
}

// The Arena fixture: the player's hero and a squad hero on team 0; a red lizard, a hero and a
// blue lizard on team 1. Monsters are the lizards (the team-1 hero is not one), the squad is
// team 0; handing control to team 1 with T does not make it the squad.
TEST_F(LevelTest, TheClosingLineFollowsWhoIsStillAlive) {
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
        const int shown = LineColourPixels();
        Zorva.UnlockBackBuffer();
        if (c.outcome == LEVEL_GOING_ON)
            EXPECT_EQ(shown, 0);
        else
            EXPECT_GT(shown, 40);  // the strokes of some forty letters
    }
}

// The two lines differ in what they draw, and their dash is drawn as a glyph of its own
// rather than as the bytes of its UTF-8 form.
TEST_F(LevelTest, TheClosingLinesAreDrawnWholeWithTheirDash) {
    auto drawn = [](const char* text) {
        Zorva.ClearScreen();
        Zorva.SetTextRGB(LEVEL_LINE_RED, LEVEL_LINE_GREEN, LEVEL_LINE_BLUE);
        EXPECT_EQ(Zorva.DrawText(LEVEL_LINE_X, LEVEL_LINE_Y, text), 1);
        return std::vector<uint16_t>(Zorva.pixels + Zorva.rowStart[LEVEL_LINE_Y],
                                     Zorva.pixels + Zorva.rowStart[LEVEL_LINE_Y + 20]);
    };
    ASSERT_TRUE(Zorva.LockBackBuffer());
    const std::vector<uint16_t> clear = drawn(LEVEL_CLEAR_LINE), fallen = drawn(LEVEL_FALLEN_LINE);
    const std::vector<uint16_t> withDash = drawn("a \u2014 b"), withHyphen = drawn("a - b"),
                                bare = drawn("a  b");
    const std::vector<uint16_t> asLatin1 =
        drawn("a \u00e2\u20ac\u201d b");  // the dash's bytes read one by one
    const std::vector<uint16_t> blank(clear.size(), 0);
    Zorva.UnlockBackBuffer();
    EXPECT_NE(clear, blank);
    EXPECT_NE(clear, fallen);
    EXPECT_NE(withDash, withHyphen);
    EXPECT_NE(withDash, bare);
    EXPECT_NE(withDash, asLatin1);
    EXPECT_EQ(std::string(LEVEL_CLEAR_LINE).find("\xE2\x80\x94"), std::string("The arena is clear ").size());
    EXPECT_EQ(OutcomeLine(LEVEL_GOING_ON), nullptr);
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

// Each level is entered from its menu code with its own globals and title, and Escape leads
// back to the select screen with the level reloaded and the menu music from its beginning.
TEST_F(GameFlowTest, EachLevelIsEnteredAndLeftWithEscape) {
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
