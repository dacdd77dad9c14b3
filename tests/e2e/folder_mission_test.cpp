// Missions played from a folder, through zorva-headless and zorva-asset: --level plays a
// folder outside the data folder whose floor is a picture of its own (looked for there
// first) beside the game's wall; a broken folder shows one Map Error box naming FILE:LINE
// and ends with status 1 before any frame; the players' missions under XDG_DATA_HOME are on
// the level select, sorted by name, the first entered with key 4 and a broken one greyed
// and never entered; newmap writes a mission that passes mapcheck and plays; mapcheck takes
// several folders. Every run points XDG_DATA_HOME at a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

namespace fs = std::filesystem;

// The floor picture only the mission folder holds: one colour, far from every game tile.
constexpr int OWN_RED = 32, OWN_GREEN = 200, OWN_BLUE = 224;
// The display keeps 5 or 6 bits a channel.
constexpr int CHANNEL_STEP = 8;

// 6 rows × 8 columns: the own floor walled with the game's wall; the hero in row 1, column 1
// and a red lizard in row 4, column 6.
std::string Tiles(const char* floorPicture) {
    return std::string("6 8 2\nfloor\n1 1 0\n0 0 64 64 0 0\n") + floorPicture +
           "\nwall\n0 1 0\n0 0 64 64 0 0\nImages\\Tiles\\wall.tif\ngrid\n"
           "1 1 1 1 1 1 1 1\n1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n"
           "1 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 1\n1 1 1 1 1 1 1 1\n";
}
const char* const AGENTS =
    "2\nhero\n0 0 1.5 1.5 0 7 300 1.4 96 40\nlizard\n1 1 6.5 4.5 0 7 280 1.6 96 5\n0\n";
const char* const VISION =
    "6 8 0\ngrid\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n";
const char* const OWN_FLOOR = "Images\\Tiles\\own-floor.tif";

e2e::Json ReadState(const std::string& path) { return e2e::ParsedJson(e2e::ReadAll(path)); }

bool Near(const uint8_t* rgb, int red, int green, int blue) {
    return std::abs(rgb[0] - red) <= CHANNEL_STEP && std::abs(rgb[1] - green) <= CHANNEL_STEP &&
           std::abs(rgb[2] - blue) <= CHANNEL_STEP;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class FolderMission : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-folder-mission-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/data/zorva");
    }
    void TearDown() override { fs::remove_all(root); }

    // A mission folder NAME under parent with the three files; its own floor picture too
    // when `ownPicture`.
    std::string Mission(const std::string& parent, const std::string& name, const std::string& tiles,
                        bool ownPicture) {
        const std::string folder = parent + "/" + name;
        fs::create_directories(folder);
        std::ofstream(folder + "/tiles-" + name + ".txt") << tiles;
        std::ofstream(folder + "/agents-" + name + ".txt") << AGENTS;
        std::ofstream(folder + "/vision-" + name + ".txt") << VISION;
        if (ownPicture) {
            fs::create_directories(folder + "/Images/Tiles");
            const std::string ppm = root + "/own.ppm";
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n64 64\n255\n";
            for (int i = 0; i < 64 * 64; ++i) out << char(OWN_RED) << char(OWN_GREEN) << char(OWN_BLUE);
            out.close();
            const e2e::ProcessRun made = e2e::RunCommand(std::string(ZORVA_ASSET) + " ppm2tiff " + ppm + " " +
                                                         folder + "/Images/Tiles/own-floor.tif");
            EXPECT_EQ(made.exitStatus, 0) << made.output;
        }
        return folder;
    }
    std::string PlayersMission(const std::string& name, const std::string& tiles, bool ownPicture) {
        return Mission(root + "/data/zorva/missions", name, tiles, ownPicture);
    }

    e2e::ProcessRun Headless(const std::string& options, const std::string& script = "") {
        std::ofstream(root + "/input.script") << script;
        return e2e::RunCommand("env XDG_DATA_HOME=" + root + "/data " + ZORVA_HEADLESS +
                               " --uncapped --script " + root + "/input.script " + options);
    }
    std::string At(const std::string& file) const { return root + "/" + file; }

    std::string root;
};

