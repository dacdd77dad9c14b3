// One scripted run of each shipped level in the real game (zorva-headless): the player walks
// from the start towards the first monster on the way, aims at it, shoots and dodges. Checked
// from the state dumps: the hero survives that first encounter, the monster came out to fight
// (it moved from where the agents file put it and was wounded), and at every dump no living
// agent stands on a cell that does not let it walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace {

using e2e::Json;
using e2e::Lines;
using e2e::MapFile;

const std::string RUN_DIR = ZORVA_RUN_DIR;
constexpr int ENTER = 30;  // the frame the level is entered in
constexpr int END = 300;   // ten seconds of play
constexpr int CELL = 64;

// Whether each cell lets an agent walk: its tile type is walkable and not an object (whose box
// fills the cell). The tiles file as the shipped ones are written: the size line, then per
// type a label, "walkable frames object" and two lines per frame; then a label and the grid.
std::vector<std::vector<bool>> WalkableCells(const std::string& level) {
    const std::vector<std::string> lines = Lines(MapFile(level, "tiles"));
    std::vector<std::vector<bool>> cells;
    if (lines.empty()) return cells;
    int rows = 0, columns = 0, types = 0;
    std::istringstream(lines[0]) >> rows >> columns >> types;
    size_t at = 1;
    std::vector<bool> walkableType;
    for (int t = 0; t < types && at + 1 < lines.size(); ++t) {
        int walkable = 0, frames = 0, object = 0;
        std::istringstream(lines[at + 1]) >> walkable >> frames >> object;
        walkableType.push_back(walkable != 0 && object == 0);
        at += 2 + 2 * static_cast<size_t>(frames);
    }
    ++at;  // the grid's label
    for (int r = 0; r < rows && at < lines.size(); ++r, ++at) {
        std::istringstream row(lines[at]);
        cells.emplace_back();
        for (int c = 0, type = 0; c < columns && row >> type; ++c)
            cells.back().push_back(type >= 0 && type < static_cast<int>(walkableType.size()) &&
                                   walkableType[type]);
    }
    return cells;
}

// The agents file's positions in world pixels, by entry.
std::vector<std::pair<double, double>> FilePositions(const std::string& level) {
    const std::vector<std::string> lines = Lines(MapFile(level, "agents"));
    std::vector<std::pair<double, double>> positions;
    const int count = lines.empty() ? 0 : std::atoi(lines[0].c_str());
    for (int i = 0; i < count && 2 + 2 * i < static_cast<int>(lines.size()); ++i) {
        double kind = 0, team = 0, x = 0, y = 0;
        std::istringstream(lines[2 + 2 * i]) >> kind >> team >> x >> y;
        positions.emplace_back(x * CELL, y * CELL);
    }
    return positions;
}

std::string Scratch(const std::string& name) {
    return "/tmp/zorva-playtest-" + std::to_string(getpid()) + "-" + name;
}

Json ReadState(const std::string& path) { return e2e::ParsedJson(e2e::ReadAll(path)); }

struct Playtest {
    const char* level;
    int key;           // the level's key on the select screen
    int monster;       // the agents file entry of the first monster met on the way
    const char* walk;  // script lines after entering: walk, aim at the monster, shoot and dodge
};

class PlaytestRun : public testing::TestWithParam<Playtest> {};

TEST_P(PlaytestRun, TheHeroSurvivesTheFirstEncounterAndTheMonsterCameToFight) {
    const Playtest& p = GetParam();
    const std::string scriptPath = Scratch("script");
    std::ofstream(scriptPath) << "0 key down 32\n21 key up 32\n29 key down " << p.key << "\n30 key up "
                              << p.key << "\n"
                              << p.walk;
    std::vector<int> frames;
    for (int frame = ENTER; frame <= END; frame += 30) frames.push_back(frame);
    std::string command = "cd '" + RUN_DIR + "' && " + ZORVA_HEADLESS + " --uncapped --frames " +
                          std::to_string(END + 1) + " --script " + scriptPath;
    for (int frame : frames)
        command += " --state " + std::to_string(frame) + ":" + Scratch(std::to_string(frame));
    const e2e::ProcessRun run = e2e::RunCommand(command);
    std::remove(scriptPath.c_str());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;

    const std::vector<std::vector<bool>> walkable = WalkableCells(p.level);
    const std::vector<std::pair<double, double>> start = FilePositions(p.level);
    ASSERT_FALSE(walkable.empty());
    ASSERT_GT(start.size(), static_cast<size_t>(p.monster));
    Json last;
    for (int frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Json state = ReadState(Scratch(std::to_string(frame)));
        std::remove(Scratch(std::to_string(frame)).c_str());
        ASSERT_EQ(state["game_state"].Int(), p.key - '0');
        for (const Json& agent : state["level"]["agents"].items) {
            if (!agent["alive"].boolean) continue;
            const int row = static_cast<int>(agent["y"].number) / CELL,
                      column = static_cast<int>(agent["x"].number) / CELL;
            ASSERT_GE(row, 0);
            ASSERT_LT(row, static_cast<int>(walkable.size()));
            ASSERT_GE(column, 0);
            ASSERT_LT(column, static_cast<int>(walkable[row].size()));
            EXPECT_TRUE(walkable[row][column])
                << "agent " << agent["index"].Int() << " at row " << row << ", column " << column;
        }
        last = state;
    }
    const Json* hero = nullptr;
    const Json* monster = nullptr;
    for (const Json& agent : last["level"]["agents"].items) {
        if (agent["index"].Int() == 0) hero = &agent;
        if (agent["index"].Int() == p.monster) monster = &agent;
    }
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(monster, nullptr);
    EXPECT_TRUE((*hero)["alive"].boolean);
    EXPECT_GT((*hero)["health"].number, 0);
    EXPECT_LT((*monster)["health"].number, (*monster)["max_health"].number);
    const auto [x0, y0] = start[static_cast<size_t>(p.monster)];
    EXPECT_TRUE((*monster)["x"].number != x0 || (*monster)["y"].number != y0)
        << "the monster never left its place";
}

// Screen positions: the play area starts at (64, 64) and the camera keeps the player's
// agent in its middle away from the map's edges; each script aims at where the monster
// stands once it has come to the hero (a lizard biting from the north stops against the
// hero's head, some 75 pixels above its feet).
const Playtest PLAYTESTS[] = {
    // North through the gate in the range's wall; the loose green lizard comes to bite: shoot.
    {"Training", '1', 3,
     "31 mouse 700 384\n33 key down 87\n88 key up 87\n118 mouse 365 306\n119 button left down\n"
     "200 button left up\n"},
    // North up the boardwalk, then east along it; the scout comes to bite: shoot.
    {"Beast", '2', 3,
     "31 mouse 700 200\n33 key down 87\n66 key up 87\n67 key down 68\n80 key up 68\n100 mouse 419 390\n"
     "101 button left down\n200 button left up\n"},
    // North up the gorge; the green lizard there comes down to bite: shoot.
    {"Stone", '3', 4,
     "31 mouse 384 100\n33 key down 87\n50 key up 87\n66 mouse 399 310\n67 button left down\n"
     "200 button left up\n"},
};

INSTANTIATE_TEST_SUITE_P(Levels, PlaytestRun, testing::ValuesIn(PLAYTESTS),
                         [](const testing::TestParamInfo<Playtest>& info) {
                             return std::string(info.param.level);
                         });

}  // namespace
