// The red lizard's fire: a projectile of 5 damage flying 9 pixels a frame, built once with
// its lizard and fired again and again.
#pragma once

#include "game/agents/projectile.h"

class LizardFire : public Projectile {
public:
    // id: the lizard's; the shot carries it so that the lizard never collides with its fire.
    LizardFire(int32_t id, int32_t shooterId, int32_t shooterTeam);

    // Four looping pictures of 4 ticks each, 32 × 32 around the shot's centre.
    void LoadAnimation() override;
};
