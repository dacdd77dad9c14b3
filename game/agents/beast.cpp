// The beast's swipe, its spit and puddles, its animations and its two behaviours.
#include "game/agents/beast.h"

#include <cmath>

#include "game/agents/frame_table.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "game/map/controls.h"

namespace {

// The body: between its narrow front or back view and its long side view.
const AgentKindValues BEAST = {
    120, 30, 8.0f, "Images\\Units\\Portraits\\beast-portrait.tif", {-24, -44, 24, 4}, "Beast down"};
const char* const PREFIX = "Images\\Units\\Beast\\beast-";
constexpr int32_t SWIPE_COST = 15;   // stamina
constexpr int32_t SPIT_COST = 80;    // stamina
constexpr float REACH = 64.0f;       // pixels: swipe reach and puddle distance
constexpr int32_t PUDDLE_HALF = 32;  // a puddle covers 64 × 64 pixels around its point
// A swipe also reaches whoever stands this close to the beast's body, as one touching it
// from a corner does, whose point may lie farther than REACH from the beast's.
constexpr float BODY_REACH = 16.0f;

// Frame tables: [state][picture direction N, W, E, S]. Every picture shows the body where the
// beast stands, the west spit as much as the east one.
const FrameSpec STAND[4][2] = {
    {{"standN000", 4, -19, -45, 37, 60}, {"standN001", 4, -19, -45, 37, 60}},
    {{"standW000", 4, -28, -45, 56, 60}, {"standW001", 4, -28, -45, 56, 60}},
    {{"standE000", 4, -28, -45, 56, 60}, {"standE001", 4, -28, -45, 56, 60}},
    {{"standS000", 4, -19, -45, 37, 60}, {"standS001", 4, -19, -45, 37, 60}},
};
const FrameSpec WALK[4][2] = {
    {{"walkN000", 4, -19, -45, 37, 60}, {"walkN001", 4, -19, -45, 37, 60}},
    {{"walkW000", 4, -28, -45, 56, 60}, {"walkW001", 4, -28, -45, 56, 60}},
    {{"walkE000", 4, -28, -45, 56, 60}, {"walkE001", 4, -28, -45, 56, 60}},
    {{"walkS000", 4, -19, -45, 37, 60}, {"walkS001", 4, -19, -45, 37, 60}},
};
const FrameSpec SWIPE[4][3] = {
    {{"swipeN000", 2, -19, -61, 37, 76},
     {"standN000", 2, -19, -45, 37, 76},
     {"standN001", 2, -19, -45, 37, 76}},
    {{"swipeW000", 2, -44, -45, 72, 60},
     {"standW000", 2, -28, -45, 56, 60},
     {"standW001", 2, -28, -45, 56, 60}},
    {{"swipeE000", 2, -28, -45, 72, 60},
     {"standE000", 2, -28, -45, 56, 60},
     {"standE001", 2, -28, -45, 56, 60}},
    {{"swipeS000", 2, -19, -45, 37, 76},
     {"standS000", 2, -19, -45, 37, 76},
     {"standS001", 2, -19, -45, 37, 76}},
};
const FrameSpec SPIT[4][4] = {
    {{"spitN000", 2, -19, -77, 37, 92},
     {"spitN001", 2, -19, -77, 37, 92},
     {"spitN002", 2, -19, -77, 37, 92},
     {"spitN003", 2, -19, -77, 37, 92}},
    {{"spitW000", 2, -28, -45, 56, 120},
     {"spitW001", 2, -28, -45, 56, 120},
     {"spitW002", 2, -28, -45, 56, 120},
     {"spitW003", 2, -28, -45, 56, 120}},
    {{"spitE000", 2, -28, -45, 56, 120},
     {"spitE001", 2, -28, -45, 56, 120},
     {"spitE002", 2, -28, -45, 56, 120},
     {"spitE003", 2, -28, -45, 56, 120}},
    {{"spitS000", 2, -19, -45, 37, 92},
     {"spitS001", 2, -19, -45, 37, 92},
     {"spitS002", 2, -19, -45, 37, 92},
     {"spitS003", 2, -19, -45, 37, 92}},
};
const FrameSpec FLOOR[2] = {{"floor000", 4, -32, -32, 64, 64}, {"floor001", 4, -32, -32, 64, 64}};

// Whether an agent (dx, dy) from the beast stands in the swipe box of a direction.
bool InSwipeBox(int direction, float dx, float dy) {
    switch (PictureDirection(direction)) {
        case 0:
            return dy >= -REACH && dy <= 0.0f && std::fabs(dx) <= 30.0f;
        case 3:
            return dy >= 0.0f && dy <= REACH && std::fabs(dx) <= 30.0f;
        case 2:
            return dx >= 0.0f && dx <= REACH && std::fabs(dy) <= 20.0f;
        case 1:
            return dx >= -REACH && dx <= 0.0f && std::fabs(dy) <= 20.0f;
        default:
            return false;
    }
}

}  // namespace

