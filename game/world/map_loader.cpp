// Reading the three map files: whitespace tokens converted the way atoi and atof convert
// them, line skips, picture names as whole lines; every count, index, size and position
// checked before it is used; then the World built from the checked data.
#include "game/world/map_loader.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/debuglog.h"
#include "engine/file.h"
#include "engine/platform/platform.h"
#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/world/animation.h"
#include "game/world/world.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

std::string Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Say(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// atoi on one token: optional sign, then digits up to the first other character; no digits
// give 0. Values beyond 32 bits stop at the int32 limits (where atoi has no defined result),
// so the range checks still see them as too large.
int32_t TokenToInt(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        if (value <= INT32_MAX) value = value * 10 + (token[i] - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// atof on one token. A value beyond the float range becomes an infinity (which the checks
// refuse) instead of an undefined conversion.
float TokenToFloat(std::string_view token) {
    const std::string terminated(token);
    const double value = std::strtod(terminated.c_str(), nullptr);
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

// The text of one map file with a reading position and the line it lies on.
class MapText {
public:
    explicit MapText(std::string_view text) : text(text) {}

    // The next whitespace-separated token and the line it starts on; false at the end.
    bool Token(std::string_view* token, int32_t* tokenLine) {
        while (pos < text.size() && IsSpace(text[pos])) {
            if (text[pos] == '\n') ++line;
            ++pos;
        }
        if (pos >= text.size()) return false;
        const size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos])) ++pos;
        *token = text.substr(start, pos - start);
        *tokenLine = line;
        return true;
    }

    // Discards everything up to and including the next line end: a whole line at the start
    // of one, else the rest of the current line.
    void SkipLine() {
        while (pos < text.size() && text[pos] != '\n') ++pos;
        if (pos < text.size()) {
            ++pos;
            ++line;
        }
    }

    // The rest of the current line without its line end (a CR before it is dropped too);
    // false when nothing at all is left.
    bool WholeLine(std::string_view* content, int32_t* contentLine) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view found = text.substr(pos, end - pos);
        if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
        *content = found;
        *contentLine = line;
        pos = end;
        SkipLine();
        return true;
    }

    // The line of the file's last character: where a reader looking for more ends up.
    int32_t LastLine() const {
        int32_t count = 1;
        for (size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == '\n') ++count;
        return count;
    }

private:
    std::string_view text;
    size_t pos = 0;
    int32_t line = 1;
};

// The reading of one file: values with their lines, and the problems found.
class Reader {
public:
    Reader(std::string_view text, const char* path, std::vector<MapProblem>* problems, bool collectAll)
        : text(text), path(path), problems(problems), collectAll(collectAll) {}

    // Each reads one value; at the end of the text it records "the file ends before" what
    // was wanted (a printf format with up to two numbers) and returns false.
    bool Int(int32_t* value, int32_t* line, const char* what, int a = 0, int b = 0) {
        std::string_view token;
        if (!text.Token(&token, line)) return Ended(what, a, b);
        *value = TokenToInt(token);
        return true;
    }
    bool Float(float* value, int32_t* line, const char* what, int a = 0, int b = 0) {
        std::string_view token;
        if (!text.Token(&token, line)) return Ended(what, a, b);
        *value = TokenToFloat(token);
        return true;
    }
    bool Name(std::string_view* name, int32_t* line, const char* what, int a = 0, int b = 0) {
        if (!text.WholeLine(name, line)) return Ended(what, a, b);
        return true;
    }
    void SkipLine() { text.SkipLine(); }

    // Records a problem; true when the reading may go on to find more (the problem did not
    // put the reading out of step and every problem is wanted).
    bool Problem(int32_t line, std::string what) {
        failed = true;
        if (problems != nullptr) problems->push_back(MapProblem{path, line, std::move(what), false});
        return collectAll;
    }
    // Records a problem after which the rest of the file cannot be read in step.
    bool Stop(int32_t line, std::string what) {
        Problem(line, std::move(what));
        return false;
    }
    bool Failed() const { return failed; }

private:
    bool Ended(const char* what, int a, int b) {
        char wanted[256];
        std::snprintf(wanted, sizeof wanted, what, a, b);
        return Stop(text.LastLine(), Say("the file ends before %s", wanted));
    }

    MapText text;
    const char* path;
    std::vector<MapProblem>* problems;
    bool collectAll;
    bool failed = false;
};

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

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

// --- tiles ---------------------------------------------------------------------------------

