// A whole level frame of each shipped level, as run_frame plays it (update, lock, draw with
// the HUD, unlock, music, present to the headless backend), with the squad following the
// player across the map and the monsters acting; read as a ratio to BM_FrameCopy from the
// same run. And one measured run: resident memory over 100 leave-and-re-enter cycles of
// every level (counters, not a timing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/platform/headless/headless.h"
#include "engine/screen_size.h"
#include "engine/winDX.h"
#include "game/level/level.h"

namespace {

constexpr int KEY_W = 87, KEY_A = 65, KEY_S = 83, KEY_D = 68, KEY_F = 70;
constexpr int FRAMES_PER_LOAD = 300;  // frames played before the level is loaded afresh

struct LevelFiles {
    const char* tiles;
    const char* agents;
    const char* vision;
};
const LevelFiles TRAINING = {"Maps\\Training\\tiles-Training.txt", "Maps\\Training\\agents-Training.txt",
                             "Maps\\Training\\vision-Training.txt"};
const LevelFiles BEAST = {"Maps\\Beast\\tiles-Beast.txt", "Maps\\Beast\\agents-Beast.txt",
                          "Maps\\Beast\\vision-Beast.txt"};
const LevelFiles STONE = {"Maps\\Stone\\tiles-Stone.txt", "Maps\\Stone\\agents-Stone.txt",
                          "Maps\\Stone\\vision-Stone.txt"};

// A started engine on the headless backend, in the run directory (the levels' files), once.
bool StartEngine() {
    static bool started = false;
    if (started) return true;
    if (chdir(ZORVA_RUN_DIR) != 0) return false;
    platform::HeadlessConfig config;
    config.printMessageBoxes = false;
    platform::HeadlessBackend().Reset(config);
    started = Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return started;
}

void Hold(int key, bool down) {
    if (down)
        Zorva.OnKeyDown(static_cast<uint32_t>(key));
    else
        Zorva.OnKeyUp(static_cast<uint32_t>(key));
}

// The player walks a slow square (down-right, then up-left) with F held, so the squad
// follows and the monsters meet it.
void SteerPlayer(int frame) {
    const bool outward = (frame / 100) % 2 == 0;
    Hold(KEY_F, true);
    Hold(KEY_D, outward);
    Hold(KEY_S, outward);
    Hold(KEY_A, !outward);
    Hold(KEY_W, !outward);
}

void ReleaseKeys() {
    for (int key : {KEY_W, KEY_A, KEY_S, KEY_D, KEY_F}) Hold(key, false);
}

bool Load(GameLevel& level, const LevelFiles& files) {
    return level.LoadFromFiles(files.tiles, files.agents, files.vision);
}

// The level part of run_frame.
void PlayFrame(GameLevel& level) {
    level.Update();
    if (Zorva.LockBackBuffer()) {
        level.Draw();
        Zorva.UnlockBackBuffer();
    }
    level.PlayMusic();
    Zorva.ViewUpdate();
}

void LevelFrame(benchmark::State& state, const LevelFiles& files) {
    if (!StartEngine()) return state.SkipWithError("no engine");
    auto level = std::make_unique<GameLevel>();
    if (!Load(*level, files)) return state.SkipWithError("the level's map files did not load");
    int frame = 0;
    for (auto _ : state) {
        SteerPlayer(frame);
        PlayFrame(*level);
        if (++frame % FRAMES_PER_LOAD == 0) {
            state.PauseTiming();
            level->StopMusic();
            Load(*level, files);
            state.ResumeTiming();
        }
    }
    ReleaseKeys();
}

void BM_LevelFrame_Training(benchmark::State& state) { LevelFrame(state, TRAINING); }
void BM_LevelFrame_Beast(benchmark::State& state) { LevelFrame(state, BEAST); }
void BM_LevelFrame_Stone(benchmark::State& state) { LevelFrame(state, STONE); }
BENCHMARK(BM_LevelFrame_Training);
BENCHMARK(BM_LevelFrame_Beast);
BENCHMARK(BM_LevelFrame_Stone);

// Resident memory in KiB, from the kernel's account of this process.
long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

// One cycle of a level as the game plays it: entered (its globals restored), a few frames,
// then left as the pause menu's "Leave mission" does (music stopped, the level loaded again
// from its files).
void Cycle(GameLevel& level, const LevelFiles& files) {
    level.RestoreGlobals();
    for (int frame = 0; frame < 10; ++frame) {
        SteerPlayer(frame);
        PlayFrame(level);
    }
    ReleaseKeys();
    level.StopMusic();
    Load(level, files);
}

// Not a timing: the counters are the resident memory after the first cycle of every level
// and after the hundredth, and their difference (target: under 1 MiB).
void BM_LevelReloadMemory(benchmark::State& state) {
    if (!StartEngine()) return state.SkipWithError("no engine");
    const LevelFiles* files[3] = {&TRAINING, &BEAST, &STONE};
    std::unique_ptr<GameLevel> levels[3];
    for (int i = 0; i < 3; ++i) {
        levels[i] = std::make_unique<GameLevel>();
        if (!Load(*levels[i], *files[i])) return state.SkipWithError("a level's map files did not load");
    }
    long first = 0, last = 0;
    for (auto _ : state) {
        for (int cycle = 1; cycle <= 100; ++cycle) {
            for (int i = 0; i < 3; ++i) Cycle(*levels[i], *files[i]);
            if (cycle == 1) first = ResidentKiB();
        }
        last = ResidentKiB();
    }
    state.counters["rss_first_KiB"] = static_cast<double>(first);
    state.counters["rss_after_100_KiB"] = static_cast<double>(last);
    state.counters["growth_KiB"] = static_cast<double>(last - first);
}
BENCHMARK(BM_LevelReloadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
