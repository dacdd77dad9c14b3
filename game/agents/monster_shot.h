// The monsters' shots that fly across the map: the red lizard's fire and the stone's rocks.
// One kind of projectile, told apart by a table of values per kind: its damage, its speed,
// its fire sound and its four looping pictures.
#pragma once

#include <cstdint>

#include "game/agents/projectile.h"

struct ShotKind {
    float damage;
    float speed;              // pixels per frame
    const char* sound;        // played at each firing
    const char* pictures[4];  // looping, 4 ticks each, 32 × 32 around the shot's centre
};

// The red lizard's fire: 5 damage, 9 pixels a frame; built once with its lizard.
extern const ShotKind LIZARD_FIRE;
// The stone's rock: 15 damage, 10 pixels a frame; the stone builds three.
extern const ShotKind STONE_ROCK;

class MonsterShot : public Projectile {
public:
    // id and shooterId: the shooter's; the shot carries it so that its shooter never collides
    // with it. `values` is one of the tables above, which live as long as the program.
    MonsterShot(const ShotKind& values, int32_t id, int32_t shooterId, int32_t shooterTeam);

    // The kind's four pictures, looping.
    void LoadAnimation() override;

private:
    const ShotKind& values;  // one of the tables above
};