// --- puddles -------------------------------------------------------------------------------

Puddle::Puddle(int32_t id, Animation* floor) : WorldObject(OBJECT_TILE, id, 0.0f, 0.0f) {
    animation = new Animation(floor);
}

Puddle::~Puddle() { delete animation; }

void Puddle::PlaceAt(float px, float py) {
    if (currentWorld != nullptr && placed) currentWorld->RemoveFromCells(this);
    x = px;
    y = py;
    const float half = static_cast<float>(PUDDLE_HALF);
    *collisionBox = Box(px - half, px + half, py - half, py + half);
    UpdateImageBox();
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
    placed = true;
}

// --- the beast -------------------------------------------------------------------------------

Beast::Beast(int32_t id, const AgentStart& start) : Agent(BEAST, id, start) {
    // The puddles carry the beast's id, so they block everyone but the beast.
    Animation* floor = BuildUnitAnimation(PREFIX, FLOOR, 2, true, false);
    for (int i = 0; i < 3; ++i) puddles[i] = new Puddle(id, floor);
    delete floor;  // each puddle's copy keeps the pictures alive
    for (int i = 0; i < 3; ++i) {
        puddles[i]->next = puddles[(i + 1) % 3];
        if (currentWorld != nullptr) currentWorld->AddObject(puddles[i]);
    }
    nextPuddle = puddles[0];
    Start(start.state, start.direction);
    hurtSound.Load("Sounds\\Units\\Beast\\beastHurt.wav");
    deathSound.Load("Sounds\\Units\\Beast\\beastDeath.wav");
    swipeSound.Load("Sounds\\Units\\Beast\\swipe.wav");
    spitSound.Load("Sounds\\Units\\Beast\\spit.wav");
}

Beast::~Beast() {
    for (int s = 0; s < 4; ++s) {
        for (int d = 0; d < 4; ++d) {
            delete animations[s][d];
            delete hurtAnimations[s][d];
        }
    }
    for (Puddle* puddle : puddles) delete puddle;
}

void Beast::LoadAnimations() {
    for (int hurtTwin = 0; hurtTwin < 2; ++hurtTwin) {
        Animation*(*set)[4] = hurtTwin ? hurtAnimations : animations;
        for (int d = 0; d < 4; ++d) {
            set[Stand][d] = BuildUnitAnimation(PREFIX, STAND[d], 2, true, hurtTwin);
            set[Walk][d] = BuildUnitAnimation(PREFIX, WALK[d], 2, true, hurtTwin);
            set[Attack][d] = BuildUnitAnimation(PREFIX, SWIPE[d], 3, false, hurtTwin);
            set[Special][d] = BuildUnitAnimation(PREFIX, SPIT[d], 4, false, hurtTwin);
        }
    }
}

void Beast::SelectAnimations(int newState, int newFacing, int /*newMoveDir*/) {
    const int d = PictureDirection(newFacing);
    const bool known = newState >= Stand && newState <= Special && d >= 0;
    animation = known ? animations[newState][d] : nullptr;
    hurtAnimation = known ? hurtAnimations[newState][d] : nullptr;
}

