// The stone's rock: a projectile of 15 damage flying 10 pixels a frame; the stone builds
// three and fires them again and again.
#pragma once

#include "game/agents/projectile.h"

class StoneRock : public Projectile {
public:
    // id: the stone's; the rock carries it so that the stone never collides with its rocks.
    StoneRock(int32_t id, int32_t shooterId, int32_t shooterTeam);

    // Four looping pictures of 4 ticks each, 32 × 32 around the rock's centre.
    void LoadAnimation() override;
};
