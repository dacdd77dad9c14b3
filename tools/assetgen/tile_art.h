// What the map tiles' makers share: seamless noise for ground that repeats every cell, the
// canvas of an object picture that stands on a cell and rises above it, and the writer of a
// level's tile set under Images\Tiles\<Level>\.
#pragma once

#include <cmath>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

constexpr float TILE_TAU = 6.28318531f;

// Smooth noise that repeats every 64 pixels: a few waves of whole periods with seeded phases.
struct Waves {
    float phase[6][2];
    explicit Waves(const char* seed) {
        Rng rng(seed);
        for (auto& p : phase) p[0] = rng.Range(0, TILE_TAU), p[1] = rng.Range(0, TILE_TAU);
    }
    float At(float x, float y, float shift = 0) const {
        static const int FREQ[6][2] = {{1, 2}, {2, 1}, {3, 2}, {2, 3}, {5, 4}, {4, 5}};
        float v = 0;
        for (int i = 0; i < 6; ++i)
            v += std::sin(FREQ[i][0] * x * TILE_TAU / 64 + phase[i][0] + shift) *
                 std::sin(FREQ[i][1] * y * TILE_TAU / 64 + phase[i][1] - shift) / (1 + i * 0.5f);
        return v / 2.2f;
    }
};

// Strews `count` specks over a 64 × 64 ground picture at places drawn from `rng`: for each,
// `paint(x, y)` marks the speck at column x and row y (0 … 63; a speck of several pixels
// wraps round the edges, so the picture still repeats).
template <typename Paint>
void Speckle(Rng& rng, int count, Paint paint) {
    for (int i = 0; i < count; ++i) {
        const int x = rng.Below(64), y = rng.Below(64);
        paint(x, y);
    }
}

// An object picture: 64 wide, height h, its origin at the cell's centre, so the cell's
// bottom edge is the picture's bottom row.
inline Canvas ObjectCanvas(int h) { return Canvas(64, h, 32, h - 32); }

// Writes one picture of a level's tile set: "Images\Tiles\<level>\<name>.tif"; objects are
// masked (written with alpha), ground is opaque.
inline bool WriteLevelTile(Output& out, const char* level, const std::string& name, const Canvas& c,
                           bool masked) {
    return out.Tiff(std::string("Images\\Tiles\\") + level + "\\" + name + ".tif", c, masked);
}

void MakeTrainingTiles(Output& out);  // tiles_training.cpp: the proving ground
void MakeMarshTiles(Output& out);     // tiles_marsh.cpp: the beast's marsh
void MakeCanyonTiles(Output& out);    // tiles_canyon.cpp: the stone's canyon

}  // namespace assetgen
