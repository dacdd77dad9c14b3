// The memory of the largest tiles file the format allows: a 50 × 50 grid of 25 tile types
// (five of them objects) with 256 frames each, the limit of a type's frames, every frame
// showing the title screen (1,024 × 768). The level decodes that picture once and every frame
// of every cell points at it; each cell still holds its own copy of its type's frame list.
// The counters say what one load of the tiles holds: the pictures decoded, the frames of the
// cells and objects, and the heap the World takes, from malloc's own count (not a timing).
// The time per load is the benchmark's own figure.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "game/map/world.h"
#include "game/world/map_loader.h"

namespace {

constexpr int SIDE = 50;
constexpr int TYPES = 25;
constexpr int OBJECT_TYPES = 5;  // the last five
const char* const PICTURE = "Images\\intro\\titleScreen.tif";

std::string TilesText() {
    std::string text = "50 50 25\n";
    for (int type = 0; type < TYPES; ++type) {
        const bool object = type >= TYPES - OBJECT_TYPES;
        text += "type " + std::to_string(type) + "\n1 " + std::to_string(MAP_MAX_FRAMES) +
                (object ? " 1\n" : " 0\n");
        for (int frame = 0; frame < MAP_MAX_FRAMES; ++frame)
            text +=
                "0 0 64 64 2 " + std::to_string(object ? MODE_MASKED : MODE_PLAIN) + "\n" + PICTURE + "\n";
    }
    text += "grid\n";
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column)
            text += std::to_string(row == 0 && column == 0 ? 0 : (row * 7 + column) % TYPES) +
                    (column + 1 < SIDE ? " " : "\n");
    return text;
}

// Bytes malloc has handed out and not had back, in its arenas and in mapped blocks.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

int CountFrames(const Animation* animation) {
    int frames = 0;
    if (animation == nullptr || animation->CurrentFrame() == nullptr) return 0;
    for (const AnimationFrame* frame = animation->CurrentFrame(); frame != nullptr; frame = frame->next)
        ++frames;
    return frames;
}

// Parses the text and builds its cells and tile objects into the World.
bool LoadTiles(World& world, const std::string& text) {
    TilesMap tiles;
    std::vector<MapProblem> problems;
    if (!MapLoader::ParseTiles(text, "tiles-Bench.txt", &tiles, &problems)) return false;
    MapLoader::BuildTiles(world, tiles, nullptr);
    return true;
}

void BM_LoadTiles_256FramesOfOnePicture(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const std::string text = TilesText();
    // One load with its counters, outside the timing.
    const double before = HeapBytes();
    auto world = std::make_unique<World>();
    if (!LoadTiles(*world, text)) {
        state.SkipWithError("the tiles file does not load");
        return;
    }
    const double held = HeapBytes() - before;
    int frames = 0;
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column)
            frames += CountFrames(world->GetCell(row, column).Ground());
    for (ObjectNode* node = world->Objects(); node != nullptr; node = node->next)
        frames += CountFrames(node->object->GetAnimation());
    state.counters["pictures_decoded"] = static_cast<double>(world->PictureCount());
    state.counters["frames"] = frames;
    state.counters["heap_MiB"] = held / (1 << 20);
    world.reset();

    for (auto _ : state) {
        auto loaded = std::make_unique<World>();
        if (!LoadTiles(*loaded, text)) state.SkipWithError("the tiles file does not load");
        benchmark::DoNotOptimize(loaded->ObjectCount());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTiles_256FramesOfOnePicture)->Unit(benchmark::kMillisecond);

}  // namespace
