// The red lizard: a ranged attacker that spits its one fire shot at the nearest enemy in
// range, at most once every 40 frames, and stands still while the spit's animation plays.
#pragma once

#include "game/agents/lizard.h"

class MonsterShot;

class RedLizard : public Lizard {
public:
    RedLizard(int32_t id, const AgentStart& start);
    ~RedLizard() override;

    // Walk on the keys; spit at the aim point on the left button.
    void ControlByPlayer() override;
    // Seek the nearest enemy; spit at it when it is in range and the cooldown is over.
    void Think() override;
    // The walk cycles, then the attack animation of each direction and its hurt twin.
    void LoadAnimations() override;
    // Stand and Walk as every lizard; Attack shows the attack animation of the facing.
    void SelectAnimations(int state, int facing, int moveDir) override;

    int32_t AttackCooldown() const { return attackCooldown; }
    MonsterShot* Shot() const { return fire; }

private:
    // Aims (at the aim point, or at the target) and fires the shot from 40 pixels out along
    // the aim; an aim with a zero component fires nothing.
    void SpitFire(bool atAimPoint);
    // Starts a spit: the attack animation, the shot and its stamina.
    void StartSpit(bool atAimPoint);
    // Back to Stand once the attack animation has played.
    void FinishAttack();

    int32_t attackCooldown = 0;     // frames until the next self-driven spit may start
    MonsterShot* fire = nullptr;    // owned; fired again and again
    Animation* attack[4] = {};      // N, W, E, S; owned
    Animation* hurtAttack[4] = {};  // the same, hurt; owned
};
