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
#include "game/level/level.h"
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

// The level's own step without a level, for fixtures that build a World of their own (the
// event board, the agents, the shots, as a level plays them), then every object's animation,
// which a level runs as it draws.
inline void StepWorld(World& world) {
    static PlayStep play;
    play.Run(world);
    for (ObjectNode* node = world.Objects(); node != nullptr; node = node->next) node->object->Animate();
}

}  // namespace game_test
