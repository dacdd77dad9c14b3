// Missions from a folder inside the game's flow (initialize, run_frame on the headless
// clock): the command-line mission entered at once, F5 reloading it fresh from changed files
// or, from broken ones, showing one Map Error box and leaving the mission as it was and
// playable; a broken command-line mission quitting with status 1; the players' missions
// listed by name with their first problem, a broken one never entered. XDG_DATA_HOME points
// at the test's own folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/flow/folder_level.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/input/key_bindings.h"
#include "game/map/world.h"
#include "game/screens/menu_input.h"
#include "game/player/missions.h"
#include "game/screens/mission_select.h"
#include "game/world/map_picture.h"
#include "tests/game/fresh_engine.h"

namespace {

namespace fs = std::filesystem;

using keys::KEY_5;
using keys::KEY_D;
using keys::KEY_F5;

// 6 rows × 8 columns of grass walled round.
const char* const TILES =
    "6 8 2\ngrass\n1 1 0\n0 0 64 64 0 0\nImages\\Tiles\\grass.tif\nwall\n0 1 0\n0 0 64 64 0 0\n"
    "Images\\Tiles\\wall.tif\ngrid\n1 1 1 1 1 1 1 1\n1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n"
    "1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n1 1 1 1 1 1 1 1\n";
const char* const VISION =
    "6 8 0\ngrid\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n";
// The hero at (x, y) cells and a lizard far from it.
std::string Agents(const char* x, const char* y) {
    return std::string("2\nhero\n0 0 ") + x + " " + y +
           " 0 7 300 1.4 96 40\nlizard\n1 1 6.5 4.5 0 7 280 1.6 96 5\n0\n";
}

struct KeptGlobals {
    CurrentLevelPointers kept;
    ~KeptGlobals() { kept.Restore(); }
};

class FolderMissionFlow : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        for (uint32_t key : {KEY_D, KEY_F5, KEY_5}) Zorva.OnKeyUp(key);
        currentViewport = stone_level.OwnViewport();
        currentControls = stone_level.OwnControls();
        char pattern[] = "/tmp/zorva-folder-flow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        if (const char* data = std::getenv("XDG_DATA_HOME")) oldData = data, hadData = true;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    void TearDown() override {
        game_state = 0;
        menu.SetScreen(MENU_TITLE);
        FreeFolderMission();
        Missions().clear();
        SetCommandLineMission("");
        if (hadData)
            setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }

    std::string Mission(const std::string& parent, const std::string& name, const std::string& tiles) {
        const std::string folder = parent + "/" + name;
        fs::create_directories(folder);
        Write(folder + "/tiles-" + name + ".txt", tiles);
        Write(folder + "/agents-" + name + ".txt", Agents("1.5", "1.5"));
        Write(folder + "/vision-" + name + ".txt", VISION);
        return folder;
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    void Frame() {
        platform::HeadlessBackend().AdvanceClock(34);
        run_frame();
    }
    void Frames(int count, int key) {
        Zorva.OnKeyDown(static_cast<uint32_t>(key));
        for (int i = 0; i < count; ++i) Frame();
        Zorva.OnKeyUp(static_cast<uint32_t>(key));
    }
    size_t Boxes() const { return platform::HeadlessBackend().MessageBoxes().size(); }
    Level* Playing() const { return FolderMissionEntry() != nullptr ? FolderMissionEntry()->level : nullptr; }

    KeptGlobals kept;
    std::string root, oldData;
    bool hadData = false;
};

TEST_F(FolderMissionFlow, F5ReloadsTheMissionFreshFromItsFiles) {
    const std::string folder = Mission(root, "Cave", TILES);
    SetCommandLineMission(folder.c_str());
    initialize();
    ASSERT_EQ(game_state, GAME_FOLDER_MISSION);
    EXPECT_EQ(menu.GetScreen(), MENU_PLAYING);
    EXPECT_EQ(platform::HeadlessBackend().WindowTitle(Zorva.window), "Zorva \u2014 Cave");
    ASSERT_NE(playerAgent, nullptr);
    EXPECT_EQ(playerAgent->X(), 96);
    Frames(5, KEY_D);
    EXPECT_GT(playerAgent->X(), 96);  // walked east
    const Level* before = Playing();

    Write(folder + "/agents-Cave.txt", Agents("3.5", "2.5"));
    const size_t boxes = Boxes();
    Frames(1, KEY_F5);
    EXPECT_EQ(Boxes(), boxes);
    ASSERT_NE(Playing(), nullptr);
    EXPECT_NE(Playing(), before);
    EXPECT_EQ(game_state, GAME_FOLDER_MISSION);
    EXPECT_EQ(currentWorld, Playing()->GetWorld());
    ASSERT_EQ(playerAgent, Playing()->LoadedAgents()[0].agent);
    EXPECT_EQ(playerAgent->X(), 224);  // where the changed file puts it, as on a first entry
    EXPECT_EQ(playerAgent->Y(), 160);
    EXPECT_TRUE(playerAgent->IsAlive());
}

