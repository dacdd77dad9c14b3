// A whole level seen from above, for map makers and the level select: the ground of every
// cell, the tile objects and every agent at its first frame, drawn by the World's own code
// a screenful at a time through the engine's back surface, then copied out as 8-bit RGB.
// `zorva-asset mapview` writes it with the vision blocks outlined; the level select shows
// players' missions by it, shrunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class World;

struct MapPicture {
    int width = 0, height = 0;  // pixels
    std::vector<uint8_t> rgb;   // width · height triples, row by row

    void Set(int x, int y, const uint8_t colour[3]);
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Draws the loaded World at 64 pixels a cell. Needs the engine started and its back surface
// unlocked; uses and then puts back currentWorld and currentViewport. False, with the
// picture empty, when the surface cannot be locked.
bool DrawMapPicture(World& world, MapPicture* picture);

// Each vision block outlined two pixels wide inside its edge, in magenta (no tile uses it).
void OutlineVisionBlocks(const World& world, MapPicture* picture);

// The picture shrunk to fit within side × side, each pixel the mean of the pixels it covers,
// keeping its shape; never larger than it was.
MapPicture ShrinkMapPicture(const MapPicture& picture, int side);
