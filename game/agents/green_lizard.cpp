// The green lizard's dash and bite.
#include "game/agents/green_lizard.h"

#include "game/current.h"
#include "game/map/controls.h"

namespace {

const AgentKindValues GREEN_LIZARD = {30, 40, 5.0f, "Images\\Units\\Portraits\\greenLizard-portrait.tif",
                                      LIZARD_BODY, "Green lizard down"};
const LizardPictures GREEN_PICTURES = {"GreenLizard", "greenLizard"};
constexpr int32_t DASH_COST = 5;   // stamina per frame of dashing
constexpr float DASH_STEP = 8.0f;  // pixels per frame; neither speed nor the off-facing factor apply

}  // namespace

// The Lizard base takes the kind's values and picture names; the start state and direction are
// applied here.
GreenLizard::GreenLizard(int32_t id, const AgentStart& start)
    : Lizard(GREEN_LIZARD, GREEN_PICTURES, id, start) {
    Start(start.state, start.direction);
    LoadSounds();
}

// A dash needs the full 5 stamina: with 4 left, the lizard takes an ordinary walk step instead. A
// dash moves the position by the direction vector times 8.
void GreenLizard::DashOrWalk(int code, bool dash) {
    if (!dash || stamina < DASH_COST) {
        WalkStep(code);
        return;
    }
    float vx, vy;
    DirectionVector(code, vx, vy);
    x += vx * DASH_STEP;
    y += vy * DASH_STEP;
    stamina -= DASH_COST;
}

// Stamina regenerates before the move, so stamina regained this frame can pay for a dash. The
// lizard dashes only while it has a target; a standing lizard only turns towards its goal.
void GreenLizard::Think() {
    ChooseGoal();
    RegenerateStamina();
    if (state == Stand) {
        ApproachGoal();
    } else if (state == Walk) {
        DashOrWalk(moveDir, target != nullptr);
        ApproachGoal();
    }
}

void GreenLizard::ControlByPlayer() {
    RegenerateStamina();
    if (state == Stand) {
        KeySteering();
    } else if (state == Walk) {
        // With no Controls there are no keys, and the move is never a dash.
        const int keys = currentControls != nullptr ? currentControls->GetDirection() : DIR_NONE;
        DashOrWalk(keys, currentControls != nullptr && currentControls->RightButton());
        KeySteering();
    }
    KeepGoalHere();
}

// The bite runs before Agent::ResolveCollision, so FirstContact sees the lizard where its move
// ended.
void GreenLizard::ResolveCollision() {
    ContactAction();
    Agent::ResolveCollision();
}

void GreenLizard::ContactAction() {
    WorldObject* touched = FirstContact();
    // Only agents are bitten, and never one of its own team.
    if (touched == nullptr || touched->Kind() != OBJECT_AGENT) return;
    Agent* enemy = static_cast<Agent*>(touched);
    if (enemy->Team() == team) return;
    if (playerAgent == this) shownTarget = enemy;
    // The damage is attackDamage cut to a whole number. SetTarget then turns the enemy on the
    // lizard.
    enemy->TakeBlow(static_cast<int>(attackDamage));
    enemy->SetTarget(this);
}
