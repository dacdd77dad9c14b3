// The start of every game test fixture that needs the engine: Zorva rebuilt as at
// construction and the headless backend reset, its message boxes recorded but not printed;
// and the end of the fixtures that build a World of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/world.h"

namespace game_test {

inline platform::HeadlessPlatform& RestartEngine(platform::HeadlessConfig config = {}) {
    Zorva.~WinDX();
    new (&Zorva) WinDX();
    config.printMessageBoxes = false;
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    backend.Reset(config);
    return backend;
}

// Fails the test for every message box the engine showed, then destroys the fixture's World
// and clears the current-level globals and the held keys, so nothing of it reaches the next
// test.
inline void EndWorldTest(std::unique_ptr<World>& world) {
    for (const platform::RecordedBox& box : platform::HeadlessBackend().MessageBoxes())
        ADD_FAILURE() << "message box: " << box.caption << " | " << box.text;
    world.reset();
    currentWorld = nullptr;
    playerAgent = nullptr;
    shownTarget = nullptr;
    currentControls = nullptr;
    currentViewport = nullptr;
    std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
}

// The level's step without a level, for fixtures that build a World of their own: every
// agent alive at the start of the step (and still in the list when its turn comes) with its
// collision, then the shots, then every object's animation.
inline void StepWorld(World& world) {
    std::vector<Agent*> order;
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next) order.push_back(node->object);
    auto inList = [&world](const Agent* agent) {
        for (AgentNode* node = world.Agents(); node != nullptr; node = node->next)
            if (node->object == agent) return true;
        return false;
    };
    for (Agent* agent : order) {
        if (!inList(agent)) continue;
        agent->Update(agent == playerAgent);
        if (agent->Collides()) agent->ResolveCollision();
    }
    for (ShotNode* node = world.Shots(); node != nullptr; node = node->next) {
        node->object->Move();
        if (node->object->IsActive()) node->object->CheckHits();
    }
    for (ObjectNode* node = world.Objects(); node != nullptr; node = node->next) node->object->Animate();
}

}  // namespace game_test
