// libFuzzer target for the three map readers: an input is the tiles, agents and vision text
// separated by NUL bytes (missing parts are empty). Each goes through its parse core in the
// game's mode and in the map checker's; whatever the game's mode accepts must keep every
// limit of the format (the frames of a tile type and the agent entries among them); sound
// data is then built into a World, once with no agents and once with a kinds table that
// builds nothing, which empties the World again.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/map/world.h"
#include "game/world/map_loader.h"

namespace {

Agent* BuildNothing(int32_t, int32_t, const AgentStart&) { return nullptr; }

// Every value of accepted tiles and agents lies within the format's limits, and every agent
// that is built stands on open floor.
void CheckLimits(const TilesMap& tiles, const AgentsMap& agents, bool agentsOk) {
    if (tiles.types.empty() || tiles.types.size() > static_cast<size_t>(MAP_MAX_TYPES)) __builtin_trap();
    for (const TileType& type : tiles.types) {
        // Every cell copies its type's frames: their number is bounded.
        if (type.frames.empty() || type.frames.size() > static_cast<size_t>(MAP_MAX_FRAMES)) __builtin_trap();
        for (const TileFrame& frame : type.frames)
            if (frame.mode < 0 || frame.mode > MAP_MAX_MODE || frame.pictureRefused) __builtin_trap();
    }
    for (const uint8_t number : tiles.grid)
        if (number >= tiles.types.size()) __builtin_trap();
    if (!agentsOk) return;
    if (agents.entries.empty() || agents.entries.size() > static_cast<size_t>(MAP_MAX_AGENTS))
        __builtin_trap();
    const FloorPlan floor = MapLoader::FloorPlanOf(tiles);
    for (const AgentEntry& entry : agents.entries) {
        if (entry.direction < DIR_NORTH_WEST || entry.direction > DIR_SOUTH_EAST) __builtin_trap();
        if (!(entry.fieldOfView > 0.0f && entry.fieldOfView <= MAP_MAX_FIELD_OF_VIEW)) __builtin_trap();
        if (!(std::fabs(entry.attackDamage) <= MAP_MAX_DAMAGE)) __builtin_trap();
        const int32_t states = KindStateCount(entry.kind);
        if (states == 0) continue;
        if (entry.state < 0 || entry.state >= states) __builtin_trap();
        const int32_t row = static_cast<int32_t>(entry.y) / CELL_SIZE,
                      column = static_cast<int32_t>(entry.x) / CELL_SIZE;
        if (floor.At(row, column) != FLOOR_OPEN) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const size_t end = input.find('\0');
        part = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    std::vector<MapProblem> problems;
    TilesMap tiles, allTiles;
    AgentsMap agents, allAgents;
    VisionMap vision, allVision;
    const bool tilesOk = MapLoader::ParseTiles(parts[0], "tiles", &tiles, &problems);
    MapLoader::ParseTiles(parts[0], "tiles", &allTiles, &problems, true);
    const bool agentsOk = tilesOk && MapLoader::ParseAgents(parts[1], "agents", MapLoader::FloorPlanOf(tiles),
                                                            &agents, &problems);
    MapLoader::ParseAgents(parts[1], "agents", MapLoader::FloorPlanOf(allTiles), &allAgents, &problems, true);
    const bool visionOk = MapLoader::ParseVision(parts[2], "vision", &vision, &problems);
    MapLoader::ParseVision(parts[2], "vision", &allVision, &problems, true);
    for (const MapProblem& problem : problems)
        if (problem.Format().empty()) __builtin_trap();
    if (!tilesOk || !visionOk) return 0;
    CheckLimits(tiles, agents, agentsOk);

    Image standIn;
    MapLoader::Options options{BuildNothing, &standIn, false};
    {
        World world;
        if (!MapLoader::Build(world, tiles, AgentsMap{}, vision, options, "agents", &problems))
            __builtin_trap();
        // Every cell of the grid has its ground; walk the lists the build filled.
        for (int row = 0; row < world.Rows(); ++row)
            for (int column = 0; column < world.Columns(); ++column) {
                if (world.GetCell(row, column).Ground() == nullptr) __builtin_trap();
                for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next)
                    node->object->Animate();
            }
    }
    if (agentsOk) {
        World world;
        if (MapLoader::Build(world, tiles, agents, vision, options, "agents", &problems)) __builtin_trap();
        if (world.Objects() != nullptr || world.Rows() != 0) __builtin_trap();
    }
    currentWorld = nullptr;
    playerAgent = nullptr;
    return 0;
}
