// The kinds table: one case per kind of agent the agents file may name.
#include "game/agents/agent_kinds.h"

#include "game/agents/beast.h"
#include "game/agents/blue_lizard.h"
#include "game/agents/green_lizard.h"
#include "game/agents/hero.h"
#include "game/agents/red_lizard.h"
#include "game/agents/stone.h"

Agent* BuildAgent(int32_t kind, int32_t id, const AgentStart& start) {
    // Each kind's class plugs in here as it is written: one case per kind code.
    switch (kind) {
        case KIND_HERO:
            return new Hero(id, start);
        case KIND_RED_LIZARD:
            return new RedLizard(id, start);
        case KIND_GREEN_LIZARD:
            return new GreenLizard(id, start);
        case KIND_BLUE_LIZARD:
            return new BlueLizard(id, start);
        case KIND_BEAST:
            return new Beast(id, start);
        case KIND_STONE:
            return new Stone(id, start);
        default:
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
