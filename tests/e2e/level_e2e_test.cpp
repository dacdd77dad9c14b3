// The levels inside the real game, run by zorva-headless with scripted input: menu → level
// → Escape, L (the pause menu's "Leave mission") → the level again, checked through the state dumps against
// the map files the levels came from and through dumped frames against the generated pictures (the HUD's
// portrait and bars, the ground of the World); the dump's schema and key order; a level
// whose map files are broken, which is never entered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/headless_run.h"
#include "tests/e2e/json.h"
#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

using e2e::Json;
using e2e::Lines;
using e2e::MapFile;
using e2e::ReadPpm;
using e2e::Rgb;

const std::string RUN_DIR = ZORVA_RUN_DIR;

// --- the map files, read the simple way the shipped ones are written --------------------

struct AgentEntry {
    int kind, team;
    double x, y;  // cells
};

// count; then per entry a label line and a line of ten values.
std::vector<AgentEntry> ReadAgents(const std::string& level) {
    const std::vector<std::string> lines = Lines(MapFile(level, "agents"));
    std::vector<AgentEntry> entries;
    if (lines.empty()) return entries;
    const int count = std::atoi(lines[0].c_str());
    for (int i = 0; i < count && 2 + 2 * i < static_cast<int>(lines.size()); ++i) {
        std::istringstream values(lines[2 + 2 * i]);
        AgentEntry entry{};
        values >> entry.kind >> entry.team >> entry.x >> entry.y;
        entries.push_back(entry);
    }
    return entries;
}

// The vision file's blocks as boxes, in reverse reading order (the World's list order).
std::vector<std::vector<double>> ReadVisionBlocks(const std::string& level) {
    std::istringstream in([&] {
        std::string all;
        for (const std::string& line : Lines(MapFile(level, "vision"))) all += line + "\n";
        return all;
    }());
    std::string line;
    std::getline(in, line);
    int rows = 0, columns = 0, types = 0;
    std::istringstream(line) >> rows >> columns >> types;
    std::vector<std::pair<int, int>> sizes;  // height, width
    for (int t = 0; t < types; ++t) {
        std::getline(in, line);  // label
        std::getline(in, line);
        int h = 0, w = 0;
        std::istringstream(line) >> h >> w;
        sizes.emplace_back(h, w);
    }
    std::getline(in, line);  // label before the grid
    std::vector<std::vector<double>> boxes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int v = 0;
            in >> v;
            if (v < 1 || v > types) continue;
            const auto [h, w] = sizes[v - 1];
            boxes.insert(boxes.begin(), {64.0 * c, 64.0 * r, 64.0 * (c + w), 64.0 * (r + h)});
        }
    return boxes;
}

void GridSize(const std::string& level, int* rows, int* columns) {
    const std::vector<std::string> lines = Lines(MapFile(level, "tiles"));
    *rows = *columns = 0;
    if (!lines.empty()) std::istringstream(lines[0]) >> *rows >> *columns;
}

// The cells (row, column) whose tile type is plain ground showing the picture: the tiles file
// as the shipped ones are written (a label line, then walkable, frame count and object flag,
// then a values line and a picture line per frame).
std::vector<std::vector<int>> GroundCells(const std::string& level, const std::string& picture) {
    const std::vector<std::string> lines = Lines(MapFile(level, "tiles"));
    std::vector<std::vector<int>> cells;
    if (lines.empty()) return cells;
    int rows = 0, columns = 0, types = 0;
    std::istringstream(lines[0]) >> rows >> columns >> types;
    size_t at = 1;
    std::vector<bool> isGrass;
    for (int t = 0; t < types && at + 1 < lines.size(); ++t) {
        int walkable = 0, frames = 0, object = 0;
        std::istringstream(lines[at + 1]) >> walkable >> frames >> object;
        at += 2;
        bool grass = object == 0 && frames >= 1 && at + 1 < lines.size() &&
                     lines[at + 1].find(picture) != std::string::npos;
        isGrass.push_back(grass);
        at += 2 * static_cast<size_t>(std::max(frames, 0));
    }
    std::istringstream grid([&] {
        std::string all;
        for (size_t i = at + 1; i < lines.size(); ++i) all += lines[i] + "\n";
        return all;
    }());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int type = -1;
            grid >> type;
            if (type >= 0 && type < static_cast<int>(isGrass.size()) && isGrass[type])
                cells.push_back({r, c});
        }
    return cells;
}

