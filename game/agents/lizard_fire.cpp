// The red lizard's fire shot: its values, animation and sound.
#include "game/agents/lizard_fire.h"

#include "game/map/animation.h"

namespace {

// Dealt as whole health points: 5.
constexpr float FIRE_DAMAGE = 5.0f;
constexpr float FIRE_SPEED = 9.0f;  // pixels per frame

}  // namespace

LizardFire::LizardFire(int32_t id, int32_t shooterId, int32_t shooterTeam)
    : Projectile(id, shooterId, shooterTeam, FIRE_DAMAGE, FIRE_SPEED) {
    // Start calls the virtual LoadAnimation. Here it reaches this class's override; called from
    // the Projectile constructor, it would reach the pure virtual instead.
    Start();
    // Fire plays this sound at every firing.
    fireSound.Load("Sounds\\Units\\Lizard\\redLizardFire.wav");
}

void LizardFire::LoadAnimation() {
    // Owned by the shot and deleted in Projectile's destructor.
    animation = new Animation();
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\RedLizard\\redLizard-fire000.tif", 4,
                            MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\RedLizard\\redLizard-fire001.tif", 4,
                            MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\RedLizard\\redLizard-fire002.tif", 4,
                            MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\RedLizard\\redLizard-fire003.tif", 4,
                            MODE_MASKED);
    // Four pictures of 4 ticks each make one loop 16 ticks long.
    animation->Reset();
}
