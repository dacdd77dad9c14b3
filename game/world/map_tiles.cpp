// The tiles file: its reader with the checks of every value (grid size, tile types, frames,
// picture names, the grid), the floor plan the agents are checked against, and the build of
// the cells and tile objects of a World.
#include <map>
#include <memory>
#include <utility>

#include "engine/image.h"
#include "game/map/animation.h"
#include "game/map/world.h"
#include "game/world/map_reader.h"

using namespace map_reading;

namespace {

// Picture names stay inside the folders the game reads from.
std::string NameProblem(std::string_view name) {
    if (name.size() > static_cast<size_t>(MAP_MAX_NAME))
        return Say("picture name is %zu characters long, more than %d", name.size(), MAP_MAX_NAME);
    const std::string quoted(name);
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return Say("picture name \"%s\" is an absolute path", quoted.c_str());
    if (name.size() >= 2 && name[1] == ':')
        return Say("picture name \"%s\" is an absolute path", quoted.c_str());
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..")
            return Say("picture name \"%s\" has a \"..\" part", quoted.c_str());
        start = end + 1;
    }
    return std::string();
}

// The six numbers of a frame: offsets, size, duration and draw mode, each within its limits.
bool CheckFrameValues(Reader& reader, const TileFrame& frame, const int32_t lines[6]) {
    const int32_t offsets[2] = {frame.x, frame.y}, sides[2] = {frame.width, frame.height};
    bool goOn = true;
    for (int i = 0; i < 2 && goOn; ++i)
        if (!InRange(offsets[i], -MAP_MAX_OFFSET, MAP_MAX_OFFSET))
            goOn = reader.Problem(lines[i], Say("frame %s offset %d is outside -%d…%d", i == 0 ? "x" : "y",
                                                offsets[i], MAP_MAX_OFFSET, MAP_MAX_OFFSET));
    for (int i = 0; i < 2 && goOn; ++i)
        if (!InRange(sides[i], 1, MAP_MAX_FRAME_SIDE))
            goOn =
                reader.Problem(lines[2 + i], Say("frame %s %d is outside 1…%d", i == 0 ? "width" : "height",
                                                 sides[i], MAP_MAX_FRAME_SIDE));
    if (goOn && !InRange(frame.duration, 0, MAP_MAX_DURATION))
        goOn = reader.Problem(lines[4],
                              Say("frame duration %d is outside 0…%d", frame.duration, MAP_MAX_DURATION));
    // A mode the blitters do not know draws nothing: the tile would be invisible.
    if (goOn && !InRange(frame.mode, MODE_PLAIN, MAP_MAX_MODE))
        goOn = reader.Problem(lines[5], Say("frame draw mode %d is outside 0…%d (0 plain, 1 masked, 2 alpha)",
                                            frame.mode, MAP_MAX_MODE));
    return goOn;
}

bool ReadFrame(Reader& reader, int type, int index, TileFrame* frame) {
    int32_t* const values[] = {&frame->x,      &frame->y,        &frame->width,
                               &frame->height, &frame->duration, &frame->mode};
    const char* const names[] = {"the x offset", "the y offset", "the width",
                                 "the height",   "the duration", "the mode"};
    auto ofFrame = [index, type](const char* what) {
        return [what, index, type] { return Say("%s of frame %d of tile type %d", what, index, type); };
    };
    int32_t lines[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!reader.Int(values[i], &lines[i], ofFrame(names[i]))) return false;
    if (!CheckFrameValues(reader, *frame, lines)) return false;
    reader.SkipLine();
    std::string_view name;
    int32_t line = 0;
    if (!reader.Name(&name, &line, ofFrame("the picture name"))) return false;
    frame->picture.assign(name.substr(0, MAP_MAX_NAME + 1));
    frame->pictureLine = line;
    const std::string problem = NameProblem(name);
    if (problem.empty()) return true;
    frame->pictureRefused = true;
    return reader.Problem(line, problem);
}

bool ReadTileType(Reader& reader, int type, TileType* tileType) {
    reader.SkipLine();  // label line
    int32_t walkable = 0, frameCount = 0, line = 0, countLine = 0;
    auto ofType = [type](const char* what) {
        return [what, type] { return Say("%s of tile type %d", what, type); };
    };
    if (!reader.Int(&walkable, &line, ofType("the walkable flag"))) return false;
    if (!reader.Int(&frameCount, &countLine, ofType("the frame count"))) return false;
    if (!reader.Int(&tileType->isObject, &line, ofType("the object flag"))) return false;
    tileType->walkable = walkable != 0;
    if (frameCount < 1)
        return reader.Stop(countLine, Say("tile type %d has frame count %d, below 1", type, frameCount));
    if (frameCount > MAP_MAX_FRAMES)
        return reader.Stop(countLine, Say("tile type %d has frame count %d, more than %d", type, frameCount,
                                          MAP_MAX_FRAMES));
    for (int32_t index = 0; index < frameCount; ++index) {
        tileType->frames.emplace_back();
        if (!ReadFrame(reader, type, index, &tileType->frames.back())) return false;
    }
    return true;
}