bool ReadFrame(Reader& reader, int type, int index, TileFrame* frame) {
    int32_t line = 0;
    int32_t* const values[] = {&frame->x,      &frame->y,        &frame->width,
                               &frame->height, &frame->duration, &frame->mode};
    const char* const names[] = {"the x offset", "the y offset", "the width",
                                 "the height",   "the duration", "the mode"};
    int32_t lines[6] = {};
    for (int i = 0; i < 6; ++i) {
        char what[96];
        std::snprintf(what, sizeof what, "%s of frame %%d of tile type %%d", names[i]);
        if (!reader.Int(values[i], &lines[i], what, index, type)) return false;
    }
    bool goOn = true;
    for (int i = 0; i < 2 && goOn; ++i)
        if (!InRange(*values[i], -MAP_MAX_OFFSET, MAP_MAX_OFFSET))
            goOn = reader.Problem(
                lines[i], Say("frame %s %d is outside -%d…%d", i == 0 ? "x offset" : "y offset", *values[i],
                              MAP_MAX_OFFSET, MAP_MAX_OFFSET));
    for (int i = 2; i < 4 && goOn; ++i)
        if (!InRange(*values[i], 1, MAP_MAX_FRAME_SIDE))
            goOn = reader.Problem(lines[i], Say("frame %s %d is outside 1…%d", i == 2 ? "width" : "height",
                                                *values[i], MAP_MAX_FRAME_SIDE));
    if (goOn && !InRange(frame->duration, 0, MAP_MAX_DURATION))
        goOn = reader.Problem(lines[4],
                              Say("frame duration %d is outside 0…%d", frame->duration, MAP_MAX_DURATION));
    if (!goOn) return false;
    reader.SkipLine();
    std::string_view name;
    if (!reader.Name(&name, &line, "the picture name of frame %d of tile type %d", index, type)) return false;
    frame->picture.assign(name.substr(0, MAP_MAX_NAME + 1));
    frame->pictureLine = line;
    const std::string problem = NameProblem(name);
    return problem.empty() || reader.Problem(line, problem);
}

bool ReadTileType(Reader& reader, int type, TileType* tileType) {
    reader.SkipLine();  // label line
    int32_t walkable = 0, frameCount = 0, line = 0, countLine = 0;
    if (!reader.Int(&walkable, &line, "the walkable flag of tile type %d", type)) return false;
    if (!reader.Int(&frameCount, &countLine, "the frame count of tile type %d", type)) return false;
    if (!reader.Int(&tileType->isObject, &line, "the object flag of tile type %d", type)) return false;
    tileType->walkable = walkable != 0;
    if (frameCount < 1)
        return reader.Stop(countLine, Say("tile type %d has frame count %d, below 1", type, frameCount));
    for (int32_t index = 0; index < frameCount; ++index) {
        tileType->frames.emplace_back();
        if (!ReadFrame(reader, type, index, &tileType->frames.back())) return false;
    }
    return true;
}

// --- agents ----------------------------------------------------------------------------------