const char* const KIND_NAMES[6] = {"hero", "red_lizard", "green_lizard", "blue_lizard", "beast", "stone"};

// --- pictures -----------------------------------------------------------------------------

// A picture of the run folder, e.g. "Images/Tiles/grass.tif".
Rgb Picture(const std::string& relative) { return e2e::ReadTiff(RUN_DIR + "/" + relative); }

// Mean difference per channel between the picture and the frame's area at (x, y); the
// display keeps 5 or 6 bits of each channel, so a shown picture stays within a few levels.
double AreaDifference(const Rgb& frame, int x, int y, const Rgb& picture) {
    if (picture.bytes.empty() || x + picture.width > frame.width || y + picture.height > frame.height)
        return 1e9;
    double sum = 0;
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            for (int k = 0; k < 3; ++k) sum += std::abs(frame.At(x + px, y + py)[k] - picture.At(px, py)[k]);
    return sum / (picture.width * picture.height * 3.0);
}

bool Near(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
}

// --- runs ---------------------------------------------------------------------------------

std::string Scratch(const std::string& name) { return RUN_DIR + "/level-e2e-" + name; }

using GameRun = e2e::HeadlessRun;

GameRun Headless(const std::string& script, int frames, const std::vector<int>& states,
                 const std::vector<int>& dumps, const std::string& folder = RUN_DIR) {
    return e2e::RunHeadless(Scratch(""), folder, script, frames, states, dumps);
}

Json State(int frame) { return e2e::ParsedJson(e2e::ReadAll(e2e::StatePath(Scratch(""), frame))); }

// Title to select by a held Space (frames 10 and 20: the menu's cooldown), then the level's
// key 1, 2 or 3, which acts once the cooldown has run out again: in frame ENTER.
constexpr int ENTER = 30;
std::string ChooseLevel(int levelKey) {
    const std::string key = std::to_string(levelKey);
    return "0 key down 32\n21 key up 32\n29 key down " + key + "\n30 key up " + key + "\n";
}

// The level's agents in the dump match its agents file: each names its entry by its load
// index (in increasing order, the first entry's hero among them) and has the entry's kind,
// team and position (cells × 64), all alive. Every hero entry is there; an entry of a kind
// this build has no class for builds nothing.
void ExpectAgentsOfFile(const Json& level, const std::string& name) {
    const std::vector<AgentEntry> entries = ReadAgents(name);
    ASSERT_FALSE(entries.empty());
    const Json& agents = level["agents"];
    size_t heroes = 0;
    for (const AgentEntry& entry : entries) heroes += entry.kind == 0;
    size_t heroesSeen = 0;
    int previous = -1;
    for (size_t i = 0; i < agents.items.size(); ++i) {
        SCOPED_TRACE("agent " + std::to_string(i));
        const Json& agent = agents[i];
        const int index = agent["index"].Int();
        ASSERT_GT(index, previous);
        ASSERT_LT(index, static_cast<int>(entries.size()));
        previous = index;
        const AgentEntry& entry = entries[index];
        heroesSeen += entry.kind == 0;
        EXPECT_EQ(agent["kind"].text, KIND_NAMES[entry.kind]);
        EXPECT_EQ(agent["team"].Int(), entry.team);
        EXPECT_EQ(agent["x"].number, entry.x * 64.0);
        EXPECT_EQ(agent["y"].number, entry.y * 64.0);
        EXPECT_TRUE(agent["alive"].boolean);
        EXPECT_EQ(agent["health"].number, agent["max_health"].number);
    }
    EXPECT_EQ(heroesSeen, heroes);
    EXPECT_EQ(agents[0]["index"].Int(), 0);
    EXPECT_EQ(level["player"].Int(), 0);
    EXPECT_EQ(level["shown_target"].Int(), -1);
}

