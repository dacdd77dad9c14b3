// What the three lizards share: the walk cycle in four picture directions (a standing lizard
// shows it too) with its hurt twin, the shared hurt sound, key steering, a death without a
// death sound, and the touch test the blue and green lizards act on.
#pragma once

#include "game/agents/agent.h"
#include "game/agents/frame_table.h"

class Animation;

// The pictures of one lizard kind: "Images\Units\<folder>\<prefix>-walkN000.tif" and so on.
struct LizardPictures {
    const char* folder;  // BlueLizard, GreenLizard, RedLizard
    const char* prefix;  // blueLizard, greenLizard, redLizard
};

// Every lizard's body: it lies flat on the ground, about as long as it is wide whichever
// way it faces.
constexpr AgentBody LIZARD_BODY = {-16, -16, 16, 16};

class Lizard : public Agent {
public:
    ~Lizard() override;

    // As the base, but a dying lizard makes no sound beyond its hurt sound.
    void TakeDamage(int amount) override;
    // Lizards take no board events.
    bool Hear(const BoardEvent& event) override;
    // The four walk animations and their hurt twins.
    void LoadAnimations() override;
    // Stand and Walk show the walk cycle of the facing's picture direction; anything else none.
    void SelectAnimations(int state, int facing, int moveDir) override;

protected:
    // The base part of construction; the kind then calls Start and LoadSounds.
    Lizard(const AgentKindValues& values, const LizardPictures& pictures, int32_t id,
           const AgentStart& start);

    // Picture 0, 1 or 2 of a picture direction's walk cycle, with its placement.
    static const FrameSpec& WalkPicture(int direction, int picture);
    // The file name prefix of this kind's pictures: "Images\Units\<folder>\<prefix>-".
    const char* PicturePrefix() const { return picturePrefix; }
    // The shared hurt sound; the kind's last construction step.
    void LoadSounds();
    // Walk along the held movement keys, or stand when none is held.
    void KeySteering();
    // The player's agent keeps its goal on itself, so it resumes from there when let go.
    void KeepGoalHere();
    // The first other object this lizard touches (Touches: body against body, feet against
    // anything else); null when there is none, when it has no collision box, or when its
    // feet reach off the map or onto a blocked cell.
    WorldObject* FirstContact() const;

    Animation* walk[4] = {};      // N, W, E, S; owned
    Animation* hurtWalk[4] = {};  // the same, hurt; owned

private:
    char picturePrefix[64];  // "Images\Units\<folder>\<prefix>-"
};
