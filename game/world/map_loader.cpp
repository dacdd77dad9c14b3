// Loading a level's three map files into a World: read, parse and check all three, then
// build; the one "Map Error" box; World::Load. The readers and checks of each file kind
// live in map_tiles, map_agents and map_vision.
#include "game/world/map_loader.h"

#include "engine/debuglog.h"
#include "engine/winDX.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/map/world.h"

// The game's settings: agents come from the kinds table, every frame loads its own picture,
// reading stops at the first problem, and no `loaded` list is filled unless the caller sets one.
MapLoader::Options MapLoader::GameOptions() { return Options{BuildAgent, nullptr, false}; }

bool MapLoader::Build(World& world, const TilesMap& tiles, const AgentsMap& agents, const VisionMap& vision,
                      const Options& options, const char* agentsPath, std::vector<MapProblem>* problems) {
    // Both globals are saved so that a failed build restores them; after a successful build the
    // World stays current and playerAgent is the first entry's agent.
    Agent* const previousPlayer = playerAgent;
    World* const previousWorld = currentWorld;
    currentWorld = &world;
    BuildTiles(world, tiles, options.pictureStandIn);
    // BuildAgents fails only at the first entry, before it appends anything, so a failed build
    // leaves this list empty.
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
    // One text buffer serves all three files in turn; the agents are parsed after the tiles
    // because each position is checked against the tiles' floor plan.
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
    // Only the first problem reaches the box, and nothing is shown when no problem was recorded.
    if (!problems.empty()) ShowMapError(problems.front());
    return false;
}