// Played from a folder outside the data folder: the game starts in it (state 4, its grid),
// the floor shows the folder's own picture and the wall the game's, with no box at all.
TEST_F(FolderMission, LevelOptionPlaysAFolderWithAPictureOfItsOwn) {
    const std::string folder = Mission(root, "Cave", Tiles(OWN_FLOOR), true);
    const e2e::ProcessRun run = Headless("--frames 3 --level " + folder + " --dump 3:" + At("cave.ppm") +
                                         " --state 3:" + At("cave.json"));
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    const e2e::Json state = ReadState(At("cave.json"));
    EXPECT_EQ(state["game_state"].Int(), 4);
    EXPECT_EQ(state["level"]["rows"].Int(), 6);
    EXPECT_EQ(state["level"]["columns"].Int(), 8);
    EXPECT_EQ(state["level"]["agents"].items.size(), 2u);
    // The world is smaller than the view, shown from its corner at (64, 64): row 3, column 4
    // is open floor away from both agents.
    const e2e::Rgb frame = e2e::ReadPpm(At("cave.ppm"));
    ASSERT_EQ(frame.width, 1024);
    EXPECT_TRUE(Near(frame.At(64 + 4 * 64 + 32, 64 + 3 * 64 + 8), OWN_RED, OWN_GREEN, OWN_BLUE));
    EXPECT_FALSE(Near(frame.At(64 + 10, 64 + 10), OWN_RED, OWN_GREEN, OWN_BLUE));  // the wall
}

// The SDL game plays a folder from its command line too, under a virtual display: it starts
// in the mission (state 4, its grid), the unit walks right on D, and the recording of the
// session replays headless, with the same --level, to the very state the game ended in. The
// leak check is left out of the SDL run, as in the other SDL tests.
TEST_F(FolderMission, TheWindowedGamePlaysAFolderAndItsRecordingReplays) {
    if (!e2e::HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string game = std::string(ZORVA_RUN_DIR) + "/zorva";
    if (access(game.c_str(), X_OK) != 0) GTEST_SKIP() << "zorva is not built";
    const std::string folder = Mission(root, "Cave", Tiles(OWN_FLOOR), true);
    std::ofstream(At("drive")) << "10 key down 68\n40 key up 68\n50 close\n";
    const e2e::ProcessRun live = e2e::RunCommand(
        "cd '" + std::string(ZORVA_RUN_DIR) + "' && env XDG_DATA_HOME=" + root +
        "/data XDG_CONFIG_HOME=" + root +
        "/config ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy "
        "ZORVA_DRIVE='" +
        At("drive") + "' ZORVA_RECORD='" + At("recording") +
        "' xvfb-run -a -s '-screen 0 1280x1024x24' timeout -k 5 120 ./zorva --level '" + folder + "'");
    ASSERT_EQ(live.exitStatus, 0) << live.output;
    const std::string recorded = e2e::ReadAll(At("recording.state.json"));
    const e2e::Json end = e2e::ParsedJson(recorded);
    ASSERT_EQ(end["game_state"].Int(), 4) << recorded;
    EXPECT_EQ(end["level"]["rows"].Int(), 6);
    EXPECT_EQ(end["level"]["columns"].Int(), 8);
    const e2e::Json& hero = end["level"]["agents"][0];
    EXPECT_GT(hero["x"].number, 1.5 * 64 + 50) << "the unit walked right";

    const e2e::ProcessRun replay = Headless(
        "--level " + folder + " --state " + std::to_string(end["frame"].Int()) + ":" + At("replayed.json"),
        e2e::ReadAll(At("recording")));
    ASSERT_EQ(replay.exitStatus, 0) << replay.output;
    EXPECT_EQ(e2e::ReadAll(At("replayed.json")), recorded);
}

// A folder that does not load: the one Map Error box names the file and line, status 1,
// and no frame was played.
TEST_F(FolderMission, ABrokenFolderShowsOneMapErrorAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::string tiles;
        bool folderExists;
        std::string where;  // FILE:LINE, after the folder
    };
    const Case cases[] = {
        {"Count", "0 8 2\n", true, "/tiles-Count.txt:1: "},
        {"Unpainted", Tiles(OWN_FLOOR), true, "/tiles-Unpainted.txt:5: picture"},  // no own-floor.tif
        {"Nowhere", "", false, ":0: the folder is missing"},
        {"Plain", "", false, ":0: not a folder but a file"},
    };
    std::ofstream(root + "/Plain") << "a file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder =
            c.folderExists ? Mission(root, c.name, c.tiles, false) : root + "/" + c.name;
        const e2e::ProcessRun run = Headless("--frames 20 --level " + folder);
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        EXPECT_EQ(Count(run.output, "MESSAGEBOX"), 1) << run.output;
        EXPECT_NE(run.output.find("MESSAGEBOX Map Error | " + folder + c.where), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("frames=0 "), std::string::npos) << run.output;
    }
}

