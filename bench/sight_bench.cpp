// One level frame of the agents on a map with 100 vision blocks: every agent's sight test
// also asks whether a block stands between it and what it looks at. 25 agents act alone on
// a 50 × 50 level among short walls (each wall a vision block) and ten shots fly, as the
// level runs them. Read the time per frame as a ratio to BM_FrameCopy from the same run.
// Beside it, the line of sight alone: 1,000 questions between points up to 300 pixels
// apart on the same map, as the game asks them (walking the cells the segment crosses) and
// by clipping every block whose box meets the segment's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "game/agents/agent.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/line_of_sight.h"
#include "game/map/world.h"

namespace {

constexpr int SIDE = 50;  // cells
constexpr int AGENTS = 25;
constexpr int SHOTS = 10;
constexpr int VISION_BLOCKS = 100;

// The agents stand on rows 8, 11, … 20 (row % 3 == 2); the walls lie on rows of 3 · k, two
// cells wide, staggered from one wall row to the next, so the crowd looks along and across
// them. The first 100 such places are the walls; each is one vision block.
std::vector<bool> WallCells() {
    std::vector<bool> wall(SIDE * SIDE, false);
    int placed = 0;
    for (int row = 3; row < SIDE - 1 && placed < VISION_BLOCKS; row += 3)
        for (int column = 2 + (row / 3 % 2) * 3; column + 1 < SIDE - 1 && placed < VISION_BLOCKS;
             column += 7) {
            wall[row * SIDE + column] = wall[row * SIDE + column + 1] = true;
            ++placed;
        }
    return wall;
}

bool StartsWall(const std::vector<bool>& wall, int row, int column) {
    return wall[row * SIDE + column] && (column == 0 || !wall[row * SIDE + column - 1]);
}

// A header followed by a 50 × 50 grid of single-digit values, one row a line.
template <typename Value>
std::string GridText(std::string header, Value value) {
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column) {
            header += static_cast<char>('0' + value(row, column));
            header += column + 1 < SIDE ? ' ' : '\n';
        }
    return header;
}

// Grass walled round, with the short walls of WallCells.
std::string TilesText(const std::vector<bool>& wall) {
    return GridText(
        "50 50 2\nfloor\n1 1 0\n0 0 64 64 1 0\nImages\\Tiles\\grass.tif\n"
        "wall\n0 1 0\n0 0 64 64 1 0\nImages\\Tiles\\wall.tif\ngrid\n",
        [&wall](int row, int column) {
            const bool edge = row == 0 || column == 0 || row == SIDE - 1 || column == SIDE - 1;
            return edge || wall[row * SIDE + column] ? 1 : 0;
        });
}

// One vision block type, two cells wide, named at each wall's first cell.
std::string VisionText(const std::vector<bool>& wall) {
    return GridText("50 50 1\nwall\n1 2\ngrid\n",
                    [&wall](int row, int column) { return StartsWall(wall, row, column) ? 1 : 0; });
}

// Two teams in a loose crowd, five rows of five between the wall rows; the kinds cycle
// through the table (kind, team, column, row, state, direction, sight, field of view,
// awareness, damage).
std::string AgentsText() {
    std::string text = std::to_string(AGENTS) + "\n";
    char entry[96];
    for (int i = 0; i < AGENTS; ++i) {
        std::snprintf(entry, sizeof entry, "agent %d\n%d %d %d.5 %d.5 0 %d 300 1.5 120 2\n", i, i % 6, i % 2,
                      8 + (i % 5) * 3 + (i / 5) % 2, 8 + (i / 5) * 3, 1 + i % 8);
        text += entry;
    }
    return text + "0\n";
}

// A shot without pictures or sound.
class BenchShot : public Projectile {
public:
    BenchShot(int32_t id, int32_t team) : Projectile(id, id, team, 1.0f, 10.0f) { Start(); }
    void LoadAnimation() override {}
};

struct Level {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<std::unique_ptr<BenchShot>> shots;
    int frame = 0;
};

