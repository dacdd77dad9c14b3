// Listing the players' missions for the level select, with 1,000 missions whose 50 × 50 maps
// each name a large picture (3,328 × 3,328 RGB, 32 MiB, one file linked into every folder).
// BM_LevelSelectComesUp is the game's listing as the level select first comes up (the names,
// the rows on the screen worked out); BM_SelectARow the decode of a selected row's picture;
// the others are the catalog alone on all 1,000: the names (each showing of the level
// select), the rows on the screen worked out the first time, and the same rows again from
// the cache. The counter max_rss_MiB is the process's
// peak resident memory so far.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "game/player/missions.h"

namespace {

namespace fs = std::filesystem;

constexpr int MISSIONS = 1000;
constexpr int PICTURE_SIDE = 3328;  // rows of 9,984 bytes: the widest the decoder reads
constexpr int SIDE = 50;
constexpr size_t ROWS_ON_SCREEN = 12;

void WritePicture(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (tif == nullptr) return;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(PICTURE_SIDE));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(PICTURE_SIDE));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(static_cast<size_t>(PICTURE_SIDE) * 3);
    for (int y = 0; y < PICTURE_SIDE; ++y) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 5 + y);
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

std::string TilesText() {
    std::string text = std::to_string(SIDE) + " " + std::to_string(SIDE) + " 2\nfloor\n1 1 0\n0 0 64 64 0 0\n"
                       "Images\\Tiles\\big.tif\nwall\n0 1 0\n0 0 64 64 0 0\nImages\\Tiles\\big.tif\ngrid\n";
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column) {
            const bool wall = row == 0 || column == 0 || row == SIDE - 1 || column == SIDE - 1;
            text += std::string(wall ? "1" : "0") + (column + 1 == SIDE ? "\n" : " ");
        }
    return text;
}

std::string VisionText() {
    std::string text = std::to_string(SIDE) + " " + std::to_string(SIDE) + " 0\ngrid\n";
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column) text += std::string("0") + (column + 1 == SIDE ? "\n" : " ");
    return text;
}

// NAME/ with its three map files and Images/Tiles/big.tif linked to the one large picture.
void WriteMission(const std::string& parent, const std::string& name, const std::string& picture,
                  const std::string& tiles, const std::string& vision) {
    const std::string folder = parent + "/" + name;
    fs::create_directories(folder + "/Images/Tiles");
    std::ofstream(folder + "/tiles-" + name + ".txt") << tiles;
    std::ofstream(folder + "/agents-" + name + ".txt")
        << "2\nhero\n0 0 1.5 1.5 0 7 300 1.4 96 40\nlizard\n1 1 40.5 40.5 0 7 280 1.6 96 5\n0\n";
    std::ofstream(folder + "/vision-" + name + ".txt") << vision;
    fs::create_symlink(picture, folder + "/Images/Tiles/big.tif");
}

// The data folder, written once and removed at exit: DATA/zorva/missions with 1,000 missions.
struct MissionFolders {
    MissionFolders() {
        char pattern[] = "/tmp/zorva-missions-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        root = pattern;
        const std::string picture = root + "/big.tif";
        WritePicture(picture);
        const std::string tiles = TilesText(), vision = VisionText();
        many = root + "/data/zorva/missions";
        for (int i = 0; i < MISSIONS; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Mission %04d", i);
            WriteMission(many, name, picture, tiles, vision);
        }
    }
    ~MissionFolders() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    std::string root, many;
};

const MissionFolders& Folders() {
    static const MissionFolders folders;
    return folders;
}

