// Loading a level's three map files into a World: read, parse and check all three, then
// build; the one "Map Error" box; the World's loaders, whole and single-file. The readers
// and checks of each file kind live in map_tiles, map_agents and map_vision.
#include "game/world/map_loader.h"

#include "engine/debuglog.h"
#include "engine/platform/platform.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/world/world.h"

MapLoader::Options MapLoader::GameOptions() { return Options{BuildAgent, nullptr, false}; }

FloorPlan MapLoader::FloorPlanOf(const World& world) {
    // What the tiles file built: each cell's walkable flag, and the tile objects standing in
    // the grid (objects off the grid, as the beast's puddles wait, stand on nothing).
    FloorPlan floor;
    floor.rows = world.Rows();
    floor.columns = world.Columns();
    for (int32_t row = 0; row < floor.rows; ++row)
        for (int32_t column = 0; column < floor.columns; ++column)
            floor.cells.push_back(world.IsWalkable(row, column) ? FLOOR_OPEN : FLOOR_BLOCKED);
    for (ObjectNode* node = world.Objects(); node != nullptr; node = node->next) {
        const WorldObject* object = node->object;
        if (object->Kind() != OBJECT_TILE || object->PositionX() < 0 || object->PositionY() < 0) continue;
        const int32_t row = static_cast<int32_t>(object->PositionY()) / CELL_SIZE,
                      column = static_cast<int32_t>(object->PositionX()) / CELL_SIZE;
        if (row < floor.rows && column < floor.columns)
            floor.cells[static_cast<size_t>(row * floor.columns + column)] = FLOOR_OBJECT;
    }
    return floor;
}

bool MapLoader::Build(World& world, const TilesMap& tiles, const AgentsMap& agents, const VisionMap& vision,
                      const Options& options, const char* agentsPath, std::vector<MapProblem>* problems) {
    Agent* const previousPlayer = playerAgent;
    World* const previousWorld = currentWorld;
    currentWorld = &world;
    BuildTiles(world, tiles, options.pictureStandIn);
    if (options.loaded != nullptr) options.loaded->clear();
    if (!BuildAgents(world, agents, options.buildAgent, agentsPath, problems, options.loaded)) {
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
        !ParseAgents(text, agentsPath, FloorPlanOf(tiles), &agents, problems, options.collectAll))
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

bool World::Load(const char* tilesPath, const char* agentsPath, const char* visionPath,
                 std::vector<LoadedAgent>* loaded) {
    std::vector<MapProblem> problems;
    MapLoader::Options options = MapLoader::GameOptions();
    options.loaded = loaded;
    if (MapLoader::Load(*this, tilesPath, agentsPath, visionPath, options, &problems)) return true;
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
        !MapLoader::ParseAgents(text, path, MapLoader::FloorPlanOf(*this), &agents, &problems))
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