TEST_F(FolderMissionFlow, BrokenFilesOnF5ShowOneBoxAndTheMissionPlaysOn) {
    const std::string folder = Mission(root, "Cave", TILES);
    SetCommandLineMission(folder.c_str());
    initialize();
    ASSERT_EQ(game_state, GAME_FOLDER_MISSION);
    Frames(3, KEY_D);
    const Level* level = Playing();
    World* const world = currentWorld;
    Agent* const player = playerAgent;
    const int x = playerAgent->X();

    Write(folder + "/tiles-Cave.txt", "0 8 2\n");
    const size_t boxes = Boxes();
    Frames(3, KEY_F5);  // held: one press
    ASSERT_EQ(Boxes(), boxes + 1);
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().back().caption, "Map Error");
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes().back().text.rfind(folder + "/tiles-Cave.txt:1: ", 0),
              0u);
    EXPECT_EQ(game_state, GAME_FOLDER_MISSION);
    EXPECT_EQ(Playing(), level);
    EXPECT_EQ(currentWorld, world);
    EXPECT_EQ(playerAgent, player);
    EXPECT_EQ(playerAgent->X(), x);
    Frames(5, KEY_D);
    EXPECT_GT(playerAgent->X(), x);  // still played
}

TEST_F(FolderMissionFlow, ABrokenCommandLineMissionQuitsWithStatusOne) {
    const std::string folder = Mission(root, "Cave", "6 8 2\n");
    SetCommandLineMission(folder.c_str());
    initialize();
    EXPECT_EQ(game_state, 0);
    EXPECT_EQ(Playing(), nullptr);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(platform::HeadlessBackend().MessageBoxes()[0].caption, "Map Error");
    platform::Message message;
    bool quit = false;
    while (platform::HeadlessBackend().PeekNextMessage(&message))
        if (message.type == platform::MSG_QUIT) quit = message.wparam == 1;
    EXPECT_TRUE(quit);
}

// alpha sorts before Beta with case folded; gamma lacks its vision file and is no mission;
// alpha is named on the command line too and listed once, first.
TEST_F(FolderMissionFlow, PlayersMissionsAreListedByNameWithTheirFirstProblem) {
    const std::string missions = root + "/data/zorva/missions";
    const std::string alpha = Mission(missions, "alpha", TILES);
    const std::string beta = Mission(missions, "Beta", "6 8 0\n");
    Mission(missions, "gamma", TILES);
    fs::remove(missions + "/gamma/vision-gamma.txt");
    Write(missions + "/notes.txt", "not a folder");
    EXPECT_EQ(FindMissionFolders(missions), (std::vector<std::string>{alpha, beta}));

    SetCommandLineMission((missions + "/./alpha").c_str());
    initialize();
    // Listed by name only: nothing is worked out until a row is shown.
    ASSERT_EQ(Missions().size(), 3u);
    for (const auto& mission : Missions()) EXPECT_TRUE(mission->lazy && mission->stamp.empty()) << mission->folder;
    for (const auto& mission : Missions()) SummarizeListed(*mission);
    EXPECT_EQ(Missions()[0]->files.name, "alpha");
    EXPECT_EQ(Missions()[0]->problem, "");
    EXPECT_EQ(Missions()[0]->picture.width, MISSION_PICTURE_SIDE);  // 8 × 6 cells in 44 × 33
    EXPECT_EQ(Missions()[0]->picture.height, 33);
    EXPECT_EQ(Missions()[1]->files.name, "Beta");
    EXPECT_EQ(Missions()[1]->problem.rfind(beta + "/tiles-Beta.txt:1: ", 0), 0u) << Missions()[1]->problem;
    EXPECT_EQ(Missions()[1]->picture.pixels, nullptr);
    // A folder missing a file is listed greyed with the reason, not dropped.
    EXPECT_EQ(Missions()[2]->problem, missions + "/gamma/vision-gamma.txt: the file is missing");

    // Back on the select screen: key 5 does nothing for the greyed Beta, and a choice of it
    // made anyway shows its box and stays on the select screen.
    // Escape opens the pause menu, and L leaves the mission.
    Zorva.OnChar(27);
    Frame();
    Zorva.OnKeyDown('L');
    Frame();
    Zorva.OnKeyUp('L');
    ASSERT_EQ(menu.GetScreen(), MENU_SELECT);
    Zorva.OnKeyDown(KEY_5);
    menuInput.Sample();
    EXPECT_EQ(SelectScreenStep(), -1);
    Zorva.OnKeyUp(KEY_5);
    menuInput.Sample();
    const size_t boxes = Boxes();
    menu.SetScreen(MENU_START_MISSION + 1);
    Frame();
    EXPECT_EQ(game_state, 0);
    EXPECT_EQ(menu.GetScreen(), MENU_SELECT);
    EXPECT_EQ(Boxes(), boxes + 1);
}

