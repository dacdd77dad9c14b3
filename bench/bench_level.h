// What the benchmarks that build a level share: the engine started on the headless backend
// in the run directory (where the pictures and sounds are read from), and a World built from
// the texts of its three map files through the game's own loader.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/rundir.h"
#include "engine/screen_size.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/projectile.h"
#include "game/world/map_loader.h"

namespace bench {

// Works from the run directory and starts the engine once, its boxes kept quiet. False, with
// the benchmark marked as failed, when there is no run directory with the game's files.
inline bool StartEngine(benchmark::State& state) {
    if (!HoldsAssets(".") && chdir(ZORVA_RUN_DIR) != 0) {
        state.SkipWithError("no run directory with the game's files");
        return false;
    }
    if (Zorva.status != INIT_DONE) {
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    return true;
}

// The game's kinds table, with a hero standing in for a kind code that names no kind, so a
// benchmark's crowd can use any code.
inline Agent* BuildOrHero(int32_t kind, int32_t id, const AgentStart& start) {
    Agent* agent = BuildAgent(kind, id, start);
    return agent != nullptr ? agent : BuildAgent(KIND_HERO, id, start);
}

// The level's frame for the agents, as the level runs it: every agent's update with its
// collision test and resolution in list order, every shot's flight and hit test, and the
// animation tick.
inline void AgentsFrame(World& world) {
    for (AgentNode* node = world.Agents(); node != nullptr;) {
        Agent* agent = node->object;
        node = node->next;
        agent->Update(false);
        if (agent->Collides()) agent->ResolveCollision();
    }
    for (ShotNode* node = world.Shots(); node != nullptr; node = node->next) {
        node->object->Move();
        if (node->object->IsActive()) node->object->CheckHits();
    }
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next) node->object->Animate();
}

// Parses the three texts and builds them into an empty World, the agents by `buildAgent`.
// False when a text has a problem or the first entry builds no agent.
inline bool BuildLevel(World& world, const std::string& tilesText, const std::string& agentsText,
                       const std::string& visionText, AgentFactory buildAgent) {
    std::vector<MapProblem> problems;
    TilesMap tiles;
    AgentsMap agents;
    VisionMap vision;
    const MapLoader::Options options{buildAgent, nullptr, false};
    return MapLoader::ParseTiles(tilesText, "tiles-Bench.txt", &tiles, &problems) &&
           MapLoader::ParseAgents(agentsText, "agents-Bench.txt", MapLoader::FloorPlanOf(tiles), &agents,
                                  &problems) &&
           MapLoader::ParseVision(visionText, "vision-Bench.txt", &vision, &problems) &&
           MapLoader::Build(world, tiles, agents, vision, options, "agents-Bench.txt", &problems);
}

}  // namespace bench
