// The stone's throws, jump and stomp, its animations and its two behaviours.
#include "game/agents/stone.h"

#include <cmath>

#include "game/agents/frame_table.h"
#include "game/agents/monster_shot.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "game/map/controls.h"

namespace {

// The body: the column of stone from its head to its feet, less the outflung arms.
const AgentKindValues STONE = {
    300, 66, 5.0f, "Images\\Units\\Portraits\\stone-portrait.tif", {-38, -98, 38, 4}, "Stone down"};
const char* const PREFIX = "Images\\Units\\Stone\\stone-";
constexpr int32_t THROW_COST = 30;      // stamina
constexpr int32_t THROW_COOLDOWN = 40;  // frames between self-driven throws
constexpr int32_t JUMP_COST = 50;       // stamina
constexpr float JUMP_STEP = 4.0f;       // pixels per frame in the air
constexpr float STOMP_REACH = 160.0f;   // pixels
constexpr float STOMP_PUSH = 10.0f;     // pixels per stomp step

// Indices into the animation tables.
enum StoneAnimation { STAND_N = 0, WALK_N = 4, THROW_W = 8, THROW_E = 9, JUMP = 10, STOMP = 11 };

const FrameSpec STAND[4] = {{"standN000", 4, -43, -100, 87, 120},
                            {"standW000", 4, -43, -100, 87, 120},
                            {"standE000", 4, -43, -100, 87, 120},
                            {"standS000", 4, -43, -100, 87, 120}};
const FrameSpec WALK_NORTH[2] = {{"walkN000", 4, -43, -100, 87, 120}, {"walkN001", 4, -43, -100, 87, 120}};
const FrameSpec WALK_WEST[4] = {{"walkW000", 4, -43, -100, 87, 120},
                                {"standW000", 4, -43, -100, 87, 120},
                                {"walkW001", 4, -43, -100, 87, 120},
                                {"standW000", 4, -43, -100, 87, 120}};
const FrameSpec WALK_EAST[4] = {{"walkE000", 4, -43, -100, 87, 120},
                                {"standE000", 4, -43, -100, 87, 120},
                                {"walkE001", 4, -43, -100, 87, 120},
                                {"standE000", 4, -43, -100, 87, 120}};
const FrameSpec WALK_SOUTH[2] = {{"walkS000", 4, -43, -100, 87, 120}, {"walkS001", 4, -43, -100, 87, 120}};
const FrameSpec THROW_WEST[2] = {{"throwW000", 8, -43, -100, 87, 120}, {"throwW001", 8, -87, -100, 120, 120}};
const FrameSpec THROW_EAST[2] = {{"throwE000", 4, -43, -100, 87, 120}, {"throwE001", 4, -33, -100, 120, 120}};
const FrameSpec JUMP_FRAMES[10] = {{"jump000", 2, -53, -120, 107, 120}, {"jump000", 2, -53, -140, 107, 120},
                                   {"jump000", 2, -53, -150, 107, 120}, {"jump000", 2, -53, -160, 107, 120},
                                   {"jump000", 2, -53, -170, 107, 120}, {"jump000", 2, -53, -175, 107, 120},
                                   {"jump000", 2, -53, -180, 107, 120}, {"jump001", 2, -43, -160, 107, 120},
                                   {"jump001", 2, -43, -120, 107, 120}, {"jump001", 2, -43, -100, 107, 120}};
// The stomp is drawn where the stone stands, as its stand pictures are.
const FrameSpec STOMP_FRAMES[5] = {{"stomp000", 2, -43, -100, 87, 120},
                                   {"stomp001", 2, -43, -100, 87, 120},
                                   {"stomp002", 2, -43, -100, 87, 120},
                                   {"stomp003", 2, -43, -100, 87, 120},
                                   {"stomp004", 2, -43, -100, 87, 120}};

struct AnimationEntry {
    const FrameSpec* frames;
    int count;
    bool loop;
};
const AnimationEntry ANIMATIONS[12] = {
    {&STAND[0], 1, true},   {&STAND[1], 1, true},   {&STAND[2], 1, true},     {&STAND[3], 1, true},
    {WALK_NORTH, 2, true},  {WALK_WEST, 4, true},   {WALK_EAST, 4, true},     {WALK_SOUTH, 2, true},
    {THROW_WEST, 2, false}, {THROW_EAST, 2, false}, {JUMP_FRAMES, 10, false}, {STOMP_FRAMES, 5, false},
};

// The animation index of a state and facing, or -1 for none.
int AnimationIndex(int state, int facing) {
    const int d = PictureDirection(facing);
    switch (state) {
        case Stand:
            return d < 0 ? -1 : STAND_N + d;
        case Walk:
            return d < 0 ? -1 : WALK_N + d;
        case Attack:
            if (facing == DIR_NORTH_EAST || facing == DIR_EAST || facing == DIR_SOUTH ||
                facing == DIR_SOUTH_EAST)
                return THROW_E;
            return d < 0 ? -1 : THROW_W;
        case Special:
            return JUMP;
        case Landing:
            return STOMP;
        default:
            return -1;
    }
}

int KeysDirection() { return currentControls != nullptr ? currentControls->GetDirection() : DIR_NONE; }

}  // namespace