// Menu → Training → walking → Escape, L → Training again: the dumps show the file's layout
// on entry, the player moved by the keys, the level still in play (paused) after Escape, the
// menu after L, and the file's layout again.
TEST(LevelInGame, LeavingReloadsTheLevelAndReEntryStartsFromTheFileLayout) {
    // The menu's cooldown, set when Training was chosen, runs again from frame 50 on.
    GameRun run = Headless(ChooseLevel(49) +
                               "33 key down 68\n43 key up 68\n"   // walk right
                               "46 key down 27\n47 key up 27\n"   // Escape in frame 47: paused
                               "48 key down 76\n49 key up 76\n"   // L in frame 49: left
                               "59 key down 49\n60 key up 49\n",  // Training again in frame 60
                           62, {ENTER, 44, 48, 50, 60}, {});
    EXPECT_NE(run.process.output.find("frames=62 status=19 exit=0"), std::string::npos) << run.process.output;
    EXPECT_EQ(run.process.output.find("MESSAGEBOX"), std::string::npos) << run.process.output;

    const Json entered = State(ENTER);
    EXPECT_EQ(entered["game_state"].Int(), 1);
    EXPECT_EQ(entered["menu_screen"].Int(), 7);
    ExpectAgentsOfFile(entered["level"], "Training");

    const Json walked = State(44);
    const double fileX = ReadAgents("Training")[0].x * 64.0;
    EXPECT_GT(walked["level"]["agents"][0]["x"].number, fileX);

    const Json paused = State(48);
    EXPECT_EQ(paused["game_state"].Int(), 1);
    EXPECT_EQ(paused["level"]["agents"][0]["x"].number, walked["level"]["agents"][0]["x"].number);

    const Json menu = State(50);
    EXPECT_EQ(menu["game_state"].Int(), 0);
    EXPECT_EQ(menu["menu_screen"].Int(), 3);
    EXPECT_TRUE(menu["level"].IsNull());

    const Json again = State(60);
    EXPECT_EQ(again["game_state"].Int(), 1);
    ExpectAgentsOfFile(again["level"], "Training");
    run.Clean();
}

// Each level's dump against its three map files: grid size, vision blocks, agents with their
// kinds; the beast's three puddles not yet placed and the shots of lizards and stones idle.
TEST(LevelInGame, EachLevelsStateMatchesItsMapFiles) {
    const char* const names[3] = {"Training", "Beast", "Stone"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(names[k]);
        GameRun run = Headless(ChooseLevel(49 + k), ENTER, {ENTER}, {});
        ASSERT_NE(run.process.output.find("frames=30 status=19 exit=0"), std::string::npos)
            << run.process.output;
        const Json state = State(ENTER);
        EXPECT_EQ(state["game_state"].Int(), k + 1);
        const Json& level = state["level"];
        int rows = 0, columns = 0;
        GridSize(names[k], &rows, &columns);
        EXPECT_EQ(level["rows"].Int(), rows);
        EXPECT_EQ(level["columns"].Int(), columns);
        EXPECT_EQ(level["width_px"].Int(), 64 * columns);
        EXPECT_EQ(level["height_px"].Int(), 64 * rows);
        EXPECT_TRUE(level["shadows_on"].boolean);
        EXPECT_FALSE(level["show_sight_debug"].boolean);
        const Json& view = level["viewport"];
        EXPECT_EQ(view["screen_x"].Int(), 64);
        EXPECT_EQ(view["screen_y"].Int(), 64);
        EXPECT_EQ(view["width"].Int(), 640);
        EXPECT_EQ(view["height"].Int(), 640);
        ExpectAgentsOfFile(level, names[k]);

        const std::vector<std::vector<double>> blocks = ReadVisionBlocks(names[k]);
        ASSERT_EQ(level["vision_blocks"].items.size(), blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = 0; j < 4; ++j) EXPECT_EQ(level["vision_blocks"][i][j].number, blocks[i][j]);

        // Shots and puddles belong to the agents of their kinds: a fire for each red lizard,
        // three rocks for each stone, three puddles for each beast; none is out at the start.
        const std::vector<AgentEntry> entries = ReadAgents(names[k]);
        size_t fires = 0, rocks = 0, beasts = 0;
        for (const Json& agent : level["agents"].items) {
            fires += agent["kind"].text == "red_lizard";
            rocks += agent["kind"].text == "stone" ? 3 : 0;
            beasts += agent["kind"].text == "beast";
        }
        size_t firesSeen = 0, rocksSeen = 0;
        for (const Json& shot : level["shots"].items) {
            firesSeen += shot["kind"].text == "red_fire";
            rocksSeen += shot["kind"].text == "stone_rock";
            EXPECT_FALSE(shot["active"].boolean);
        }
        EXPECT_EQ(firesSeen, fires);
        EXPECT_EQ(rocksSeen, rocks);
        EXPECT_EQ(level["puddles"].items.size(), 3 * beasts);
        for (const Json& puddle : level["puddles"].items) {
            EXPECT_EQ(entries[puddle["owner"].Int()].kind, 4);
            EXPECT_FALSE(puddle["placed"].boolean);
        }
        run.Clean();
    }
}