bool ReadAgentEntry(Reader& reader, int index, int32_t rows, int32_t columns, AgentEntry* entry) {
    reader.SkipLine();  // label line
    int32_t lines[10] = {};
    float cellX = 0, cellY = 0;
    int32_t sight = 0, awareness = 0;
    if (!reader.Int(&entry->kind, &lines[0], "the kind of agent entry %d", index) ||
        !reader.Int(&entry->team, &lines[1], "the team of agent entry %d", index) ||
        !reader.Float(&cellX, &lines[2], "the x position of agent entry %d", index) ||
        !reader.Float(&cellY, &lines[3], "the y position of agent entry %d", index) ||
        !reader.Int(&entry->state, &lines[4], "the state of agent entry %d", index) ||
        !reader.Int(&entry->direction, &lines[5], "the direction of agent entry %d", index) ||
        !reader.Int(&sight, &lines[6], "the sight range of agent entry %d", index) ||
        !reader.Float(&entry->fieldOfView, &lines[7], "the field of view of agent entry %d", index) ||
        !reader.Int(&awareness, &lines[8], "the awareness radius of agent entry %d", index) ||
        !reader.Float(&entry->attackDamage, &lines[9], "the attack damage of agent entry %d", index))
        return false;
    reader.SkipLine();
    entry->line = lines[0];
    entry->sightRange = static_cast<float>(sight);
    entry->awarenessRadius = static_cast<float>(awareness);

    bool goOn = true;
    const float cells[2] = {cellX, cellY};
    const int32_t limits[2] = {columns, rows};
    for (int axis = 0; axis < 2 && goOn; ++axis) {
        const char* name = axis == 0 ? "x" : "y";
        if (!std::isfinite(cells[axis]))
            goOn = reader.Problem(lines[2 + axis],
                                  Say("position %s %g is not a finite number", name, cells[axis]));
        else if (limits[axis] > 0 && !(cells[axis] >= 0.0f && cells[axis] < static_cast<float>(limits[axis])))
            goOn = reader.Problem(lines[2 + axis], Say("position %s %g lies outside the grid (0 to below %d)",
                                                       name, cells[axis], limits[axis]));
    }
    if (goOn && sight < 0) goOn = reader.Problem(lines[6], Say("sight range %d is negative", sight));
    if (goOn && !std::isfinite(entry->fieldOfView))
        goOn = reader.Problem(lines[7], Say("field of view %g is not a finite number", entry->fieldOfView));
    else if (goOn && entry->fieldOfView < 0.0f)
        goOn = reader.Problem(lines[7], Say("field of view %g is negative", entry->fieldOfView));
    else if (goOn && static_cast<double>(entry->fieldOfView) > TWO_PI)
        goOn = reader.Problem(lines[7], Say("field of view %g is above 2π", entry->fieldOfView));
    if (goOn && awareness < 0)
        goOn = reader.Problem(lines[8], Say("awareness radius %d is negative", awareness));
    if (goOn && !std::isfinite(entry->attackDamage))
        goOn = reader.Problem(lines[9], Say("attack damage %g is not a finite number", entry->attackDamage));
    if (goOn && index == 0 && !InRange(entry->kind, KIND_HERO, KIND_STONE))
        goOn = reader.Problem(
            lines[0],
            Say("the first entry is the player's agent, but its kind %d builds no agent", entry->kind));
    // Positions in cells become world pixels.
    entry->x = std::isfinite(cellX) ? static_cast<float>(cellX * 64.0) : 0.0f;
    entry->y = std::isfinite(cellY) ? static_cast<float>(cellY * 64.0) : 0.0f;
    return goOn;
}

}  // namespace

// --- MapProblem, files ------------------------------------------------------------------------

std::string MapProblem::Format() const {
    return file + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "") + text;
}

MapLoader::Options MapLoader::GameOptions() { return Options{BuildAgent, nullptr, false}; }

bool MapLoader::ReadFile(const char* path, std::string* text, std::vector<MapProblem>* problems) {
    auto fail = [&](const char* what) {
        problems->push_back(MapProblem{path, 0, what, false});
        return false;
    };
    // A folder (or a device) opens as a stream on this system but has no text to read.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(HostPath(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("the path names a folder or a device, not a file");
    File file;
    if (file.Open(path, FILE_READ | FILE_RANDOM) != FILE_OK) return fail("cannot open the file");
    const long size = file.Size();
    if (size < 0) return fail("cannot read the file");
    if (size > MAP_MAX_FILE_BYTES) return fail("the file is larger than 4 MiB");
    text->assign(static_cast<size_t>(size), '\0');
    if (size > 0 && file.Read(static_cast<int>(size), text->data()) != FILE_OK)
        return fail("cannot read the file");
    return true;
}

// --- parse cores --------------------------------------------------------------------------------

