// The three map files of a level (tiles, agents, vision): a parse core per file that turns
// text into checked map data or names the file, line and problem, and the build step that
// fills a World from that data. World::Load, the map checker and the fuzz target share both.
// Each file kind has its reader, its checks and its build step in a file of its own
// (map_tiles, map_agents, map_vision) over one line reader (map_reader).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/geometry.h"
#include "game/map/agent_start.h"

class Agent;
class Image;
class World;

// One thing wrong with a map file, shown as "FILE:LINE: text".
struct MapProblem {
    std::string file;      // the path as the caller gave it
    int32_t line = 0;      // 1-based; 0 when the file could not be read at all
    std::string text;      // what is wrong, without the file and line
    bool warning = false;  // allowed by the format, but probably not meant

    std::string Format() const;
};

// The limits of the format; a value outside them is a problem of the file.
constexpr int32_t MAP_MAX_TYPES = 25;                       // tile types, vision block types
constexpr int32_t MAP_MAX_AGENTS = 25;                      // agent entries
constexpr int32_t MAP_MAX_NAME = 99;                        // characters of a picture file name
constexpr int32_t MAP_MAX_FRAMES = 256;                     // of a tile type; each of its cells copies them
constexpr int32_t MAP_MAX_FRAME_SIDE = 4096;                // frame width and height, pixels
constexpr int32_t MAP_MAX_OFFSET = 4096;                    // |frame x| and |frame y|, pixels
constexpr int32_t MAP_MAX_DURATION = 100000;                // frame duration, game frames
constexpr int32_t MAP_MAX_MODE = 2;                         // frame draw mode: 0 plain, 1 masked, 2 alpha
constexpr float MAP_MAX_DAMAGE = 10000.0f;                  // |attack damage|; the agents turn it into int
constexpr float MAP_MAX_FIELD_OF_VIEW = 3.14159265358979f;  // radians; a wider cone folds over itself
constexpr long MAP_MAX_FILE_BYTES = 4 << 20;                // larger files are refused before reading

// One frame of a tile type, as written in the file (before the object shift).
struct TileFrame {
    int32_t x, y;                 // offset from the cell's top-left corner, pixels
    int32_t width, height;        // pixels
    int32_t duration;             // game frames
    int32_t mode;                 // DrawMode
    std::string picture;          // file name, as written (blanks and tabs after it dropped)
    int32_t pictureLine;          // line of the picture name
    bool pictureRefused = false;  // the name was refused: nothing may open it
};

// A grid value that was refused; only a map read with collectAll holds it.
constexpr uint8_t TILE_UNREAD = 255;

struct TileType {
    bool walkable = false;  // agents may walk on the cell
    int32_t isObject = 0;   // nonzero: an object on the cell; exactly 1 also shifts by −32
    std::vector<TileFrame> frames;
};

struct TilesMap {
    int32_t rows = 0, columns = 0;  // 1 … 50 each
    std::vector<TileType> types;    // 1 … 25
    std::vector<uint8_t> grid;      // rows × columns type numbers, row by row (TILE_UNREAD: refused)
    bool complete = false;          // every value was read (a refused one stands as TILE_UNREAD)
};

// One agent entry: the start its agent is built from, its kind code and where it was read.
struct AgentEntry : AgentStart {
    int32_t kind;
    int32_t line;  // of the entry's first value
};

// Where an agent's reference point may stand: the agents file is checked against it. An
// agent on a blocked cell or on a tile object could never move.
enum FloorCell : uint8_t {
    FLOOR_OPEN = 0,     // walkable ground
    FLOOR_BLOCKED = 1,  // not walkable
    FLOOR_OBJECT = 2,   // a tile object stands there
    FLOOR_UNREAD = 3,   // its tile value was refused: nothing is judged there
};

struct FloorPlan {
    int32_t rows = 0, columns = 0;  // 0 × 0: no grid; positions are not checked against one
    std::vector<uint8_t> cells;     // rows × columns FloorCell values, row by row

