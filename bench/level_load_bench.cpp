// Loading a full-size level (50 × 50 cells, 25 tile types, 25 agent entries, 25 vision block
// types) through the map loader, against only reading its three files into memory. Pictures
// are left out (every frame shows one stand-in picture): a level decodes each picture once
// (tiles_memory_bench and the TIFF benchmarks measure them), and so are the kinds' own
// pictures and sounds (a bare agent stands in for every kind). Read BM_LoadLevel as a multiple of
// BM_ReadFiles from the same run (scripts/bench prints it); destroying the World is not timed, and the heap
// keeps its pages from one load to the next.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/image.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/world.h"
#include "game/world/map_loader.h"

namespace {

constexpr int SIDE = 50;
constexpr int TYPES = 25;

// The tile type of a cell, and whether an agent may stand on a type (walkable, no object).
int TileAt(int row, int column) { return (row * 7 + column * 3) % TYPES; }
bool OpenType(int type) { return type % 3 != 1 && type < 20; }

std::string TilesText() {
    std::string text = "50 50 25\n";
    for (int type = 0; type < TYPES; ++type) {
        const int frames = 1 + type % 4;
        const int isObject = type >= 20 ? 1 : 0;
        text += "tile type " + std::to_string(type) + "\n";
        text += std::to_string(type % 3 != 1) + " " + std::to_string(frames) + " " +
                std::to_string(isObject) + "\n";
        for (int frame = 0; frame < frames; ++frame) {
            text += "0 0 64 64 " + std::to_string(4 + frame) + " " + std::to_string(isObject) + "\n";
            text += "Images\\Tiles\\picture" + std::to_string(type) + "-" + std::to_string(frame) + ".tif\n";
        }
    }
    text += "grid\n";
    for (int row = 0; row < SIDE; ++row) {
        for (int column = 0; column < SIDE; ++column)
            text += std::to_string(TileAt(row, column)) + (column + 1 < SIDE ? " " : "\n");
    }
    return text;
}

std::string AgentsText() {
    std::string text = "25\n";
    for (int entry = 0; entry < TYPES; ++entry) {
        // Along the diagonal, each on the first cell from there it can walk away from.
        const int row = 3 + entry;
        int column = 2 + entry;
        while (!OpenType(TileAt(row, column))) ++column;
        text += "agent " + std::to_string(entry) + "\n";
        text += std::to_string(entry % 6) + " " + std::to_string(entry == 0 ? 0 : 1) + " " +
                std::to_string(column) + ".5 " + std::to_string(row) + ".5 0 4 300 1.2 100 10\n";
    }
    return text + "0\n";
}

std::string VisionText() {
    std::string text = "50 50 25\n";
    for (int type = 1; type <= TYPES; ++type)
        text += "block " + std::to_string(type) + "\n" + std::to_string(1 + type % 3) + " " +
                std::to_string(1 + type % 4) + "\n";
    text += "grid\n";
    for (int row = 0; row < SIDE; ++row) {
        for (int column = 0; column < SIDE; ++column)
            text += std::to_string((row + column) % 9 == 0 ? 1 + (row * column) % TYPES : 0) +
                    (column + 1 < SIDE ? " " : "\n");
    }
    return text;
}

// The three files, written once into a temporary folder that is removed at exit.
struct LevelFiles {
    LevelFiles() {
        char pattern[] = "/tmp/zorva-level-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) folder = pattern;
        Write(tiles = folder + "/tiles-Bench.txt", TilesText());
        Write(agents = folder + "/agents-Bench.txt", AgentsText());
        Write(vision = folder + "/vision-Bench.txt", VisionText());
    }
    ~LevelFiles() {
        for (const std::string* path : {&tiles, &agents, &vision}) unlink(path->c_str());
        rmdir(folder.c_str());
    }
    static void Write(const std::string& path, const std::string& text) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    std::string folder = "/tmp", tiles, agents, vision;
};

const LevelFiles& Files() {
    static LevelFiles files;
    return files;
}

bool ReadAll(std::string* text) {
    std::vector<MapProblem> problems;
    const LevelFiles& files = Files();
    return MapLoader::ReadFile(files.tiles.c_str(), text, &problems) &&
           MapLoader::ReadFile(files.agents.c_str(), text + 1, &problems) &&
           MapLoader::ReadFile(files.vision.c_str(), text + 2, &problems);
}

void BM_ReadFiles(benchmark::State& state) {
    std::string text[3];
    for (auto _ : state) {
        if (!ReadAll(text)) state.SkipWithError("the level files cannot be read");
        benchmark::DoNotOptimize(text[0].data());
    }
}
BENCHMARK(BM_ReadFiles);

// Stands in for the kinds table: a unit without pictures, sounds or behaviour, so that the
// agents are built, filed in their cells and adopted while their kinds' own loading (the
// pictures and sounds of each kind) stays out of the figure.
class BenchAgent : public Agent {
public:
    BenchAgent(int32_t id, const AgentStart& start)
        : Agent(AgentKindValues{100, 30, 5.0f, nullptr}, id, start) {
        Start(start.state, start.direction);
    }
    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {}
    void SelectAnimations(int, int, int) override {}
};

Agent* BuildBenchAgent(int32_t, int32_t id, const AgentStart& start) { return new BenchAgent(id, start); }

void BM_LoadLevel(benchmark::State& state) {
    Image standIn;
    const LevelFiles& files = Files();
    std::string text[3];
    // Only the load is timed: the World is destroyed with the clock stopped. glibc would hand
    // the freed pages back to the system, and every timed load would then pay first-touch
    // page faults (several microseconds each in these virtual machines, far more when they
    // are busy) that a running game, whose heap has long grown, and the bare read, whose
    // buffers are reused, do not pay. The heap keeps its pages while this benchmark runs.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (auto _ : state) {
        std::vector<MapProblem> problems;
        TilesMap tiles;
        AgentsMap agents;
        VisionMap vision;
        World* world = new World();
        const bool read = ReadAll(text) &&
                          MapLoader::ParseTiles(text[0], files.tiles.c_str(), &tiles, &problems) &&
                          MapLoader::ParseAgents(text[1], files.agents.c_str(), MapLoader::FloorPlanOf(tiles),
                                                 &agents, &problems) &&
                          MapLoader::ParseVision(text[2], files.vision.c_str(), &vision, &problems);
        const MapLoader::Options options{BuildBenchAgent, &standIn, false};
        if (!read || !MapLoader::Build(*world, tiles, agents, vision, options, "", &problems))
            state.SkipWithError("the level does not load");
        benchmark::DoNotOptimize(world->ObjectCount());
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
    currentWorld = nullptr;
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);  // glibc's default again
    malloc_trim(0);
}
BENCHMARK(BM_LoadLevel);

}  // namespace
