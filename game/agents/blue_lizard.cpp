// The blue lizard's healing: of itself while standing or badly hurt, and of allies by touch.
#include "game/agents/blue_lizard.h"

#include "game/current.h"
#include "game/map/controls.h"

namespace {

const AgentKindValues BLUE_LIZARD = {40, 40, 5.0f, "Images\\Units\\Portraits\\blueLizard-portrait.tif",
                                     LIZARD_BODY, "Blue lizard down"};
const LizardPictures BLUE_PICTURES = {"BlueLizard", "blueLizard"};
// Every heal, of itself or of an ally, costs this much stamina per point. A lizard with less than
// 10 stamina heals nobody, and stamina may go down to exactly 0.
constexpr int32_t HEAL_COST = 10;  // stamina per point of health given

}  // namespace

BlueLizard::BlueLizard(int32_t id, const AgentStart& start) : Lizard(BLUE_LIZARD, BLUE_PICTURES, id, start) {
    Start(start.state, start.direction);
    LoadSounds();
}

void BlueLizard::HealSelf(bool allowed) {
    // Both conditions must hold, so a heal never leaves stamina negative. One call gives exactly 1
    // health, whatever the gap to full.
    if (stamina < HEAL_COST || !allowed) return;
    ChangeHealth(+1);
    stamina -= HEAL_COST;
}

void BlueLizard::Think() {
    ChooseGoal(&BlueLizard::FindNearestWoundedAlly);  // its patient
    RegenerateStamina();
    if (state == Stand) {
        // Standing, it heals itself whenever it is short of full: at 39 of 40 it gains 1, at 40 it
        // does not.
        HealSelf(health <= maxHealth - 1);
        ApproachGoal();
    } else if (state == Walk) {
        // While walking it heals itself only below half health (19 of 40).
        HealSelf(health <= (maxHealth - 1) / 2);
        WalkStep(moveDir);
        ApproachGoal();
    }
}

void BlueLizard::ControlByPlayer() {
    RegenerateStamina();
    // With no controls the button counts as released, so the player's lizard never heals itself.
    const bool button = currentControls != nullptr && currentControls->RightButton();
    if (state == Stand) {
        HealSelf(button && health <= maxHealth - 1);
        KeySteering();
    } else if (state == Walk) {
        HealSelf(button && health <= maxHealth - 1);
        WalkStep(currentControls != nullptr ? currentControls->GetDirection() : DIR_NONE);
        KeySteering();
    }
    KeepGoalHere();
}

void BlueLizard::ResolveCollision() {
    ContactAction();
    Agent::ResolveCollision();
}

void BlueLizard::ContactAction() {
    WorldObject* touched = FirstContact();
    if (touched == nullptr || touched->Kind() != OBJECT_AGENT) return;
    Agent* ally = static_cast<Agent*>(touched);
    // Teams must match, and health must be at most max − 1, so a full ally is skipped: at 40/40
    // nothing happens, at 39/40 it gains 1 for 10 stamina. Enemies and scenery get nothing.
    if (ally->Team() != team || stamina < HEAL_COST || ally->Health() > ally->MaxHealth() - 1) return;
    // Only the player's lizard marks its patient as the shown target.
    if (playerAgent == this) shownTarget = ally;
    ally->ChangeHealth(+1);
    stamina -= HEAL_COST;
}
