// A level's tiles and vision files read the way the shipped ones are written, for tests that
// check what the maps say: per tile type its label, whether it lets agents walk, whether it is
// an object and its pictures; the grid of type numbers; and the cells the vision blocks cover.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/files.h"

namespace e2e {

struct TileType {
    std::string label;
    bool walkable = false;
    bool object = false;
    std::vector<std::string> pictures;  // game paths, with backslashes
};

struct TilesFile {
    int rows = 0, columns = 0;
    std::vector<TileType> types;
    std::vector<std::vector<int>> grid;  // type numbers, row by row
    // The type whose picture is the cell's ground: an object stands on type 0.
    int GroundType(int row, int column) const {
        const int type = grid[row][column];
        return types[type].object ? 0 : type;
    }
};

// The size line, then per type a label, "walkable frames object" and two lines per frame
// (the frame's numbers, the picture's name); then a label and the grid.
inline TilesFile ReadTilesFile(const std::string& path) {
    const std::vector<std::string> lines = Lines(path);
    TilesFile file;
    if (lines.empty()) return file;
    int typeCount = 0;
    std::istringstream(lines[0]) >> file.rows >> file.columns >> typeCount;
    size_t at = 1;
    for (int t = 0; t < typeCount && at + 1 < lines.size(); ++t) {
        TileType type;
        type.label = lines[at];
        int walkable = 0, frames = 0, object = 0;
        std::istringstream(lines[at + 1]) >> walkable >> frames >> object;
        type.walkable = walkable != 0;
        type.object = object != 0;
        for (int f = 0; f < frames && at + 3 + 2 * f < lines.size(); ++f)
            type.pictures.push_back(lines[at + 3 + 2 * static_cast<size_t>(f)]);
        file.types.push_back(type);
        at += 2 + 2 * static_cast<size_t>(frames);
    }
    ++at;  // the grid's label
    for (int r = 0; r < file.rows && at < lines.size(); ++r, ++at) {
        std::istringstream row(lines[at]);
        file.grid.emplace_back();
        for (int c = 0, type = 0; c < file.columns && row >> type; ++c) file.grid.back().push_back(type);
    }
    return file;
}

// How many vision blocks cover each cell of a rows × columns grid, and how many block cells
// lie off it.
struct VisionCover {
    std::vector<std::vector<int>> cells;
    int offGrid = 0;
};

// The size line, per block type a label and "height width", then a label and the grid of type
// numbers, each naming the top-left cell of its block.
inline VisionCover ReadVisionCover(const std::string& path, int rows, int columns) {
    VisionCover result;
    auto& cover = result.cells;
    cover.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns), 0));
    const std::vector<std::string> lines = Lines(path);
    if (lines.empty()) return result;
    int vr = 0, vc = 0, typeCount = 0;
    std::istringstream(lines[0]) >> vr >> vc >> typeCount;
    std::vector<std::pair<int, int>> sizes;  // height, width
    for (int t = 0; t < typeCount; ++t) {
        int h = 0, w = 0;
        std::istringstream(lines[2 + 2 * static_cast<size_t>(t)]) >> h >> w;
        sizes.emplace_back(h, w);
    }
    size_t at = 2 + 2 * static_cast<size_t>(typeCount);  // past the grid's label
    for (int r = 0; r < vr && at < lines.size(); ++r, ++at) {
        std::istringstream row(lines[at]);
        for (int c = 0, v = 0; c < vc && row >> v; ++c) {
            if (v < 1 || v > typeCount) continue;
            const auto [h, w] = sizes[static_cast<size_t>(v - 1)];
            for (int y = r; y < r + h; ++y)
                for (int x = c; x < c + w; ++x)
                    if (y >= 0 && y < rows && x >= 0 && x < columns)
                        ++cover[y][x];
                    else
                        ++result.offGrid;
        }
    }
    return result;
}

}  // namespace e2e
