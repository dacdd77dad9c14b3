// The monsters' shots: the table of each kind, and the one projectile they all are.
#include "game/agents/monster_shot.h"

#include "game/map/animation.h"

// The same values LizardFire carries in its own constants and file names.
const ShotKind LIZARD_FIRE = {
    5.0f,
    9.0f,
    "Sounds\\Units\\Lizard\\redLizardFire.wav",
    {"Images\\Units\\RedLizard\\redLizard-fire000.tif", "Images\\Units\\RedLizard\\redLizard-fire001.tif",
     "Images\\Units\\RedLizard\\redLizard-fire002.tif", "Images\\Units\\RedLizard\\redLizard-fire003.tif"}};

const ShotKind STONE_ROCK = {
    15.0f,
    10.0f,
    "Sounds\\Units\\Stone\\rock.wav",
    {"Images\\Units\\Stone\\stone-rock000.tif", "Images\\Units\\Stone\\stone-rock001.tif",
     "Images\\Units\\Stone\\stone-rock002.tif", "Images\\Units\\Stone\\stone-rock003.tif"}};

MonsterShot::MonsterShot(const ShotKind& values, int32_t id, int32_t shooterId, int32_t shooterTeam)
    : Projectile(id, shooterId, shooterTeam, values.damage, values.speed), values(values) {
    // Start is called here rather than in Projectile's constructor, so that its virtual
    // LoadAnimation reaches this class's override.
    Start();
    fireSound.Load(values.sound);
}

void MonsterShot::LoadAnimation() {
    animation = new Animation();
    // All four pictures are added in table order, so one loop takes 16 ticks.
    for (const char* picture : values.pictures)
        animation->AddLoopFrame(-16, -16, 32, 32, picture, 4, MODE_MASKED);
    animation->Reset();
}
