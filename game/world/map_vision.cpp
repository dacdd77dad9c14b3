// The vision file: its reader with the checks of every value (grid size, block types and
// their sizes, the grid), and the build of the World's vision blocks.
#include "game/map/world.h"
#include "game/world/map_reader.h"

using namespace map_reading;

namespace {

// Reads into the map and returns true when it reached the end of what the file must hold
// (problems of single values may have been reported on the way).
bool ReadVision(Reader& reader, VisionMap& vision) {
    if (!reader.CheckEncoding()) return false;
    GridSize size;
    const bool sized = ReadGridSize(reader, "the block type count", &size);
    vision.rows = size.rows;
    vision.columns = size.columns;
    vision.sizeLine = size.rowsLine;
    if (!sized) return false;
    const int32_t typeCount = size.types;
    if (!InRange(typeCount, 0, MAP_MAX_TYPES))
        return reader.Stop(size.typesLine,
                           Say("block type count %d is outside 0…%d", typeCount, MAP_MAX_TYPES));
    reader.SkipLine();
    // Block sizes in cells, for types 1 … typeCount (slot 0 unused).
    int32_t heights[MAP_MAX_TYPES + 1] = {}, widths[MAP_MAX_TYPES + 1] = {};
    for (int32_t type = 1; type <= typeCount; ++type) {
        reader.SkipLine();  // label line
        int32_t heightLine = 0, widthLine = 0;
        if (!reader.Int(&heights[type], &heightLine,
                        [type] { return Say("the height of block type %d", type); }) ||
            !reader.Int(&widths[type], &widthLine,
                        [type] { return Say("the width of block type %d", type); }))
            return false;
        reader.SkipLine();
        // A size out of range is reported and then taken as 1, so that reading on for more
        // problems computes no box from it.
        if (!InRange(heights[type], 1, MAX_GRID_CELLS)) {
            if (!reader.Problem(heightLine, Say("block type %d has height %d, outside 1…%d", type,
                                                heights[type], MAX_GRID_CELLS)))
                return false;
            heights[type] = 1;
        }
        if (!InRange(widths[type], 1, MAX_GRID_CELLS)) {
            if (!reader.Problem(widthLine, Say("block type %d has width %d, outside 1…%d", type, widths[type],
                                               MAX_GRID_CELLS)))
                return false;
            widths[type] = 1;
        }
    }
    reader.SkipLine();  // label line before the grid
    for (int32_t row = 0; row < vision.rows; ++row) {
        for (int32_t column = 0; column < vision.columns; ++column) {
            int32_t type = 0, line = 0;
            if (!reader.Int(&type, &line,
                            [row, column] { return Say("the block of row %d, column %d", row, column); }))
                return false;
            if (!InRange(type, 0, typeCount)) {
                if (!reader.Problem(line, Say("block type %d is outside 0…%d", type, typeCount)))
                    return false;
                continue;
            }
            if (type == 0) continue;
            const float left = static_cast<float>(CELL_SIZE * column),
                        top = static_cast<float>(CELL_SIZE * row);
            vision.blocks.emplace_back(left, static_cast<float>(CELL_SIZE * (column + widths[type])), top,
                                       static_cast<float>(CELL_SIZE * (row + heights[type])));
        }
    }
    reader.ExpectEnd("are the row and column counts right?");
    return true;
}

}  // namespace

bool MapLoader::ParseVision(std::string_view text, const char* path, VisionMap* map,
                            std::vector<MapProblem>* problems, bool collectAll) {
    return ParseWith(text, path, problems, collectAll, map, ReadVision);
}

void MapLoader::BuildVision(World& world, const VisionMap& vision) {
    for (const Box& block : vision.blocks) world.AddVisionBlock(new Box(block));
}
