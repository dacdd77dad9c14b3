// The kinds table of the agents file: the kind code of an entry picks the class built.
#pragma once

#include <cstdint>

#include "game/map/agent_start.h"

class Agent;

enum AgentKind : int32_t {
    KIND_HERO = 0,
    KIND_RED_LIZARD = 1,
    KIND_GREEN_LIZARD = 2,
    KIND_BLUE_LIZARD = 3,
    KIND_BEAST = 4,
    KIND_STONE = 5,
};

// Builds the agent of a kind code from its start, or returns null for a code that names no
// kind (the entry builds nothing). The caller owns the agent.
Agent* BuildAgent(int32_t kind, int32_t id, const AgentStart& start);

// How many states (0 … n − 1, Stand first) an agent of a kind code may start in: those its
// pictures and its steps know. 0 for a code that names no kind.
int32_t KindStateCount(int32_t kind);