bool Beast::Hear(const BoardEvent& /*event*/) { return true; }

void Beast::Swipe(Agent* aimedAt) {
    PlayUnitSound(swipeSound);
    if (currentWorld == nullptr) return;
    if (aimedAt != nullptr && aimedAt->IsAlive() && aimedAt->Team() != team && InReach(*aimedAt)) {
        Strike(aimedAt);
        return;
    }
    for (AgentNode* node = currentWorld->Agents(); node != nullptr; node = node->next) {
        Agent* other = node->object;
        if (other->Team() == team) continue;
        const float dx = static_cast<float>(other->X()) - x;
        const float dy = static_cast<float>(other->Y()) - y;
        if (!InSwipeBox(moveDir, dx, dy)) continue;
        Strike(other);
        return;  // one blow per swipe; the list may have changed under the victim's death
    }
}

bool Beast::InReach(const Agent& other) const {
    return Distance(x, y, static_cast<float>(other.X()), static_cast<float>(other.Y())) <= REACH ||
           GapTo(other) <= BODY_REACH;
}

void Beast::Strike(Agent* other) {
    if (playerAgent == this) shownTarget = other;
    other->SetTarget(this);
    other->TakeBlow(static_cast<int>(attackDamage));
}

void Beast::PlaceSpit() {
    float px = static_cast<float>(X()), py = static_cast<float>(Y());
    switch (PictureDirection(moveDir)) {
        case 0:
            py -= REACH;
            break;
        case 1:
            px -= REACH;
            break;
        case 2:
            px += REACH;
            break;
        case 3:
            py += REACH;
            break;
        default:
            break;  // no direction: the puddle lands under the beast
    }
    nextPuddle->PlaceAt(px, py);
    nextPuddle = nextPuddle->Next();
}

void Beast::FinishOneShot() {
    // A missing animation (a facing without pictures) counts as played.
    if (animation != nullptr && !animation->IsFinished()) return;
    if (state == Special) PlaceSpit();
    SetState(Stand, facing, moveDir);
}

void Beast::Decide() {
    if (target != nullptr && InReach(*target) && stamina >= SWIPE_COST) {
        // The swipe is aimed at the target: the beast turns to it (its walking direction may
        // be stale, inside FaceGoal's dead zone) and the blow lands on it from any side.
        const int toward =
            FacingToward(static_cast<float>(target->X()) - x, static_cast<float>(target->Y()) - y);
        SetState(Attack, toward, toward);
        Swipe(target);
        stamina -= SWIPE_COST;
    } else {
        ApproachGoal();
    }
}

void Beast::Think() {
    ChooseGoal();
    RegenerateStamina();
    if (state == Walk) WalkStep(moveDir);
    if (state == Stand || state == Walk)
        Decide();
    else if (state == Attack || state == Special)
        FinishOneShot();
}

void Beast::Act(int keysDir) {
    const Controls* controls = currentControls;
    if (stamina >= SWIPE_COST && controls != nullptr && controls->LeftButton()) {
        SetState(Attack, facing, facing);
        Swipe();
        stamina -= SWIPE_COST;
    } else if (stamina >= SPIT_COST && controls != nullptr && controls->RightButton()) {
        PlayUnitSound(spitSound);
        SetState(Special, facing, facing);
        stamina -= SPIT_COST;
    } else if (controls != nullptr && controls->IsMoving()) {
        SetState(Walk, facing, keysDir);
    } else {
        SetState(Stand, facing, moveDir);
    }
}

void Beast::ControlByPlayer() {
    RegenerateStamina();
    const int keysDir = currentControls != nullptr ? currentControls->GetDirection() : DIR_NONE;
    if (state == Walk) WalkStep(keysDir);
    if (state == Stand || state == Walk)
        Act(keysDir);
    else if (state == Attack || state == Special)
        FinishOneShot();
    goalX = X();
    goalY = Y();
}