namespace {

// The bodies of the three parse cores: each reads into its map and returns true when it
// reached the end of what the file must hold (problems of single values may have been
// reported on the way).
bool ReadTiles(Reader& reader, TilesMap& tiles) {
    int32_t typeCount = 0, rowsLine = 0, columnsLine = 0, typesLine = 0;
    if (!reader.Int(&tiles.rows, &rowsLine, "the row count") ||
        !reader.Int(&tiles.columns, &columnsLine, "the column count") ||
        !reader.Int(&typeCount, &typesLine, "the tile type count"))
        return false;
    if (!InRange(tiles.rows, 1, MAX_GRID_CELLS))
        return reader.Stop(rowsLine, Say("row count %d is outside 1…%d", tiles.rows, MAX_GRID_CELLS));
    if (!InRange(tiles.columns, 1, MAX_GRID_CELLS))
        return reader.Stop(columnsLine,
                           Say("column count %d is outside 1…%d", tiles.columns, MAX_GRID_CELLS));
    if (!InRange(typeCount, 1, MAP_MAX_TYPES))
        return reader.Stop(typesLine, Say("tile type count %d is outside 1…%d", typeCount, MAP_MAX_TYPES));
    reader.SkipLine();
    tiles.types.resize(static_cast<size_t>(typeCount));
    for (int32_t type = 0; type < typeCount; ++type)
        if (!ReadTileType(reader, type, &tiles.types[type])) return false;
    reader.SkipLine();  // label line before the grid
    tiles.grid.assign(static_cast<size_t>(tiles.rows * tiles.columns), 0);
    for (int32_t row = 0; row < tiles.rows; ++row) {
        for (int32_t column = 0; column < tiles.columns; ++column) {
            int32_t type = 0, line = 0;
            if (!reader.Int(&type, &line, "the tile type of row %d, column %d", row, column)) return false;
            if (!InRange(type, 0, typeCount - 1)) {
                if (!reader.Problem(line, Say("tile type %d is outside 0…%d", type, typeCount - 1)))
                    return false;
                continue;
            }
            tiles.grid[static_cast<size_t>(row * tiles.columns + column)] = static_cast<uint8_t>(type);
        }
    }
    return true;
}

bool ReadAgents(Reader& reader, int32_t rows, int32_t columns, AgentsMap& agents) {
    int32_t count = 0, line = 0;
    if (!reader.Int(&count, &line, "the agent count")) return false;
    if (!InRange(count, 1, MAP_MAX_TYPES))
        return reader.Stop(line, Say("agent count %d is outside 1…%d (the first entry is the player's agent)",
                                     count, MAP_MAX_TYPES));
    reader.SkipLine();
    agents.entries.resize(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
        if (!ReadAgentEntry(reader, index, rows, columns, &agents.entries[index])) return false;
    // The extra records are read (so that a file cut short is noticed) and ignored.
    int32_t extraCount = 0;
    if (!reader.Int(&extraCount, &line, "the extra record count")) return false;
    reader.SkipLine();
    for (int32_t record = 0; record < extraCount; ++record) {
        reader.SkipLine();  // label line
        int32_t whole = 0;
        float fraction = 0;
        if (!reader.Int(&whole, &line, "value 1 of extra record %d", record)) return false;
        for (int value = 2; value <= 7; ++value)
            if (!reader.Float(&fraction, &line, "value %d of extra record %d", value, record)) return false;
        if (!reader.Int(&whole, &line, "value 8 of extra record %d", record)) return false;
        reader.SkipLine();
    }
    return true;
}

bool ReadVision(Reader& reader, VisionMap& vision) {
    int32_t typeCount = 0, columnsLine = 0, typesLine = 0;
    if (!reader.Int(&vision.rows, &vision.sizeLine, "the row count") ||
        !reader.Int(&vision.columns, &columnsLine, "the column count") ||
        !reader.Int(&typeCount, &typesLine, "the block type count"))
        return false;
    if (!InRange(vision.rows, 1, MAX_GRID_CELLS))
        return reader.Stop(vision.sizeLine, Say("row count %d is outside 1…%d", vision.rows, MAX_GRID_CELLS));
    if (!InRange(vision.columns, 1, MAX_GRID_CELLS))
        return reader.Stop(columnsLine,
                           Say("column count %d is outside 1…%d", vision.columns, MAX_GRID_CELLS));
    if (!InRange(typeCount, 0, MAP_MAX_TYPES))
        return reader.Stop(typesLine, Say("block type count %d is outside 0…%d", typeCount, MAP_MAX_TYPES));
    reader.SkipLine();
    // Block sizes in cells, for types 1 … typeCount (slot 0 unused).
    int32_t heights[MAP_MAX_TYPES + 1] = {}, widths[MAP_MAX_TYPES + 1] = {};
    for (int32_t type = 1; type <= typeCount; ++type) {
        reader.SkipLine();  // label line
        int32_t heightLine = 0, widthLine = 0;
        if (!reader.Int(&heights[type], &heightLine, "the height of block type %d", type) ||
            !reader.Int(&widths[type], &widthLine, "the width of block type %d", type))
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
            if (!reader.Int(&type, &line, "the block of row %d, column %d", row, column)) return false;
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
    return true;
}

// Hands the map over when the file was sound, and with collectAll also what was read of a
// broken one (for the checks that can still use it).
template <typename Map>
bool Finish(const Reader& reader, bool collectAll, Map& data, Map* map) {
    if (!reader.Failed() || collectAll) *map = std::move(data);
    return !reader.Failed();
}

}  // namespace

bool MapLoader::ParseTiles(std::string_view text, const char* path, TilesMap* map,
                           std::vector<MapProblem>* problems, bool collectAll) {
    Reader reader(text, path, problems, collectAll);
    TilesMap tiles;
    tiles.complete = ReadTiles(reader, tiles);
    return Finish(reader, collectAll, tiles, map);
}

bool MapLoader::ParseAgents(std::string_view text, const char* path, int32_t rows, int32_t columns,
                            AgentsMap* map, std::vector<MapProblem>* problems, bool collectAll) {
    Reader reader(text, path, problems, collectAll);
    AgentsMap agents;
    agents.complete = ReadAgents(reader, rows, columns, agents);
    return Finish(reader, collectAll, agents, map);
}

bool MapLoader::ParseVision(std::string_view text, const char* path, VisionMap* map,
                            std::vector<MapProblem>* problems, bool collectAll) {
    Reader reader(text, path, problems, collectAll);
    VisionMap vision;
    vision.complete = ReadVision(reader, vision);
    return Finish(reader, collectAll, vision, map);
}

// --- building -----------------------------------------------------------------------------------

namespace {

// One animation per tile type, every frame in the loop sequence; an object type exactly 1
// is drawn relative to the cell's centre, so its offsets move up and left by half a cell.
std::vector<std::unique_ptr<Animation>> BuildTileAnimations(const TilesMap& tiles, Image* standIn) {
    std::vector<std::unique_ptr<Animation>> animations;
    for (const TileType& type : tiles.types) {
        auto animation = std::make_unique<Animation>();
        const int32_t shift = type.isObject == 1 ? CELL_SIZE / 2 : 0;
        for (const TileFrame& frame : type.frames) {
            if (standIn != nullptr)
                animation->AddFrame(SEQUENCE_LOOP, frame.x - shift, frame.y - shift, frame.width,
                                    frame.height, standIn, nullptr, frame.duration, frame.mode);
            else
                animation->AddLoopFrame(frame.x - shift, frame.y - shift, frame.width, frame.height,
                                        frame.picture.c_str(), frame.duration, frame.mode);
        }
        animation->Reset();
        animations.push_back(std::move(animation));
    }
    return animations;
}

}  // namespace

void MapLoader::BuildTiles(World& world, const TilesMap& tiles, Image* pictureStandIn) {
    // Every cell's ground is its own copy of its type's animation; an object tile stands on
    // type 0's ground with a whole-cell collision box.
    const std::vector<std::unique_ptr<Animation>> animations = BuildTileAnimations(tiles, pictureStandIn);
    world.SetGrid(tiles.rows, tiles.columns);
    for (int32_t row = 0; row < world.rows; ++row) {
        for (int32_t column = 0; column < world.columns; ++column) {
            const uint8_t number = tiles.grid[static_cast<size_t>(row * tiles.columns + column)];
            const TileType& type = tiles.types[number];
            const int32_t x = CELL_SIZE * column, y = CELL_SIZE * row;
            if (type.isObject == 0) {
                world.cells[row][column].Set(x, y, type.walkable, new Animation(animations[number].get()));
                continue;
            }
            world.cells[row][column].Set(x, y, tiles.types[0].walkable, new Animation(animations[0].get()));
            const float centreX = static_cast<float>(x + CELL_SIZE / 2),
                        centreY = static_cast<float>(y + CELL_SIZE / 2);
            const float half = static_cast<float>(CELL_SIZE / 2);
            TileObject* object =
                new TileObject(world.objectCount, OBJECT_TILE, centreX, centreY,
                               new Box(centreX - half, centreX + half, centreY - half, centreY + half),
                               new Animation(animations[number].get()));
            world.Adopt(object);
            world.AddObject(object);
            world.PlaceInCells(object);
        }
    }
}

bool MapLoader::BuildAgents(World& world, const AgentsMap& agents, AgentFactory buildAgent, const char* path,
                            std::vector<MapProblem>* problems) {
    // In file order, with the World current (a kind may file shots in it); the first agent
    // becomes the player's agent as soon as it is built.
    for (size_t index = 0; index < agents.entries.size(); ++index) {
        const AgentEntry& entry = agents.entries[index];
        Agent* agent = buildAgent == nullptr
                           ? nullptr
                           : buildAgent(entry.kind, world.objectCount, entry.team, entry.x, entry.y,
                                        entry.state, entry.direction, entry.sightRange, entry.fieldOfView,
                                        entry.awarenessRadius, entry.attackDamage);
        if (agent == nullptr) {
            if (index > 0) continue;  // a kind without a class: the entry is skipped
            problems->push_back(MapProblem{
                path, entry.line,
                Say("the first entry is the player's agent, but its kind %d builds no agent", entry.kind),
                false});
            return false;
        }
        world.Adopt(agent);
        if (index == 0) playerAgent = agent;
        world.AddAgent(agent);
        world.PlaceInCells(agent);
    }
    return true;
}

void MapLoader::BuildVision(World& world, const VisionMap& vision) {
    for (const Box& block : vision.blocks) world.AddVisionBlock(new Box(block));
}

bool MapLoader::Build(World& world, const TilesMap& tiles, const AgentsMap& agents, const VisionMap& vision,
                      const Options& options, const char* agentsPath, std::vector<MapProblem>* problems) {
    Agent* const previousPlayer = playerAgent;
    World* const previousWorld = currentWorld;
    currentWorld = &world;
    BuildTiles(world, tiles, options.pictureStandIn);
    if (!BuildAgents(world, agents, options.buildAgent, agentsPath, problems)) {
        // Nothing of an agent was built yet: only the tiles go again.
        world.Clear();
        playerAgent = previousPlayer;
        currentWorld = previousWorld;
        return false;
    }
    BuildVision(world, vision);
    return true;
}

bool MapLoader::Load(World& world, const char* tilesPath, const char* agentsPath, const char* visionPath,
                     const Options& options, std::vector<MapProblem>* problems) {
    std::string text;
    TilesMap tiles;
    AgentsMap agents;
    VisionMap vision;
    if (!ReadFile(tilesPath, &text, problems) ||
        !ParseTiles(text, tilesPath, &tiles, problems, options.collectAll))
        return false;
    if (!ReadFile(agentsPath, &text, problems) ||
        !ParseAgents(text, agentsPath, tiles.rows, tiles.columns, &agents, problems, options.collectAll))
        return false;
    if (!ReadFile(visionPath, &text, problems) ||
        !ParseVision(text, visionPath, &vision, problems, options.collectAll))
        return false;
    return Build(world, tiles, agents, vision, options, agentsPath, problems);
}

void ShowMapError(const MapProblem& problem) {
    const std::string text = problem.Format();
    platform::Current().ShowMessageBox(text.c_str(), "Map Error");
    debugLog.Write("World::Load: Map Error:", (text + "\n").c_str());
}

bool World::Load(const char* tilesPath, const char* agentsPath, const char* visionPath) {
    std::vector<MapProblem> problems;
    if (MapLoader::Load(*this, tilesPath, agentsPath, visionPath, MapLoader::GameOptions(), &problems))
        return true;
    if (!problems.empty()) ShowMapError(problems.front());
    return false;
}

// The single-file loaders: each reads and checks its whole file before it changes the World.
namespace {

bool Refuse(const std::vector<MapProblem>& problems) {
    if (!problems.empty()) ShowMapError(problems.front());
    return false;
}

}  // namespace

bool World::LoadTiles(const char* path) {
    std::vector<MapProblem> problems;
    std::string text;
    TilesMap tiles;
    if (!MapLoader::ReadFile(path, &text, &problems) || !MapLoader::ParseTiles(text, path, &tiles, &problems))
        return Refuse(problems);
    MapLoader::BuildTiles(*this, tiles, nullptr);
    return true;
}

bool World::LoadAgents(const char* path) {
    std::vector<MapProblem> problems;
    std::string text;
    AgentsMap agents;
    if (!MapLoader::ReadFile(path, &text, &problems) ||
        !MapLoader::ParseAgents(text, path, rows, columns, &agents, &problems))
        return Refuse(problems);
    World* const previousWorld = currentWorld;
    currentWorld = this;
    if (!MapLoader::BuildAgents(*this, agents, BuildAgent, path, &problems)) {
        currentWorld = previousWorld;
        return Refuse(problems);
    }
    return true;
}

bool World::LoadVision(const char* path) {
    std::vector<MapProblem> problems;
    std::string text;
    VisionMap vision;
    if (!MapLoader::ReadFile(path, &text, &problems) ||
        !MapLoader::ParseVision(text, path, &vision, &problems))
        return Refuse(problems);
    MapLoader::BuildVision(*this, vision);
    return true;
}