// Reads into the map and returns true when it reached the end of what the file must hold
// (problems of single values may have been reported on the way).
bool ReadTiles(Reader& reader, TilesMap& tiles) {
    if (!reader.CheckEncoding()) return false;
    GridSize size;
    const bool sized = ReadGridSize(reader, "the tile type count", &size);
    tiles.rows = size.rows;
    tiles.columns = size.columns;
    if (!sized) return false;
    const int32_t typeCount = size.types;
    if (!InRange(typeCount, 1, MAP_MAX_TYPES))
        return reader.Stop(size.typesLine,
                           Say("tile type count %d is outside 1…%d", typeCount, MAP_MAX_TYPES));
    reader.SkipLine();
    tiles.types.resize(static_cast<size_t>(typeCount));
    for (int32_t type = 0; type < typeCount; ++type)
        if (!ReadTileType(reader, type, &tiles.types[type])) return false;
    reader.SkipLine();  // label line before the grid
    tiles.grid.assign(static_cast<size_t>(tiles.rows * tiles.columns), TILE_UNREAD);
    for (int32_t row = 0; row < tiles.rows; ++row) {
        for (int32_t column = 0; column < tiles.columns; ++column) {
            int32_t type = 0, line = 0;
            if (!reader.Int(&type, &line,
                            [row, column] { return Say("the tile type of row %d, column %d", row, column); }))
                return false;
            if (!InRange(type, 0, typeCount - 1)) {
                if (!reader.Problem(line, Say("tile type %d is outside 0…%d", type, typeCount - 1)))
                    return false;
                continue;
            }
            tiles.grid[static_cast<size_t>(row * tiles.columns + column)] = static_cast<uint8_t>(type);
        }
    }
    reader.ExpectEnd("are the row and column counts right?");
    return true;
}

// One animation per tile type, every frame in the loop sequence; an object type exactly 1
// is drawn relative to the cell's centre, so its offsets move up and left by half a cell.
// Each picture is decoded once for each draw mode that shows it, however many frames name
// it, and kept by the World: the frames and their copies in the cells all point at it.
std::vector<std::unique_ptr<Animation>> BuildTileAnimations(World& world, const TilesMap& tiles,
                                                            Image* standIn) {
    std::map<std::pair<std::string, int32_t>, Image*> decoded;
    auto picture = [&](const TileFrame& frame) {
        if (standIn != nullptr) return standIn;
        Image*& image = decoded[{frame.picture, frame.mode}];
        if (image == nullptr) {
            auto loaded = std::make_unique<Image>();
            loaded->Load(frame.picture.c_str(), PurposeOf(frame.mode));
            image = world.AdoptPicture(std::move(loaded));
        }
        return image;
    };
    std::vector<std::unique_ptr<Animation>> animations;
    for (const TileType& type : tiles.types) {
        auto animation = std::make_unique<Animation>();
        const int32_t shift = type.isObject == 1 ? CELL_SIZE / 2 : 0;
        for (const TileFrame& frame : type.frames)
            animation->AddFrame(SEQUENCE_LOOP, frame.x - shift, frame.y - shift, frame.width, frame.height,
                                picture(frame), nullptr, frame.duration, frame.mode);
        animation->Reset();
        animations.push_back(std::move(animation));
    }
    return animations;
}

}  // namespace

bool MapLoader::ParseTiles(std::string_view text, const char* path, TilesMap* map,
                           std::vector<MapProblem>* problems, bool collectAll) {
    return ParseWith(text, path, problems, collectAll, map, ReadTiles);
}

FloorPlan MapLoader::FloorPlanOf(const TilesMap& tiles) {
    // A tile object blocks with its whole-cell box, whatever the ground under it. A file that
    // ended before its grid gives no plan.
    FloorPlan floor;
    if (tiles.grid.size() != static_cast<size_t>(tiles.rows) * static_cast<size_t>(tiles.columns) ||
        tiles.grid.empty())
        return floor;
    floor.rows = tiles.rows;
    floor.columns = tiles.columns;
    floor.cells.reserve(tiles.grid.size());
    for (const uint8_t number : tiles.grid) {
        if (number >= tiles.types.size()) {
            floor.cells.push_back(FLOOR_UNREAD);
            continue;
        }
        const TileType& type = tiles.types[number];
        floor.cells.push_back(type.isObject != 0 ? FLOOR_OBJECT : type.walkable ? FLOOR_OPEN : FLOOR_BLOCKED);
    }
    return floor;
}

void MapLoader::BuildTiles(World& world, const TilesMap& tiles, Image* pictureStandIn) {
    // Every cell's ground is its own copy of its type's animation; an object tile stands on
    // type 0's ground with a whole-cell collision box.
    const std::vector<std::unique_ptr<Animation>> animations =
        BuildTileAnimations(world, tiles, pictureStandIn);
    world.SetGrid(tiles.rows, tiles.columns);
    for (int32_t row = 0; row < world.Rows(); ++row) {
        for (int32_t column = 0; column < world.Columns(); ++column) {
            const uint8_t number = tiles.grid[static_cast<size_t>(row * tiles.columns + column)];
            const TileType& type = tiles.types[number];
            const int32_t x = CELL_SIZE * column, y = CELL_SIZE * row;
            if (type.isObject == 0) {
                world.GetCell(row, column).Set(x, y, type.walkable, new Animation(animations[number].get()));
                continue;
            }
            world.GetCell(row, column).Set(x, y, tiles.types[0].walkable, new Animation(animations[0].get()));
            const float centreX = static_cast<float>(x + CELL_SIZE / 2),
                        centreY = static_cast<float>(y + CELL_SIZE / 2);
            const float half = static_cast<float>(CELL_SIZE / 2);
            TileObject* object =
                new TileObject(world.ObjectCount(), OBJECT_TILE, centreX, centreY,
                               new Box(centreX - half, centreX + half, centreY - half, centreY + half),
                               new Animation(animations[number].get()));
            world.Adopt(object);
            world.AddObject(object);
            world.PlaceInCells(object);
        }
    }
}
