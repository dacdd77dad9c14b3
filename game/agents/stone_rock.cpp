// The stone's rock: its values, animation and sound.
#include "game/agents/stone_rock.h"

#include "game/map/animation.h"

namespace {

constexpr float ROCK_DAMAGE = 15.0f;
constexpr float ROCK_SPEED = 10.0f;  // pixels per frame

}  // namespace

// Damage and speed go to Projectile; Start runs before the fire sound loads.
StoneRock::StoneRock(int32_t id, int32_t shooterId, int32_t shooterTeam)
    : Projectile(id, shooterId, shooterTeam, ROCK_DAMAGE, ROCK_SPEED) {
    Start();
    fireSound.Load("Sounds\\Units\\Stone\\rock.wav");
}

void StoneRock::LoadAnimation() {
    animation = new Animation();
    // Four frames of 4 ticks make a 16-tick loop.
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\Stone\\stone-rock000.tif", 4, MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\Stone\\stone-rock001.tif", 4, MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\Stone\\stone-rock002.tif", 4, MODE_MASKED);
    animation->AddLoopFrame(-16, -16, 32, 32, "Images\\Units\\Stone\\stone-rock003.tif", 4, MODE_MASKED);
    animation->Reset();
}