Stone::Stone(int32_t id, const AgentStart& start) : Agent(STONE, id, start) {
    // The rocks carry the stone's id, so the stone never collides with its own rocks. All
    // three are built before any is added to the World.
    for (MonsterShot*& rock : rocks) rock = new MonsterShot(STONE_ROCK, id, id, team);
    if (currentWorld != nullptr)
        for (MonsterShot* rock : rocks) currentWorld->AddShot(rock);
    Start(start.state, start.direction);
    hurtSound.Load("Sounds\\Units\\Stone\\stoneHurt.wav");
    deathSound.Load("Sounds\\Units\\Stone\\stoneDeath.wav");
    stompSound.Load("Sounds\\Units\\Stone\\stomp.wav");
}

Stone::~Stone() {
    for (int i = 0; i < 12; ++i) {
        delete animations[i];
        delete hurtAnimations[i];
    }
    for (MonsterShot* rock : rocks) delete rock;
}

void Stone::LoadAnimations() {
    for (int i = 0; i < 12; ++i) {
        const AnimationEntry& entry = ANIMATIONS[i];
        animations[i] = BuildUnitAnimation(PREFIX, entry.frames, entry.count, entry.loop, false);
        hurtAnimations[i] = BuildUnitAnimation(PREFIX, entry.frames, entry.count, entry.loop, true);
    }
}

void Stone::SelectAnimations(int newState, int newFacing, int /*newMoveDir*/) {
    const int i = AnimationIndex(newState, newFacing);
    animation = i < 0 ? nullptr : animations[i];
    hurtAnimation = i < 0 ? nullptr : hurtAnimations[i];
}

bool Stone::Hear(const BoardEvent& /*event*/) { return true; }

void Stone::ThrowRocks(bool atAimPoint) {
    const Vec2 aim = ShotAim(atAimPoint);
    LaunchAlong(rocks[0], aim.x, aim.y);
    if (!atAimPoint) return;
    // The fan: for the player's agent the cone edges lie half the field of view either side
    // of the aim.
    LaunchAlong(rocks[1], leftEdge.x, leftEdge.y);
    LaunchAlong(rocks[2], rightEdge.x, rightEdge.y);
}

void Stone::Stomp() {
    PlayUnitSound(stompSound);  // from its start, on every step
    if (currentWorld == nullptr) return;
    // A shove can end in a green lizard's bite, which may take an agent out of the list: walk
    // a copy, and pass over those that have left the World by their turn.
    stompTargets.clear();
    for (AgentNode* node = currentWorld->Agents(); node != nullptr; node = node->next)
        stompTargets.push_back(node->object);
    for (Agent* other : stompTargets) {
        if (other == this || !other->IsAlive()) continue;
        const float ax = static_cast<float>(other->X()), ay = static_cast<float>(other->Y());
        const float d = Distance(x, y, ax, ay);
        if (d > STOMP_REACH) continue;
        // An agent exactly on the stone has no direction to be pushed in: it stays put.
        if (d > 0.0f) {
            const float ux = (ax - x) / d, uy = (ay - y) / d;
            other->Shove(std::trunc(ax + ux * STOMP_PUSH), std::trunc(ay + uy * STOMP_PUSH));
        }
        if (other->Team() == team || !other->IsAlive()) continue;
        if (playerAgent == this) shownTarget = other;
        other->SetTarget(this);
        const float damage = (STOMP_REACH - d) * attackDamage / STOMP_REACH;
        // Never a killing blow: at most down to 1 health.
        if (static_cast<float>(other->Health()) > damage)
            other->TakeBlow(static_cast<int>(damage));
        else
            other->TakeBlow(other->Health() - 1);
    }
}

void Stone::PlayOneShot() {
    const bool played = animation == nullptr || animation->IsFinished();
    if (state == Attack) {
        if (played) SetState(Stand, facing, moveDir);
    } else if (state == Special) {
        // In the air the stone follows the held movement keys, whoever drives it.
        float vx, vy;
        DirectionVector(KeysDirection(), vx, vy);
        x += vx * JUMP_STEP;
        y += vy * JUMP_STEP;
        if (played) SetState(Landing, facing, moveDir);
    } else if (state == Landing) {
        Stomp();
        if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
    }
}

void Stone::Think() {
    ChooseGoal();
    RegenerateStamina();
    attackCooldown -= 1;
    if (state == Walk) WalkStep(moveDir);
    if (state == Stand || state == Walk) {
        const bool canThrow =
            target != nullptr && stamina >= THROW_COST && attackCooldown <= 0 &&
            Distance(static_cast<float>(goalX), static_cast<float>(goalY), x, y) < sightRange;
        if (canThrow) {
            SetState(Attack, facing, moveDir);
            ThrowRocks(false);
            attackCooldown = THROW_COOLDOWN;
            stamina -= THROW_COST;
        } else {
            ApproachGoal();
        }
    } else {
        PlayOneShot();
    }
}

void Stone::Act() {
    const Controls* controls = currentControls;
    if (stamina >= THROW_COST && controls != nullptr && controls->LeftButton()) {
        SetState(Attack, facing, moveDir);
        ThrowRocks(true);
        stamina -= THROW_COST;
    } else if (stamina >= JUMP_COST && controls != nullptr && controls->RightButton()) {
        SetState(Special, facing, moveDir);
        stamina -= JUMP_COST;
    } else if (controls != nullptr && controls->IsMoving()) {
        SetState(Walk, facing, controls->GetDirection());
    } else {
        SetState(Stand, facing, moveDir);
    }
}

void Stone::ControlByPlayer() {
    RegenerateStamina();
    if (state == Walk) WalkStep(KeysDirection());
    if (state == Stand || state == Walk)
        Act();
    else
        PlayOneShot();
    goalX = X();
    goalY = Y();
}