    FloorCell At(int32_t row, int32_t column) const {
        return static_cast<FloorCell>(cells[static_cast<size_t>(row * columns + column)]);
    }
};

struct AgentsMap {
    std::vector<AgentEntry> entries;  // file order; the first is the player's agent
    bool complete = false;            // every value was read
};

struct VisionMap {
    int32_t rows = 0, columns = 0;  // this file's own grid size
    int32_t sizeLine = 1;           // line of the grid size
    std::vector<Box> blocks;        // in reading order (the World's list reverses it)
    bool complete = false;          // every value was read
};

// An agent the agents file built: its entry's position in the file and its kind code.
struct LoadedAgent {
    int32_t index;  // the entry's position in the agents file, from 0
    int32_t kind;   // AgentKind
    Agent* agent;   // owned by the World it was built into
};

// Builds the agent of an entry's kind code, or null when the code names no kind.
using AgentFactory = Agent* (*)(int32_t kind, int32_t id, const AgentStart& start);

// The loader's operations. World::Load, the map checker, the fuzz target, the benchmarks and
// the tests call them.
namespace MapLoader {

struct Options {
    AgentFactory buildAgent;          // the kinds table; tests may pass their own
    Image* pictureStandIn = nullptr;  // when set, every frame shows it instead of loading its file
    bool collectAll = false;          // go on after problems that leave the reading in step
    // When set, receives every agent built, in file order (emptied when the build fails).
    std::vector<LoadedAgent>* loaded = nullptr;
};
Options GameOptions();

// Reads a whole file; false with a problem when it is missing, unreadable or too large.
bool ReadFile(const char* path, std::string* text, std::vector<MapProblem>* problems);
// True for a regular file, or a path where nothing is: never a folder, FIFO or device.
bool IsPlainFileOrMissing(const char* path);

// Parse cores: text in, checked data out. On a problem, append it and return false; with
// collectAll, the reading goes on past problems of single values to report them all (one
// per line), and the map receives what was read (see its `complete`). The agents parser
// checks each position against a floor plan; an empty one skips those checks.
bool ParseTiles(std::string_view text, const char* path, TilesMap* map, std::vector<MapProblem>* problems,
                bool collectAll = false);
bool ParseAgents(std::string_view text, const char* path, const FloorPlan& floor, AgentsMap* map,
                 std::vector<MapProblem>* problems, bool collectAll = false);
bool ParseVision(std::string_view text, const char* path, VisionMap* map, std::vector<MapProblem>* problems,
                 bool collectAll = false);

// Fills an empty World from checked data: the cells and tile objects, the agents (the first
// entry's agent becomes playerAgent), the vision blocks. The World is current while its
// agents are built. False, with the World emptied and playerAgent and currentWorld as they
// were, when the first entry builds no agent.
bool Build(World& world, const TilesMap& tiles, const AgentsMap& agents, const VisionMap& vision,
           const Options& options, const char* agentsPath, std::vector<MapProblem>* problems);

// Where the agents of a tiles map may stand.
FloorPlan FloorPlanOf(const TilesMap& tiles);

// The three steps of Build.
void BuildTiles(World& world, const TilesMap& tiles, Image* pictureStandIn);
// False, having built nothing, when the first entry builds no agent. Each agent built is
// appended to `loaded` when it is given.
bool BuildAgents(World& world, const AgentsMap& agents, AgentFactory buildAgent, const char* path,
                 std::vector<MapProblem>* problems, std::vector<LoadedAgent>* loaded = nullptr);
void BuildVision(World& world, const VisionMap& vision);

// Read, parse and build the three files in that order; no message box.
bool Load(World& world, const char* tilesPath, const char* agentsPath, const char* visionPath,
          const Options& options, std::vector<MapProblem>* problems);

}  // namespace MapLoader

// The one "Map Error" box for a problem (and its debug log line).
void ShowMapError(const MapProblem& problem);
