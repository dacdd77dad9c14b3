// The red lizard's spitting, its cooldown and its attack animations.
#include "game/agents/red_lizard.h"

#include <cmath>

#include "game/agents/monster_shot.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "game/map/controls.h"

namespace {

const AgentKindValues RED_LIZARD = {30, 40, 5.0f, "Images\\Units\\Portraits\\redLizard-portrait.tif",
                                    LIZARD_BODY, "Red lizard down"};
const LizardPictures RED_PICTURES = {"RedLizard", "redLizard"};
constexpr int32_t SPIT_COST = 30;      // stamina per spit
constexpr int32_t SPIT_COOLDOWN = 40;  // frames between self-driven spits
constexpr int32_t ATTACK_TICKS = 15;   // the attack picture stays this long

}  // namespace

// The shot is built and, when a World is current, added to it before Start and LoadSounds run, so
// the lizard owns a ready shot from its first frame.
RedLizard::RedLizard(int32_t id, const AgentStart& start) : Lizard(RED_LIZARD, RED_PICTURES, id, start) {
    // The shot carries the lizard's id, so the lizard never collides with its own fire.
    fire = new MonsterShot(LIZARD_FIRE, id, id, team);
    if (currentWorld != nullptr) currentWorld->AddShot(fire);
    Start(start.state, start.direction);
    LoadSounds();
}

// The arrays start as nulls and delete on null does nothing, so this is sound even if
// LoadAnimations never ran.
RedLizard::~RedLizard() {
    for (int d = 0; d < 4; ++d) {
        delete attack[d];
        delete hurtAttack[d];
    }
    delete fire;
}

void RedLizard::LoadAnimations() {
    Lizard::LoadAnimations();
    for (int d = 0; d < 4; ++d) {
        // Picture 001 of the walk cycle, held for the whole spit.
        FrameSpec frame = WalkPicture(d, 1);
        // A single, non-looping picture held 15 ticks: after that IsFinished turns true and
        // FinishAttack returns the lizard to Stand.
        frame.ticks = ATTACK_TICKS;
        attack[d] = BuildUnitAnimation(PicturePrefix(), &frame, 1, false, false);
        hurtAttack[d] = BuildUnitAnimation(PicturePrefix(), &frame, 1, false, true);
    }
}

void RedLizard::SelectAnimations(int newState, int newFacing, int newMoveDir) {
    if (newState != Attack) {
        Lizard::SelectAnimations(newState, newFacing, newMoveDir);
        return;
    }
    // A facing with no picture direction leaves both animations null, which FinishAttack treats as
    // already played.
    const int d = PictureDirection(newFacing);
    animation = d >= 0 ? attack[d] : nullptr;
    hurtAnimation = d >= 0 ? hurtAttack[d] : nullptr;
}

void RedLizard::SpitFire(bool atAimPoint) {
    const Vec2 aim = ShotAim(atAimPoint);
    LaunchAlong(fire, aim.x, aim.y);
}

void RedLizard::StartSpit(bool atAimPoint) {
    SetState(Attack, facing, moveDir);
    SpitFire(atAimPoint);
    stamina -= SPIT_COST;
}

void RedLizard::FinishAttack() {
    // A missing animation (a facing without pictures) counts as played.
    if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
}

void RedLizard::Think() {
    ChooseGoal();
    RegenerateStamina();
    // Counted down every frame, Attack included: a spit sets 40, frame 40 after it reads 0 and a
    // spit may start again.
    attackCooldown -= 1;
    // Range is measured to the goal point, before this frame's walk step moves the lizard.
    const bool canSpit = target != nullptr && stamina >= SPIT_COST && attackCooldown <= 0 &&
                         Distance(static_cast<float>(goalX), static_cast<float>(goalY), x, y) < sightRange;
    if (state == Walk) WalkStep(moveDir);
    if (state == Stand || state == Walk) {
        if (canSpit) {
            StartSpit(false);
            // Only the self-driven path sets the cooldown; under the player, spits are limited by
            // stamina and the attack animation alone.
            attackCooldown = SPIT_COOLDOWN;
        } else {
            ApproachGoal();
        }
    } else if (state == Attack) {
        FinishAttack();
    }
}

void RedLizard::ControlByPlayer() {
    RegenerateStamina();
    // Without controls the walk step gets DIR_NONE.
    if (state == Walk) WalkStep(currentControls != nullptr ? currentControls->GetDirection() : DIR_NONE);
    if (state == Stand || state == Walk) {
        if (stamina >= SPIT_COST && currentControls != nullptr && currentControls->LeftButton())
            StartSpit(true);
        else
            KeySteering();
    } else if (state == Attack) {
        FinishAttack();
    }
    KeepGoalHere();
}
