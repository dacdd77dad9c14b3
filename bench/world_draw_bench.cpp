// The world's frame: the vision shadows at their worst (25 blocks around the player in a
// 640 × 640 view, seen from every side), and whole World::Draw frames. Read each as a ratio
// to BM_FrameCopy from the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/world/shadows.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// A started engine on the headless backend with its back surface locked, once per run.
void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    platform::HeadlessConfig config;
    config.printMessageBoxes = false;
    config.noSound = true;
    platform::HeadlessBackend().Reset(config);
    Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT);
    Zorva.LockBackBuffer();
}

// 25 blocks on three rings around the player's agent at world (320, 320), the middle of the
// view: on the axes they are seen from above, below and either side (regions A and B), between
// the axes from the four diagonals (regions C). A few lie behind nearer ones and are culled.
struct WorstShadows {
    WorstShadows() {
        struct Ring {
            int count;
            double distance, firstAngle;  // pixels, degrees
            float side;                   // block size, pixels
        };
        const Ring rings[3] = {{8, 90, 0, 28}, {8, 180, 22.5, 36}, {9, 270, 10, 44}};
        for (const Ring& ring : rings)
            for (int i = 0; i < ring.count; ++i) {
                const double angle = (ring.firstAngle + 360.0 * i / ring.count) * M_PI / 180;
                const float cx = static_cast<float>(320 + ring.distance * std::cos(angle));
                const float cy = static_cast<float>(320 + ring.distance * std::sin(angle));
                boxes.emplace_back(cx - ring.side / 2, cx + ring.side / 2, cy - ring.side / 2,
                                   cy + ring.side / 2);
            }
        nodes.resize(boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) nodes[i] = {&boxes[i], i == 0 ? nullptr : &nodes[i - 1]};
        Viewport viewport(0, 0, 64, 64, 640, 640);
        frame = ShadowFrameOf(viewport, 320, 320);
    }
    const VisionNode* First() const { return &nodes.back(); }

    std::vector<Box> boxes;
    std::vector<VisionNode> nodes;
    ShadowFrame frame;
    std::vector<const Box*> candidates;
};

WorstShadows& Worst() {
    static WorstShadows worst;
    return worst;
}

void BM_Shadows_Worst(benchmark::State& state) {
    StartEngine();
    WorstShadows& worst = Worst();
    for (auto _ : state) {
        ShadowMask mask(worst.frame);
        CastShadows(worst.First(), worst.frame, worst.candidates, mask);
        mask.Paint();
        benchmark::DoNotOptimize(Zorva.pixels[Zorva.rowStart[400] + 400]);
        benchmark::ClobberMemory();
    }
    int drawn = 0;
    for (const Box* block : worst.candidates) drawn += block != nullptr;
    state.counters["blocks_drawn"] = drawn;
}
BENCHMARK(BM_Shadows_Worst);

// --- whole frames ----------------------------------------------------------------------------

// A unit of the synthetic level: one masked 48 × 64 picture standing on its point.
class BenchAgent : public Agent {
public:
    BenchAgent(int32_t team, float x, float y, int32_t direction, Image* picture)
        : Agent(AgentKindValues{100, 25, 5.0f, nullptr}, 0,
                AgentStart{team, x, y, Stand, direction, 250.0f, 1.2f, 80.0f, 10.0f}),
          picture(picture) {
        Start(Stand, direction);
    }
    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {
        own.AddFrame(SEQUENCE_LOOP, -24, -52, 48, 64, picture, nullptr, 3, MODE_MASKED);
        own.Reset();
    }
    void SelectAnimations(int, int, int) override { animation = &own; }

private:
    Image* picture;
    Animation own;
};

// One level to draw, with the camera and the player's agent it is drawn with.
struct BenchLevel {
    World world;
    Viewport viewport{0, 0, 64, 64, 640, 640};
    Agent* player = nullptr;
    std::vector<std::unique_ptr<WorldObject>> owned;
    std::vector<std::unique_ptr<Image>> pictures;
    bool ready = false;

    Image* Picture(int purpose, int width, int height, int seed) {
        auto image = std::make_unique<Image>();
        image->CreateBlank(width, height, purpose);
        image->Fill(40 + seed * 23 % 200, 60 + seed * 41 % 180, 30 + seed * 67 % 210);
        pictures.push_back(std::move(image));
        return pictures.back().get();
    }
};

