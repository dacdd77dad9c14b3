// The world's frame: the vision shadows at their worst (25 blocks around the player in a
// 640 × 640 view, every region in use), by row spans as the game paints them and line by
// line as the reference does, and whole World::Draw frames. Read each as a ratio to
// BM_FrameCopy from the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/world/shadows.h"
#include "game/world/viewport.h"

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

template <typename Painter>
void Shadows(benchmark::State& state) {
    StartEngine();
    WorstShadows& worst = Worst();
    for (auto _ : state) {
        Painter painter;
        CastShadows(worst.First(), worst.frame, worst.candidates, painter);
        benchmark::DoNotOptimize(Zorva.pixels[Zorva.rowStart[400] + 400]);
        benchmark::ClobberMemory();
    }
    int drawn = 0;
    for (const Box* block : worst.candidates) drawn += block != nullptr;
    state.counters["blocks_drawn"] = drawn;
}

void BM_Shadows_Worst(benchmark::State& state) { Shadows<SpanShadowPainter>(state); }
BENCHMARK(BM_Shadows_Worst);

void BM_Shadows_Worst_LineByLine(benchmark::State& state) { Shadows<LineShadowPainter>(state); }
BENCHMARK(BM_Shadows_Worst_LineByLine);

}  // namespace