// The keys of the dump, in the order they are written.
TEST(LevelInGame, TheStateDumpKeepsItsKeysInOrder) {
    GameRun run = Headless(ChooseLevel(49), ENTER, {5, ENTER}, {});
    ASSERT_NE(run.process.output.find("frames=30 status=19 exit=0"), std::string::npos) << run.process.output;
    const Json menu = State(5);
    EXPECT_EQ(menu.Keys(), (std::vector<std::string>{"frame", "game_state", "menu_screen", "level"}));
    EXPECT_EQ(menu["frame"].Int(), 5);
    EXPECT_EQ(menu["menu_screen"].Int(), 0);
    EXPECT_TRUE(menu["level"].IsNull());

    const Json state = State(ENTER);
    EXPECT_EQ(state["frame"].Int(), ENTER);
    const Json& level = state["level"];
    EXPECT_EQ(level.Keys(), (std::vector<std::string>{"rows", "columns", "width_px", "height_px",
                                                      "active_team", "shadows_on", "show_sight_debug",
                                                      "viewport", "player", "shown_target", "agents", "shots",
                                                      "puddles", "vision_blocks", "objects"}));
    EXPECT_EQ(level["viewport"].Keys(),
              (std::vector<std::string>{"x", "y", "screen_x", "screen_y", "width", "height"}));
    EXPECT_EQ(level["agents"][0].Keys(),
              (std::vector<std::string>{"index", "id", "kind", "team", "x", "y", "state", "facing",
                                        "move_dir", "health", "max_health", "stamina", "max_stamina", "hurt",
                                        "alive", "goal_x", "goal_y", "target"}));
    for (const Json& shot : level["shots"].items)
        EXPECT_EQ(shot.Keys(), (std::vector<std::string>{"id", "kind", "active", "x", "y"}));
    run.Clean();
}

// A frame of Training: the player's portrait and full health and stamina bars in the panel,
// no target panel, and the World's ground through the viewport at (64, 64).
TEST(LevelInGame, ALevelFrameShowsTheWorldAndTheHud) {
    GameRun run = Headless(ChooseLevel(49), 31, {31}, {31});
    ASSERT_NE(run.process.output.find("frames=31 status=19 exit=0"), std::string::npos) << run.process.output;
    const Rgb frame = ReadPpm(Scratch("frame-31.ppm"));
    ASSERT_EQ(frame.width, 1024);
    EXPECT_LT(AreaDifference(frame, 768, 64, Picture("Images/Units/Portraits/hero-portrait.tif")), 6.0);
    const Rgb life = Picture("Images/Interface/life.tif"), stamina = Picture("Images/Interface/stamina.tif");
    ASSERT_FALSE(life.bytes.empty());
    for (int x = 769; x <= 958; ++x) {
        EXPECT_TRUE(Near(frame.At(x, 336), life.At(0, 0))) << "health column " << x;
        EXPECT_TRUE(Near(frame.At(x, 354), stamina.At(0, 0))) << "stamina column " << x;
    }
    // No target: the target portrait's place shows no portrait.
    EXPECT_GT(AreaDifference(frame, 768, 448, Picture("Images/Units/Portraits/hero-portrait.tif")), 20.0);

    // Plain steel-plate cells inside the view with no agent on them: the World's ground is
    // drawn through the viewport at (64, 64), so (shadows aside) they show the plates picture.
    const Json state = State(31);
    const Json& view = state["level"]["viewport"];
    const std::vector<std::vector<int>> plates = GroundCells("Training", "\\plates.tif");
    const Rgb picture = Picture("Images/Tiles/Training/plates.tif");
    int inView = 0, shown = 0;
    for (const std::vector<int>& cell : plates) {
        const int sx = 64 * cell[1] - view["x"].Int() + 64, sy = 64 * cell[0] - view["y"].Int() + 64;
        if (sx < 64 || sy < 64 || sx + 64 > 704 || sy + 64 > 704) continue;
        bool occupied = false;
        for (const Json& agent : state["level"]["agents"].items)
            occupied |= std::abs(agent["x"].number - (64 * cell[1] + 32)) < 96 &&
                        std::abs(agent["y"].number - (64 * cell[0] + 32)) < 96;
        if (occupied) continue;
        ++inView;
        shown += AreaDifference(frame, sx, sy, picture) < 6.0;
    }
    EXPECT_GT(inView, 0);
    EXPECT_GT(shown, 0);
    run.Clean();
}

