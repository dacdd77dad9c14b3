// One level frame of the agents: 25 agents acting alone on a 50 × 50 level (thinking,
// walking, colliding and sliding, shooting) and ten shots in flight, as the level runs them.
// Read as a ratio to BM_FrameCopy from the same run (scripts/bench); the counters say what
// the crowd was doing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "game/agents/agent.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/world.h"

namespace {

constexpr int SIDE = 50;  // cells
constexpr int AGENTS = 25;
constexpr int SHOTS = 10;
constexpr float SHOT_DAMAGE = 1.0f;

// Grass everywhere, walled round, with short walls every few cells to slide along.
std::string TilesText() {
    std::string text = "50 50 2\nfloor\n1 1 0\n0 0 64 64 1 0\nImages\\Tiles\\grass.tif\n";
    text += "wall\n0 1 0\n0 0 64 64 1 0\nImages\\Tiles\\wall.tif\ngrid\n";
    for (int row = 0; row < SIDE; ++row) {
        for (int column = 0; column < SIDE; ++column) {
            const bool edge = row == 0 || column == 0 || row == SIDE - 1 || column == SIDE - 1;
            const bool inner = row % 6 == 3 && column % 7 < 3;
            text += (edge || inner) ? '1' : '0';
            text += column + 1 < SIDE ? ' ' : '\n';
        }
    }
    return text;
}

// Two teams in a loose crowd, so that most agents see an enemy and walk, shoot and collide.
// The kinds cycle through the table (heroes stand in for kinds that are not built).
std::string AgentsText() {
    std::string text = std::to_string(AGENTS) + "\n";
    for (int entry = 0; entry < AGENTS; ++entry) {
        const int row = 8 + (entry / 5) * 3, column = 8 + (entry % 5) * 3 + (entry / 5) % 2;
        text += "agent " + std::to_string(entry) + "\n";
        text += std::to_string(entry % 6) + " " + std::to_string(entry % 2) + " " + std::to_string(column) +
                ".5 " + std::to_string(row) + ".5 0 " + std::to_string(1 + entry % 8) + " 300 1.5 120 2\n";
    }
    return text + "0\n";
}

std::string VisionText() { return "1 1 0\ngrid\n0\n"; }

// A shot without pictures or sound.
class BenchShot : public Projectile {
public:
    BenchShot(int32_t id, int32_t team) : Projectile(id, id, team, SHOT_DAMAGE, 10.0f) { Start(); }
    void LoadAnimation() override {}
};

struct Level {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<std::unique_ptr<BenchShot>> shots;
    bool built = false;
};

bool Build(Level& level) {
    if (!bench::BuildLevel(*level.world, TilesText(), AgentsText(), VisionText(), bench::BuildOrHero))
        return false;
    currentWorld = level.world.get();
    playerAgent = nullptr;  // every agent acts alone
    for (int i = 0; i < SHOTS; ++i) {
        level.shots.push_back(std::make_unique<BenchShot>(level.world->ObjectCount(), i % 2));
        level.world->AddShot(level.shots.back().get());
    }
    return true;
}

// Shots that hit something fly again from a spot on the map, in one of eight directions.
void Refire(Level& level, int frame) {
    for (size_t i = 0; i < level.shots.size(); ++i) {
        BenchShot& shot = *level.shots[i];
        if (shot.IsActive()) continue;
        const int spot = static_cast<int>(i) * 7 + frame;
        float dx = 0, dy = 0;
        level.world->Agents()->object->DirectionVector(1 + spot % 8, dx, dy);
        shot.Fire(static_cast<float>(96 + (spot * 37) % 2900), static_cast<float>(96 + (spot * 53) % 2900),
                  dx, dy);
    }
}

// Keeps the crowd at full strength: nobody dies, so every frame has 25 agents.
void Heal(World& world) {
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next)
        node->object->ChangeHealth(1000);
}

// The level is built once (25 agents load their pictures and sounds) and played on from
// one run of the benchmark to the next.
Level* Prepared(benchmark::State& state) {
    static Level* level = nullptr;
    static int frame = 0;
    if (level != nullptr) return level;
    // The agents load their pictures and sounds from the run directory.
    if (!bench::StartEngine(state)) return nullptr;
    level = new Level();
    if (!Build(*level)) {
        state.SkipWithError("the level does not build");
        return nullptr;
    }
    // Past the first frames, where everybody turns to its first target at once.
    for (; frame < 30; ++frame) {
        Refire(*level, frame);
        bench::AgentsFrame(*level->world);
        Heal(*level->world);
    }
    return level;
}

void BM_AgentsUpdate(benchmark::State& state) {
    Level* level = Prepared(state);
    if (level == nullptr) return;
    currentWorld = level->world.get();
    World& world = *level->world;
    int frame = 1000;
    for (auto _ : state) {
        Refire(*level, frame);
        bench::AgentsFrame(world);
        Heal(world);  // 25 additions: a vanishing part of the frame
        ++frame;
    }
    // What the crowd was doing at the end: agents in the World, how many of them were not
    // standing, and shots in flight.
    int agents = 0, busy = 0, flying = 0;
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next) {
        ++agents;
        busy += node->object->State() != Stand ? 1 : 0;
    }
    for (ShotNode* node = world.Shots(); node != nullptr; node = node->next)
        flying += node->object->IsActive() ? 1 : 0;
    state.counters["agents"] = agents;
    state.counters["agents_busy"] = busy;
    state.counters["shots_flying"] = flying;
}
BENCHMARK(BM_AgentsUpdate);

}  // namespace
