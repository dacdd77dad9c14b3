// The kinds table: one case per kind of agent the agents file may name.
#include "game/agents/agent_kinds.h"

#include "game/agents/beast.h"
#include "game/agents/blue_lizard.h"
#include "game/agents/green_lizard.h"
#include "game/agents/hero.h"
#include "game/agents/red_lizard.h"
#include "game/agents/stone.h"

Agent* BuildAgent(int32_t kind, int32_t id, int32_t team, float x, float y, int32_t state, int32_t direction,
                  float sightRange, float fieldOfView, float awarenessRadius, float attackDamage) {
    // Each kind's class plugs in here as it is written: one case per kind code.
    switch (kind) {
        case KIND_HERO:
            return new Hero(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                            attackDamage);
        case KIND_RED_LIZARD:
            return new RedLizard(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                                 attackDamage);
        case KIND_GREEN_LIZARD:
            return new GreenLizard(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                                   attackDamage);
        case KIND_BLUE_LIZARD:
            return new BlueLizard(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                                  attackDamage);
        case KIND_BEAST:
            return new Beast(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                             attackDamage);
        case KIND_STONE:
            return new Stone(id, team, x, y, state, direction, sightRange, fieldOfView, awarenessRadius,
                             attackDamage);
        default:
            (void)id, (void)team, (void)x, (void)y, (void)state, (void)direction;
            (void)sightRange, (void)fieldOfView, (void)awarenessRadius, (void)attackDamage;
            return nullptr;
    }
}

int32_t KindStateCount(int32_t kind) {
    switch (kind) {
        case KIND_HERO:
            return HERO_STATES;  // Stand, Walk, Attack (shot), Special (dodge)
        case KIND_RED_LIZARD:
            return Attack + 1;  // Stand, Walk, Attack (fire)
        case KIND_GREEN_LIZARD:
            return Walk + 1;  // Stand, Walk: the bite needs no state
        case KIND_BLUE_LIZARD:
            return Walk + 1;  // Stand, Walk: the healing needs no state
        case KIND_BEAST:
            return Special + 1;  // Stand, Walk, Attack (swipe), Special (spit)
        case KIND_STONE:
            return Landing + 1;  // … Attack (throw), Special (jump), Landing (stomp)
        default:
            return 0;
    }
}