// With broken Training map files the game starts (one "Map Error" box), and choosing
// Training shows the error again and stays on the select screen; the others still play.
TEST(LevelInGame, ALevelWithBrokenMapsIsNeverEntered) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zorva-level-e2e-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Maps");
    fs::create_directory_symlink(RUN_DIR + "/Images", folder / "Images");
    fs::create_directory_symlink(RUN_DIR + "/Sounds", folder / "Sounds");
    fs::create_directory_symlink(RUN_DIR + "/Maps/Beast", folder / "Maps" / "Beast");
    fs::create_directory_symlink(RUN_DIR + "/Maps/Stone", folder / "Maps" / "Stone");
    fs::create_directories(folder / "Maps" / "Training");
    for (const char* file : {"tiles", "agents", "vision"})
        fs::copy_file(std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/levels/Broken/" + file + "-Broken.txt",
                      folder / "Maps" / "Training" / (std::string(file) + "-Training.txt"));

    // Choosing Training fails in frame 30 and sets the menu's cooldown; Beast in frame 41.
    GameRun run =
        Headless(ChooseLevel(49) + "40 key down 50\n41 key up 50\n", 42, {31, 41}, {}, folder.string());
    const std::string& out = run.process.output;
    EXPECT_NE(out.find("frames=42 status=19 exit=0"), std::string::npos) << out;
    size_t boxes = 0;
    for (size_t at = out.find("MESSAGEBOX Map Error | "); at != std::string::npos;
         at = out.find("MESSAGEBOX Map Error | ", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 2u) << out;  // at start, and when chosen
    EXPECT_NE(out.find("tiles-Training.txt:"), std::string::npos) << out;
    const Json refused = State(31);
    EXPECT_EQ(refused["game_state"].Int(), 0);
    EXPECT_EQ(refused["menu_screen"].Int(), 3);
    EXPECT_TRUE(refused["level"].IsNull());
    const Json beast = State(41);
    EXPECT_EQ(beast["game_state"].Int(), 2);
    run.Clean();
    fs::remove_all(folder);
}

// Malformed --state values are refused with the usage text; an unwritable file fails the run.
TEST(LevelInGame, TheStateOptionRefusesBadValuesAndReportsAFailedWrite) {
    for (const char* value : {"12", ":x.json", "x:y.json", "0:y.json", "5:"}) {
        e2e::ProcessRun bad =
            e2e::RunCommand(std::string(ZORVA_HEADLESS) + " --frames 1 --state '" + value + "'");
        EXPECT_EQ(bad.exitStatus, 2) << value << "\n" << bad.output;
    }
    e2e::ProcessRun unwritable = e2e::RunCommand("cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS +
                                                 " --uncapped --frames 3 --state 2:/nonexistent-dir/s.json");
    EXPECT_EQ(unwritable.exitStatus, 3) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write state"), std::string::npos) << unwritable.output;
}

}  // namespace