// The level's frame for the agents (bench_level.h), after the shots that hit something fly
// again from a spot on the map. Nobody dies: the crowd is healed after each frame.
void AgentsFrame(Level& level) {
    World& world = *level.world;
    for (size_t i = 0; i < level.shots.size(); ++i) {
        BenchShot& shot = *level.shots[i];
        if (shot.IsActive()) continue;
        const int spot = static_cast<int>(i) * 7 + level.frame;
        float dx = 0, dy = 0;
        world.Agents()->object->DirectionVector(1 + spot % 8, dx, dy);
        shot.Fire(static_cast<float>(96 + (spot * 37) % 2900), static_cast<float>(96 + (spot * 53) % 2900),
                  dx, dy);
    }
    bench::AgentsFrame(world);
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next)
        node->object->ChangeHealth(1000);
    ++level.frame;
}

// Built once (the agents load their pictures and sounds) and played on from run to run,
// past the first frames where everybody turns to its first target at once.
Level* Prepared(benchmark::State& state) {
    static Level* level = nullptr;
    if (level != nullptr) return level;
    if (!bench::StartEngine(state)) return nullptr;
    auto built = std::make_unique<Level>();
    const std::vector<bool> wall = WallCells();
    if (!bench::BuildLevel(*built->world, TilesText(wall), AgentsText(), VisionText(wall),
                           bench::BuildOrHero)) {
        state.SkipWithError("the level does not build");
        return nullptr;
    }
    currentWorld = built->world.get();
    playerAgent = nullptr;  // every agent acts alone
    for (int i = 0; i < SHOTS; ++i) {
        built->shots.push_back(std::make_unique<BenchShot>(built->world->ObjectCount(), i % 2));
        built->world->AddShot(built->shots.back().get());
    }
    while (built->frame < 30) AgentsFrame(*built);
    level = built.release();
    return level;
}

void BM_AgentsUpdate_100VisionBlocks(benchmark::State& state) {
    Level* level = Prepared(state);
    if (level == nullptr) return;
    currentWorld = level->world.get();
    playerAgent = nullptr;
    for (auto _ : state) AgentsFrame(*level);
    int blocks = 0, busy = 0;
    for (const VisionNode* node = level->world->VisionBlocks(); node != nullptr; node = node->next) ++blocks;
    for (AgentNode* node = level->world->Agents(); node != nullptr; node = node->next)
        busy += node->object->State() != Stand ? 1 : 0;
    state.counters["vision_blocks"] = blocks;
    state.counters["agents_busy"] = busy;
}
BENCHMARK(BM_AgentsUpdate_100VisionBlocks);

// The 1,000 questions: points of the crowd's part of the map, each paired with one up to
// 300 pixels away.
std::vector<Vec2> SightEnds() {
    std::vector<Vec2> ends;
    for (int i = 0; i < 2000; i += 2) {
        const float x = 450.0f + static_cast<float>((i * 97) % 1000),
                    y = 450.0f + static_cast<float>((i * 61) % 900);
        ends.emplace_back(x, y);
        ends.emplace_back(x + static_cast<float>((i * 37) % 421) - 210,
                          y + static_cast<float>((i * 53) % 421) - 210);
    }
    return ends;
}

// The way the game asks: the cells the segment crosses, and the blocks filed in them.
void BM_LineOfSight_100VisionBlocks(benchmark::State& state) {
    Level* level = Prepared(state);
    if (level == nullptr) return;
    const std::vector<Vec2> ends = SightEnds();
    int seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (size_t i = 0; i < ends.size(); i += 2)
            seen += HasLineOfSight(*level->world, ends[i], ends[i + 1]);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen_of_1000"] = seen;
}
BENCHMARK(BM_LineOfSight_100VisionBlocks);

// The other way, measured against it on the same questions: every block of the World whose
// box meets the segment's box.
void BM_LineOfSight_100VisionBlocks_BoxScan(benchmark::State& state) {
    Level* level = Prepared(state);
    if (level == nullptr) return;
    const std::vector<Vec2> ends = SightEnds();
    int seen = 0, disagree = 0;
    for (size_t i = 0; i < ends.size(); i += 2)
        disagree += SightAcrossAllBlocks(*level->world, ends[i], ends[i + 1]) !=
                    HasLineOfSight(*level->world, ends[i], ends[i + 1]);
    for (auto _ : state) {
        seen = 0;
        for (size_t i = 0; i < ends.size(); i += 2)
            seen += SightAcrossAllBlocks(*level->world, ends[i], ends[i + 1]);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen_of_1000"] = seen;
    state.counters["disagreements"] = disagree;
}
BENCHMARK(BM_LineOfSight_100VisionBlocks_BoxScan);

}  // namespace
