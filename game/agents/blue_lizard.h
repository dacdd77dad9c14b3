// The blue lizard: a healer that walks to the nearest wounded ally it can see and restores its
// health by touching it, and heals itself while it stands (or, badly hurt, while it walks).
#pragma once

#include "game/agents/lizard.h"

class BlueLizard : public Lizard {
public:
    BlueLizard(int32_t id, const AgentStart& start);

    // Walk on the keys; heal itself on the right button.
    void ControlByPlayer() override;
    // Seek the nearest wounded ally; heal itself when it can.
    void Think() override;
    // The touch first (it runs on every frame the lizard's move ended against something),
    // then the base slide-back.
    void ResolveCollision() override;
    // Heal by touch: the first other object under the lizard's box, when it is a wounded
    // ally, gains 1 health for 10 of the lizard's stamina. Anything else: nothing.
    virtual void ContactAction();

private:
    // +1 health for 10 stamina, when there is the stamina and `allowed` holds.
    void HealSelf(bool allowed);
};
