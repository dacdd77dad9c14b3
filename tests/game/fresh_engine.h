// The start of every game test fixture that needs the engine: Zorva rebuilt as at
// construction and the headless backend reset, its message boxes recorded but not printed.
#pragma once

#include <new>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"

namespace game_test {

inline platform::HeadlessPlatform& RestartEngine(platform::HeadlessConfig config = {}) {
    Zorva.~WinDX();
    new (&Zorva) WinDX();
    config.printMessageBoxes = false;
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    backend.Reset(config);
    return backend;
}

}  // namespace game_test
