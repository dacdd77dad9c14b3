// The green lizard: a fast biter that dashes at the nearest enemy it can see and bites
// whatever enemy it bumps into, on every frame of contact.
#pragma once

#include "game/agents/lizard.h"

class GreenLizard : public Lizard {
public:
    GreenLizard(int32_t id, const AgentStart& start);

    // Walk on the keys; dash while the right button is held.
    void ControlByPlayer() override;
    // Seek the nearest enemy and dash at it while stamina lasts.
    void Think() override;
    // The bite first (it runs on every frame the lizard's move ended against something), then
    // the base slide-back.
    void ResolveCollision() override;
    // Bite by touch: the first other object under the lizard's box, when it is an enemy,
    // takes the bite's damage (hurt or not) and turns on the lizard. Anything else: nothing.
    virtual void ContactAction();

private:
    // One frame's move along a direction: the 8-pixel dash for 5 stamina when `dash` holds
    // and the stamina is there, else an ordinary walk step.
    void DashOrWalk(int code, bool dash);
};