// The select screen's one selection: the first arrow lands on Training; Down and Right step
// through the cards and then the players' missions (the three rows shown follow), Up and Left
// step back, and neither goes past the ends. Enter chooses a card or an enterable mission,
// never a greyed one; keys 4 to 9 reach only the first six; the mouse chooses a row and moves
// the selection along the rows on the panel's arrows. Without players' missions the arrows
// still run over the cards.
TEST(MissionSelect, OneSelectionRunsOverTheCardsAndThePlayersMissions) {
    game_test::RestartEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    Missions().clear();
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        auto mission = std::make_unique<MissionListing>();
        mission->files.name = name;
        if (std::string(name) == "e") mission->problem = "e/tiles-e.txt:1: broken";
        Missions().push_back(std::move(mission));
    }
    ForgetSelection();
    using keys::KEY_9;
    using keys::KEY_DOWN, keys::KEY_ENTER, keys::KEY_LEFT, keys::KEY_RIGHT, keys::KEY_UP;
    auto press = [](uint32_t key) {
        Zorva.OnKeyDown(key);
        menuInput.Sample();
        const int32_t step = SelectScreenStep();
        Zorva.OnKeyUp(key);
        menuInput.Sample();
        return step;
    };
    auto click = [] {
        Zorva.OnButtonDown(MOUSE_LEFT);
        menuInput.Sample();
        const int32_t step = SelectScreenStep();
        Zorva.OnButtonUp();
        menuInput.Sample();
        return step;
    };
    EXPECT_EQ(press(KEY_ENTER), -1) << "nothing is selected yet";
    EXPECT_EQ(press(KEY_UP), MENU_SELECT);
    EXPECT_EQ(SelectedEntry(), 0);
    EXPECT_EQ(press(KEY_LEFT), -1) << "nothing lies before Training";
    EXPECT_EQ(press(KEY_RIGHT), MENU_SELECT);
    EXPECT_EQ(press(KEY_ENTER), MENU_START_BEAST);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(press(KEY_DOWN), MENU_SELECT);  // Stone, then a … d
    EXPECT_EQ(SelectedEntry(), SELECT_CARDS + 3);
    EXPECT_EQ(MissionFirstShown(), 1);  // rows b, c, d
    EXPECT_EQ(press(KEY_ENTER), MENU_START_MISSION + 3);
    EXPECT_EQ(press(KEY_DOWN), MENU_SELECT);
    EXPECT_EQ(press(KEY_ENTER), -1);  // e is greyed
    EXPECT_EQ(press(KEY_9), MENU_START_MISSION + 5);
    // A click on the third row shown: d, e, f after the choice of f moved the rows.
    EXPECT_EQ(MissionFirstShown(), 3);
    const ScreenBox row = MissionRowRegion(2);
    Zorva.OnMouseMove(static_cast<uint32_t>(row.left + 5) | static_cast<uint32_t>(row.top + 5) << 16);
    EXPECT_EQ(click(), MENU_START_MISSION + 5);
    Zorva.OnMouseMove(static_cast<uint32_t>(MISSION_DOWN_ARROW.left + 2) |
                      static_cast<uint32_t>(MISSION_DOWN_ARROW.top + 2) << 16);
    EXPECT_EQ(click(), MENU_SELECT);
    EXPECT_EQ(SelectedEntry(), SELECT_CARDS + 6);  // g, the last
    EXPECT_EQ(press(KEY_DOWN), -1) << "nothing lies after the last mission";
    EXPECT_EQ(click(), -1) << "the panel's down arrow at its last row";

    Missions().clear();
    ForgetSelection();
    EXPECT_EQ(press(KEY_9 - 4), -1) << "key 5 names no mission";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(press(KEY_DOWN), MENU_SELECT);  // Training, Beast, Stone
    EXPECT_EQ(press(KEY_DOWN), -1);
    EXPECT_EQ(press(KEY_ENTER), MENU_START_STONE);
}

// The level select's pictures: each pixel the rounded mean of the block it covers, the
// shape kept, nothing made larger.
TEST(MapPictureShrink, AveragesTheBlocksAndKeepsTheShape) {
    MapPicture wide;
    wide.width = 4, wide.height = 2;
    wide.rgb.assign(4 * 2 * 3, 0);
    const uint8_t values[2][4] = {{0, 10, 100, 200}, {20, 31, 50, 51}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t grey[3] = {values[y][x], values[y][x], 255};
            wide.Set(x, y, grey);
        }
    const MapPicture small = ShrinkMapPicture(wide, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.At(0, 0)[0], 15);   // (0 + 10 + 20 + 31) / 4 = 15.25
    EXPECT_EQ(small.At(1, 0)[0], 100);  // (100 + 200 + 50 + 51) / 4 = 100.25
    EXPECT_EQ(small.At(1, 0)[2], 255);
    const MapPicture same = ShrinkMapPicture(wide, 8);
    EXPECT_EQ(same.width, 4);
    EXPECT_EQ(same.rgb, wide.rgb);
}

}  // namespace