// 50 × 50 cells of eight plain grounds, a tree (a masked 64 × 96 picture on a whole-cell box)
// on every fifth cell, a wall block of vision on every seventeenth, 60 units of both teams
// spread over the map, and the player's agent in the middle.
void BuildSynthetic(BenchLevel& level) {
    World& world = level.world;
    world.SetGrid(MAX_GRID_CELLS, MAX_GRID_CELLS);
    Image* grounds[8];
    for (int i = 0; i < 8; ++i) grounds[i] = level.Picture(DRAW_PLAIN, 64, 64, i);
    Image* tree = level.Picture(DRAW_MASKED, 64, 96, 9);
    Image* unit = level.Picture(DRAW_MASKED, 48, 64, 11);
    for (int row = 0; row < MAX_GRID_CELLS; ++row)
        for (int column = 0; column < MAX_GRID_CELLS; ++column) {
            const int cell = row * MAX_GRID_CELLS + column;
            auto* ground = new Animation();
            ground->AddFrame(SEQUENCE_LOOP, 0, 0, 64, 64, grounds[cell * 7 % 8], nullptr, 5, MODE_PLAIN);
            ground->Reset();
            world.GetCell(row, column).Set(column * 64, row * 64, true, ground);
            const float cx = column * 64.0f + 32, cy = row * 64.0f + 32;
            if (cell % 17 == 3) {
                world.AddVisionBlock(new Box(cx - 32, cx + 32, cy - 32, cy + 32));
            } else if (cell % 5 == 1) {
                auto* look = new Animation();
                look->AddFrame(SEQUENCE_LOOP, -32, -64, 64, 96, tree, nullptr, 4, MODE_MASKED);
                look->Reset();
                auto* object = new TileObject(world.ObjectCount(), OBJECT_TILE, cx, cy,
                                              new Box(cx - 32, cx + 32, cy - 32, cy + 32), look);
                level.owned.emplace_back(object);
                world.AddObject(object);
                world.PlaceInCells(object);
            }
        }
    for (int i = 0; i <= 60; ++i) {
        // The player's agent first, in the middle; then a spiral of units around it.
        const float angle = i * 2.4f, distance = i == 0 ? 0 : 40.0f + 9.0f * i;
        auto* agent = new BenchAgent(i % 2, 1600 + distance * std::cos(angle),
                                     1600 + distance * std::sin(angle), DIR_EAST, unit);
        level.owned.emplace_back(agent);
        world.AddAgent(agent);
        world.PlaceInCells(agent);
        if (i == 0) level.player = agent;
    }
    level.ready = true;
}

// Maps/<name>/{tiles,agents,vision}-<name>.txt of the run directory, loaded as the game does.
void LoadShipped(BenchLevel& level, const std::string& name) {
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(ZORVA_RUN_DIR) != 0) return;
    const std::string folder = "Maps\\" + name + "\\";
    Agent* const savedPlayer = playerAgent;
    level.ready = level.world.Load((folder + "tiles-" + name + ".txt").c_str(),
                                   (folder + "agents-" + name + ".txt").c_str(),
                                   (folder + "vision-" + name + ".txt").c_str());
    level.player = playerAgent;
    playerAgent = savedPlayer;
    level.ready = level.ready && level.player != nullptr;
    if (chdir(previous) != 0) level.ready = false;
}

void WorldDraw(benchmark::State& state, const std::string& name) {
    StartEngine();
    // Built on the benchmark's first run and kept for the others.
    static std::map<std::string, std::unique_ptr<BenchLevel>> levels;
    std::unique_ptr<BenchLevel>& built = levels[name];
    if (built == nullptr) {
        built = std::make_unique<BenchLevel>();
        if (name.empty())
            BuildSynthetic(*built);
        else
            LoadShipped(*built, name);
    }
    BenchLevel& level = *built;
    if (!level.ready) {
        state.SkipWithError("the level could not be built");
        return;
    }
    currentViewport = &level.viewport;
    currentWorld = &level.world;
    playerAgent = level.player;
    level.world.SetShadowsOn(true);
    for (auto _ : state) {
        level.world.Draw();
        benchmark::DoNotOptimize(Zorva.pixels[Zorva.rowStart[400] + 400]);
        benchmark::ClobberMemory();
    }
    int blocks = 0;
    for (const VisionNode* node = level.world.VisionBlocks(); node != nullptr; node = node->next) ++blocks;
    state.counters["objects"] = level.world.ObjectCount();
    state.counters["vision_blocks"] = blocks;
}

// One benchmark per level whose map folder the run directory holds, and the synthetic level.
[[maybe_unused]] const bool registered = [] {
    for (const char* name : {"Training", "Beast", "Stone"}) {
        const std::filesystem::path folder = std::filesystem::path(ZORVA_RUN_DIR) / "Maps" / name;
        if (std::filesystem::exists(folder / ("tiles-" + std::string(name) + ".txt")))
            benchmark::RegisterBenchmark((std::string("BM_WorldDraw_") + name).c_str(), WorldDraw,
                                         std::string(name));
    }
    benchmark::RegisterBenchmark("BM_WorldDraw_Synthetic", WorldDraw, std::string());
    return true;
}();

}  // namespace
