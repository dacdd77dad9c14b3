// How an agent begins: the values of one agents-file entry that its constructor takes, with
// the position already in world pixels. The map loader reads one per entry, and every kind
// of agent (and every test or benchmark agent) is built from one.
#pragma once

#include <cstdint>

struct AgentStart {
    int32_t team;
    float x, y;                // world pixels: the file's cells × CELL_SIZE
    int32_t state, direction;  // AgentState, Direction
    float sightRange;          // length of the view cone, pixels
    float fieldOfView;         // opening angle of the view cone, radians
    float awarenessRadius;     // radius of the view circle, pixels
    float attackDamage;        // health a blow or shot of it takes
};
