// The stone: a large, slow, very tough monster that throws rocks at its enemy. Driven by the
// player it throws a fan of three, and it jumps and lands with a stomp that shoves every
// agent around it and hurts the enemies among them without ever killing them.
#pragma once

#include <vector>

#include "game/agents/agent.h"

class MonsterShot;

// The stone's own state after the shared ones: the stomp after a jump.
constexpr int32_t Landing = 4;

class Stone : public Agent {
public:
    Stone(int32_t id, const AgentStart& start);
    ~Stone() override;

    // Walk on the keys; a fan of three rocks on the left button, a jump on the right one.
    void ControlByPlayer() override;
    // Seek the nearest enemy and throw one rock at it when it is in range. Never jumps.
    void Think() override;
    // The stone takes no board events.
    bool Hear(const BoardEvent& event) override;
    // Stand, walk and throw animations, the jump and the stomp, each with its hurt twin.
    void LoadAnimations() override;
    // Stand and Walk by picture direction; Attack throws east for facings 3, 5, 7, 8 and west
    // for 1, 2, 4, 6; Special the jump and Landing the stomp whatever the facing.
    void SelectAnimations(int state, int facing, int moveDir) override;

    // One stomp step: every other agent within 160 pixels is pushed 10 pixels away; the
    // enemies among them lose up to attackDamage, less with distance, but keep 1 health.
    void Stomp();

    int32_t AttackCooldown() const { return attackCooldown; }
    MonsterShot* Rock(int i) const { return rocks[i]; }  // 0, 1 or 2

private:
    // The first rock along the aim (at the aim point, or at the target); the player's stone
    // also throws the other two along its view cone's edges.
    void ThrowRocks(bool atAimPoint);
    // Attack, Special and Landing, the same whoever drives the stone.
    void PlayOneShot();
    // The player's choice from Stand or Walk: throw, jump, walk or stand.
    void Act();

    int32_t attackCooldown = 0;          // frames until the next self-driven throw may start
    MonsterShot* rocks[3] = {};          // owned; fired again and again
    Animation* animations[12] = {};      // stand N W E S, walk N W E S, throw W E, jump, stomp; owned
    Animation* hurtAnimations[12] = {};  // their hurt twins; owned
    SoundX stompSound;                   // restarted by every stomp step
    std::vector<Agent*> stompTargets;    // the agent list as a stomp step began (kept for its capacity)
};
