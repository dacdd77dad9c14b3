// A bare agent for the world's and the map loader's tests: no pictures, no sounds, no
// behaviour; a 20 × 20 collision box at its position; killed on demand.
#pragma once

#include "game/agents/agent.h"

class TestAgent : public Agent {
public:
    TestAgent(int32_t id, int32_t team, float x = 100, float y = 100)
        : Agent(AgentKindValues{10, 20, 1.0f, nullptr}, id,
                AgentStart{team, x, y, Stand, DIR_NONE, 100, 1, 50, 1}) {
        Start(Stand, DIR_NONE);
    }
    void Kill() { ChangeHealth(-MaxHealth()); }

    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {}
    void SelectAnimations(int, int, int) override {
        animation = nullptr;
        hurtAnimation = nullptr;
    }
};