void CountMemory(benchmark::State& state) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The level select coming up for the first time, as the game does it: the 1,000 names listed
// and the rows on the screen (three) checked and planned, nothing decoded.
void BM_LevelSelectComesUp(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const MissionFolders& folders = Folders();
    setenv("XDG_DATA_HOME", (folders.root + "/data").c_str(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        Missions().clear();
        PlayersCatalog() = MissionCatalog();
        state.ResumeTiming();
        ListMissions("");
        for (size_t row = 0; row < 3; ++row) SummarizeListed(*Missions()[row]);
        benchmark::DoNotOptimize(Missions()[0]->picture.pixels);
    }
    if (Missions().size() != static_cast<size_t>(MISSIONS) || !Missions()[0]->problem.empty())
        state.SkipWithError("missions not listed");
    Missions().clear();
    PlayersCatalog() = MissionCatalog();
    state.counters["missions"] = MISSIONS;
    CountMemory(state);
}
BENCHMARK(BM_LevelSelectComesUp)->Unit(benchmark::kMillisecond);

// A row selected: its large picture decoded once, quietly, to decide whether it can be entered.
void BM_SelectARow(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const MissionFolders& folders = Folders();
    setenv("XDG_DATA_HOME", (folders.root + "/data").c_str(), 1);
    ListMissions("");
    for (auto _ : state) {
        Missions()[0]->decoded = false;
        DecodeListed(*Missions()[0]);
    }
    if (!Missions()[0]->problem.empty()) state.SkipWithError(Missions()[0]->problem.c_str());
    Missions().clear();
    PlayersCatalog() = MissionCatalog();
    CountMemory(state);
}
BENCHMARK(BM_SelectARow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The names alone, as each showing of the level select lists them.
void BM_ListMissionNames(benchmark::State& state) {
    const MissionFolders& folders = Folders();
    MissionCatalog catalog;
    for (auto _ : state) {
        catalog.Refresh(folders.many);
        benchmark::DoNotOptimize(catalog.Count());
    }
    if (catalog.Count() != static_cast<size_t>(MISSIONS)) state.SkipWithError("missions not listed");
    state.counters["missions"] = MISSIONS;
    CountMemory(state);
}
BENCHMARK(BM_ListMissionNames)->Unit(benchmark::kMillisecond);

// The first showing: the names, then the rows on the screen checked and planned.
void BM_ShowRowsFirstTime(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const MissionFolders& folders = Folders();
    for (auto _ : state) {
        MissionCatalog catalog;
        catalog.Refresh(folders.many);
        for (size_t row = 0; row < ROWS_ON_SCREEN; ++row) benchmark::DoNotOptimize(catalog.Summary(row).plan.width);
        if (catalog.Summary(0).plan.width != MISSION_PICTURE_SIDE) state.SkipWithError("no plan");
    }
    CountMemory(state);
}
BENCHMARK(BM_ShowRowsFirstTime)->Unit(benchmark::kMillisecond);

// Every later showing: the names again, the rows from the cache.
void BM_ShowRowsAgain(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const MissionFolders& folders = Folders();
    MissionCatalog catalog;
    catalog.Refresh(folders.many);
    for (size_t row = 0; row < ROWS_ON_SCREEN; ++row) catalog.Summary(row);
    for (auto _ : state) {
        catalog.Refresh(folders.many);
        for (size_t row = 0; row < ROWS_ON_SCREEN; ++row) benchmark::DoNotOptimize(catalog.Summary(row).plan.width);
    }
    if (catalog.WorkedOut() != static_cast<int>(ROWS_ON_SCREEN)) state.SkipWithError("the cache did not hold");
    CountMemory(state);
}
BENCHMARK(BM_ShowRowsAgain)->Unit(benchmark::kMillisecond);

// Scrolling through all 1,000 rows once: every summary worked out, none kept beyond its plan.
void BM_ScrollEveryRow(benchmark::State& state) {
    if (!bench::StartEngine(state)) return;
    const MissionFolders& folders = Folders();
    for (auto _ : state) {
        MissionCatalog catalog;
        catalog.Refresh(folders.many);
        for (size_t row = 0; row < catalog.Count(); ++row) benchmark::DoNotOptimize(catalog.Summary(row).plan.width);
    }
    CountMemory(state);
}
BENCHMARK(BM_ScrollEveryRow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