// Escape leaves a --level mission for the level select, which lists it first: key 4 enters
// it again, afresh.
TEST_F(FolderMission, EscapeLeadsToTheSelectWhichListsTheMission) {
    const std::string folder = Mission(root, "Cave", Tiles("Images\\Tiles\\grass.tif"), false);
    const e2e::ProcessRun run = Headless("--frames 40 --level " + folder + " --state 10:" + At("left.json") +
                                             " --state 40:" + At("again.json"),
                                         "5 key down 27\n6 key up 27\n7 key down 76\n8 key up 76\n25 key down 52\n26 key up 52\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const e2e::Json left = ReadState(At("left.json")), again = ReadState(At("again.json"));
    EXPECT_EQ(left["game_state"].Int(), 0);
    EXPECT_EQ(left["menu_screen"].Int(), 3);
    EXPECT_TRUE(left["level"].IsNull());
    EXPECT_EQ(again["game_state"].Int(), 4);
    EXPECT_EQ(again["level"]["columns"].Int(), 8);
}

// The players' missions: "alpha" sorts before "Beta" (case folded), so key 4 enters alpha;
// Beta's tiles file is broken, so it is greyed and key 5 does nothing. The panel shows alpha's
// map (its own floor in the middle) and Beta's greyed square; without missions the corner
// shows the select picture as it is.
TEST_F(FolderMission, PlayersMissionsAreOnTheLevelSelect) {
    PlayersMission("alpha", Tiles(OWN_FLOOR), true);
    PlayersMission("Beta", "6 8 0\n", false);
    // Held Space: the intro at frame 10, the select screen at 20; the cooldown ends at 30.
    const std::string toSelect = "0 key down 32\n21 key up 32\n";
    e2e::ProcessRun run =
        Headless("--frames 40 --dump 25:" + At("select.ppm") + " --state 40:" + At("four.json"),
                 toSelect + "31 key down 52\n32 key up 52\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    const e2e::Json four = ReadState(At("four.json"));
    EXPECT_EQ(four["game_state"].Int(), 4);
    EXPECT_EQ(four["level"]["rows"].Int(), 6);

    const e2e::Rgb select = e2e::ReadPpm(At("select.ppm"));
    ASSERT_EQ(select.width, 1024);
    // alpha's plan: 8 × 6 cells in 44 × 33, centred in the first row's square (536 + 3 + 5);
    // its middle is floor (green), its corner wall (grey).
    EXPECT_TRUE(Near(select.At(682 + 22, 544 + 16), 92, 120, 72));
    EXPECT_TRUE(Near(select.At(682 + 1, 544 + 1), 60, 60, 66));
    EXPECT_TRUE(Near(select.At(682 + 22, 586 + 3 + 22), 44, 46, 52));  // Beta's greyed square
    EXPECT_TRUE(Near(select.At(679, 600), 14, 16, 22));                // the panel

    run = Headless("--frames 40 --state 40:" + At("five.json"), toSelect + "31 key down 53\n32 key up 53\n");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    const e2e::Json five = ReadState(At("five.json"));
    EXPECT_EQ(five["game_state"].Int(), 0);
    EXPECT_EQ(five["menu_screen"].Int(), 3);

    fs::remove_all(root + "/data/zorva/missions");
    run = Headless("--frames 25 --dump 25:" + At("none.ppm"), toSelect);
    const e2e::Rgb none = e2e::ReadPpm(At("none.ppm"));
    const e2e::Rgb picture = e2e::ReadTiff(std::string(ZORVA_RUN_DIR) + "/Images/intro/gameSelect.tif");
    ASSERT_EQ(none.width, picture.width);
    int far = 0;
    for (int y = 514; y < 690; ++y)
        for (int x = 676; x < 1004; ++x) {
            const uint8_t* expected = picture.At(x, y);
            if (!Near(none.At(x, y), expected[0], expected[1], expected[2])) ++far;
        }
    EXPECT_EQ(far, 0);
}

// newmap writes a walled floor with the hero and a lizard that passes mapcheck and plays; it
// never writes over a mission.
TEST_F(FolderMission, NewMapWritesAMissionThatPassesMapCheckAndPlays) {
    const std::string asset = ZORVA_ASSET;
    const std::string folder = root + "/Outpost";
    e2e::ProcessRun run = e2e::RunCommand(asset + " newmap " + folder + " 9 13");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    run = e2e::RunCommand(asset + " mapcheck " + folder);
    EXPECT_EQ(run.output, "ok\n");
    run = Headless("--frames 5 --level " + folder + " --state 5:" + At("outpost.json"));
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    const e2e::Json state = ReadState(At("outpost.json"));
    EXPECT_EQ(state["game_state"].Int(), 4);
    EXPECT_EQ(state["level"]["rows"].Int(), 9);
    EXPECT_EQ(state["level"]["columns"].Int(), 13);
    const e2e::Json& agents = state["level"]["agents"];
    ASSERT_EQ(agents.items.size(), 2u);
    EXPECT_EQ(agents[0]["kind"].text, "hero");
    EXPECT_EQ(agents[1]["kind"].text, "red_lizard");
    EXPECT_NE(agents[0]["team"].Int(), agents[1]["team"].Int());
    // Inside the walls, in opposite corners: (1.5, 1.5) and (11.5, 7.5) cells.
    EXPECT_EQ(agents[0]["x"].number, 96);
    EXPECT_EQ(agents[0]["y"].number, 96);
    EXPECT_EQ(agents[1]["x"].number, 11.5 * 64);
    EXPECT_EQ(agents[1]["y"].number, 7.5 * 64);

    const std::string tiles = folder + "/tiles-Outpost.txt";
    std::ofstream(tiles, std::ios::app) << "edited\n";
    run = e2e::RunCommand(asset + " newmap " + folder + " 9 13");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(e2e::ReadAll(tiles).find("edited"), std::string::npos);
}

// Sizes newmap refuses, with status 2 and nothing written.
TEST_F(FolderMission, NewMapRefusesSizesWithoutRoom) {
    for (const char* size : {"3 3", "0 5", "51 10", "10 x", "2 40"}) {
        SCOPED_TRACE(size);
        const e2e::ProcessRun run =
            e2e::RunCommand(std::string(ZORVA_ASSET) + " newmap " + root + "/Tiny " + size);
        EXPECT_EQ(run.exitStatus, 2) << run.output;
        EXPECT_FALSE(fs::exists(root + "/Tiny"));
    }
}

// Names the level select could not list or show: refused before anything is made, with
// status 2, saying why; nothing is left behind.
TEST_F(FolderMission, NewMapRefusesNamesTheLevelSelectCannotShow) {
    struct NameCase {
        std::string name;
        const char* why;
    };
    const std::vector<NameCase> cases = {
        {"Two\nLines", "control character"},
        {" ", "blank"},
        {" Lead", "blank"},
        {"Trail ", "blank"},
        {"tab\there", "control character"},
        {"\xFF\xFEname", "not UTF-8"},
        {"cut\xC3", "not UTF-8"},
        {std::string(245, 'n'), "at most 244"},
        {std::string(255, 'n'), "at most 244"},
        {"..", "not a folder of its own"},
    };
    const auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const e2e::ProcessRun run =
            e2e::RunCommand(std::string(ZORVA_ASSET) + " newmap " + quoted(root + "/" + c.name) + " 6 6");
        EXPECT_EQ(run.exitStatus, 2) << run.output;
        EXPECT_NE(run.output.find(c.why), std::string::npos) << run.output;
        for (const auto& entry : fs::directory_iterator(root))
            EXPECT_EQ(entry.path().filename(), "data") << "nothing is left behind";
    }
    // The longest name that fits, and names in any script, are taken.
    for (const std::string& name : {std::string(244, 'n'), std::string("\xC3\xA9t\xC3\xA9 \xE6\x9D\xB1")}) {
        const e2e::ProcessRun run = e2e::RunCommand(std::string(ZORVA_ASSET) + " newmap " + quoted(root + "/" + name) + " 6 6");
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_TRUE(fs::exists(root + "/" + name + "/agents-" + name + ".txt"));
    }
}

// mapcheck finds the game's pictures as the game does from wherever it runs, the mission's own
// folder included, and names the files as they were written; mapview on a picture that is a
// FIFO says what is wrong in a map maker's words.
TEST_F(FolderMission, MapToolsSpeakToMapMakersFromAnyFolder) {
    const std::string folder = Mission(root, "Cave", Tiles("Images\\Tiles\\grass.tif"), false);
    e2e::ProcessRun run = e2e::RunCommand("cd " + folder + " && " + std::string(ZORVA_ASSET) + " mapcheck .");
    EXPECT_EQ(run.output, "ok\n");
    EXPECT_EQ(run.exitStatus, 0);
    std::ofstream(folder + "/tiles-Cave.txt", std::ios::app) << "extra\n";
    run = e2e::RunCommand("cd " + folder + " && " + std::string(ZORVA_ASSET) + " mapcheck .");
    EXPECT_EQ(run.output.rfind("./tiles-Cave.txt:", 0), 0u) << run.output;

    const std::string fifo = Mission(root, "Pipe", Tiles(OWN_FLOOR), false);
    fs::create_directories(fifo + "/Images/Tiles");
    ASSERT_EQ(mkfifo((fifo + "/Images/Tiles/own-floor.tif").c_str(), 0600), 0);
    run = e2e::RunCommand(std::string(ZORVA_ASSET) + " mapview " + fifo + " " + root + "/pipe.ppm");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_EQ(run.output.find("Visual C++"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("own-floor.tif"), std::string::npos) << run.output;
}

// Several folders: each folder's lines, then its own summary naming it; status 1 when any
// folder has a problem.
TEST_F(FolderMission, MapCheckTakesSeveralFolders) {
    const std::string good = Mission(root, "Good", Tiles("Images\\Tiles\\grass.tif"), false);
    const std::string own = Mission(root, "Own", Tiles(OWN_FLOOR), true);
    const std::string broken = Mission(root, "Broken", "6 8 0\n", false);
    e2e::ProcessRun run = e2e::RunCommand(std::string(ZORVA_ASSET) + " mapcheck " + good + " " + own);
    EXPECT_EQ(run.output, good + ": ok\n" + own + ": ok\n");
    EXPECT_EQ(run.exitStatus, 0);
    run = e2e::RunCommand(std::string(ZORVA_ASSET) + " mapcheck " + broken + " " + good);
    EXPECT_EQ(run.exitStatus, 1);
    ASSERT_EQ(run.output.rfind(broken + "/tiles-Broken.txt:1: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n" + broken + ": 1 problem\n" + good + ": ok\n"), std::string::npos)
        << run.output;
}

// Replaces the word at `column` (0-based, words split by single blanks) of line `line`.
void SetWord(std::vector<std::string>& lines, size_t line, size_t column, const std::string& word) {
    std::vector<std::string> words;
    std::stringstream in(lines.at(line));
    for (std::string w; std::getline(in, w, ' ');) words.push_back(w);
    words.at(column) = word;
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) joined += (i == 0 ? "" : " ") + words[i];
    lines[line] = joined;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The sample mission of the README's walk-through is newmap's output with the edits the
// walk-through describes, passes mapcheck and plays.
TEST_F(FolderMission, TheSampleMissionIsTheWalkThroughsAndPlays) {
    const std::string sample = std::string(ZORVA_SOURCE_DIR) + "/docs/examples/Outpost";
    const std::string made = root + "/Outpost";
    ASSERT_EQ(e2e::RunCommand(std::string(ZORVA_ASSET) + " newmap " + made + " 10 14").exitStatus, 0);
    // Tiles: row 5 walled from column 4 to 9 (the grid starts after line 10).
    std::vector<std::string> tiles = e2e::Lines(made + "/tiles-Outpost.txt");
    for (size_t column = 4; column <= 9; ++column) SetWord(tiles, 10 + 5, column, "1");
    EXPECT_EQ(Joined(tiles), e2e::ReadAll(sample + "/tiles-Outpost.txt"));
    // Vision: one block type, 1 × 6 cells, placed at row 5, column 4.
    std::vector<std::string> vision = e2e::Lines(made + "/vision-Outpost.txt");
    SetWord(vision, 0, 2, "1");
    vision.insert(vision.begin() + 1, {"the inner wall", "1 6"});
    SetWord(vision, 4 + 5, 4, "1");
    EXPECT_EQ(Joined(vision), e2e::ReadAll(sample + "/vision-Outpost.txt"));
    // Agents: three, the green lizard before the last line.
    std::vector<std::string> agents = e2e::Lines(made + "/agents-Outpost.txt");
    SetWord(agents, 0, 0, "3");
    agents.insert(agents.end() - 1,
                  {"a green lizard guarding the north-east", "2 1 11.5 2.5 0 4 260 1.8 128 0"});
    EXPECT_EQ(Joined(agents), e2e::ReadAll(sample + "/agents-Outpost.txt"));

    const e2e::ProcessRun check = e2e::RunCommand(std::string(ZORVA_ASSET) + " mapcheck " + sample);
    EXPECT_EQ(check.output, "ok\n");
    const e2e::ProcessRun run = Headless("--frames 5 --level " + sample + " --state 5:" + At("sample.json"));
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    EXPECT_EQ(ReadState(At("sample.json"))["game_state"].Int(), 4);
}

}  // namespace

// A missions folder with a mission whose picture the game cannot decode, one whose tiles file
// is a FIFO and a good one: the level select comes up with no box, the FIFO's row greyed with
// its reason and the others listed; selecting the broken one greys it, still without a box.
TEST_F(FolderMission, BrokenAndUnreadableMissionsAreGreyedWithoutABox) {
    PlayersMission("good", Tiles(OWN_FLOOR), true);
    const std::string broken = PlayersMission("broken", Tiles(OWN_FLOOR), false);
    fs::create_directories(broken + "/Images/Tiles");
    std::ofstream(broken + "/Images/Tiles/own-floor.tif") << "not a picture";
    const std::string fifo = PlayersMission("fifo", Tiles(OWN_FLOOR), false);
    fs::remove(fifo + "/tiles-fifo.txt");
    ASSERT_EQ(mkfifo((fifo + "/tiles-fifo.txt").c_str(), 0600), 0);
    // Rows: broken, fifo, good. Down five times (Training … Stone, broken) selects broken.
    std::string script = "0 key down 32\n21 key up 32\n";
    for (int i = 0; i < 4; ++i)
        script += std::to_string(31 + 12 * i) + " key down 40\n" + std::to_string(32 + 12 * i) + " key up 40\n";
    const e2e::ProcessRun run =
        Headless("--frames 90 --dump 25:" + At("listed.ppm") + " --dump 90:" + At("selected.ppm"), script);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    const e2e::Rgb listed = e2e::ReadPpm(At("listed.ppm"));
    const e2e::Rgb selected = e2e::ReadPpm(At("selected.ppm"));
    ASSERT_EQ(listed.width, 1024);
    ASSERT_EQ(selected.width, 1024);
    auto square = [](int row) { return 536 + row * 50 + 3 + 22; };
    // Listed: broken is enterable as far as the files tell (its plan), fifo greyed, good planned.
    EXPECT_TRUE(Near(listed.At(682 + 22, square(0) - 6), 92, 120, 72));
    EXPECT_TRUE(Near(listed.At(682 + 22, square(1)), 44, 46, 52));
    EXPECT_TRUE(Near(listed.At(682 + 22, square(2) - 6), 92, 120, 72));
    // Selected: broken greyed too.
    EXPECT_TRUE(Near(selected.At(682 + 22, square(0)), 44, 46, 52));
}
