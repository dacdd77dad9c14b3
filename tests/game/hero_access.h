// The tests' hand on the heroes' shared hit roll, which only the hero kind sets otherwise.
#pragma once

#include <cstdint>

#include "game/agents/hero.h"

struct HeroTestAccess {
    static void SetShotCounter(int32_t shots) { Hero::shotCounter = shots; }
};
