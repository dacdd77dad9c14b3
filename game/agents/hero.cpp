// The hero: its 28 animations, the player's control (walking, the instant shot, the dodge),
// the self-driven behaviour (squad orders, engaging, fleeing, regrouping), hearing board
// events, and damage without a hurt sound.
#include "game/agents/hero.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/image.h"
#include "engine/winDX.h"
#include "game/agents/detour.h"
#include "game/agents/event_board.h"
#include "game/agents/fight_notes.h"
#include "game/current.h"
#include "game/map/controls.h"

int32_t Hero::shotCounter = 0;
int32_t Hero::aimedShots = 0;
int32_t Hero::aimedHits = 0;

namespace {

// The body: the standing soldier from its helmet down to its boots.
const AgentKindValues HERO_VALUES = {
    100, 25, 9.0f, "Images\\Units\\Portraits\\hero-portrait.tif", {-13, -58, 13, 3}, "Soldier down"};
const char* const HERO_PICTURES = "Images\\Units\\Hero\\hero-";
const char* const DEATH_SOUND = "Sounds\\Units\\Hero\\heroDeath.wav";
const char* const SHOOT_SOUND = "Sounds\\Units\\Hero\\shoot.wav";
const char* const DODGE_SOUND = "Sounds\\Units\\Hero\\dodge.wav";

constexpr int32_t SHOT_STAMINA = 20;      // stamina a shot costs
constexpr int32_t DODGE_STAMINA = 30;     // stamina a dodge costs
constexpr float DODGE_STEP = 25.0f;       // pixels per update of a dodge
constexpr float SHOT_REACH = 320.0f;      // the shot's damage falls to nothing at this distance
constexpr float ROLL_STEP = 5.0f;         // a hero acting alone hits one shot in trunc(d / 5)
constexpr int32_t FLEE_PERCENT = 30;      // wounded at or below this share of maxHealth
constexpr float ARRIVED = 20.0f;          // pixels from the goal that count as there
constexpr int32_t NO_CLOSER_FRAMES = 15;  // a walk to an order's place gaining nothing this long detours
constexpr int32_t DETOUR_PATIENCE = 60;   // a detour gaining nothing this long ends: the hero stands
// The follow formation: each mate stands this far behind the player's unit and this far to
// its side; every further pair stands a row further back. Far enough apart that no mate
// touches another or the player's unit, near enough to stay in the player's sight.
constexpr float FORMATION_BACK = 72.0f;
constexpr float FORMATION_SIDE = 40.0f;
constexpr float FORMATION_ROW = 56.0f;

enum Group { GROUP_N = 0, GROUP_W = 1, GROUP_E = 2, GROUP_S = 3 };
const char GROUP_LETTERS[HERO_GROUPS] = {'N', 'W', 'E', 'S'};

struct FrameRect {
    int x, y, width, height;  // offset from the reference point, and size
};
// Standing, walking and dodging pictures, then shooting pictures, per group.
constexpr FrameRect BODY[HERO_GROUPS] = {
    {-14, -59, 30, 74}, {-14, -59, 31, 70}, {-14, -59, 31, 70}, {-14, -59, 28, 68}};
constexpr FrameRect SHOOT[HERO_GROUPS] = {
    {-24, -79, 40, 94}, {-50, -59, 62, 70}, {-10, -59, 62, 70}, {-14, -59, 28, 68}};

struct Picture {
    const char* pose;  // "stand", "walk", "shoot" or "dodge"
    const char* number;
    int ticks;
};

// The frames of one animation, in play order, ended by a null pose.
struct Pattern {
    Picture pictures[5];
};
constexpr Pattern STAND = {{{"stand", "000", 4}, {"stand", "001", 4}, {}}};
constexpr Pattern WALK_UPDOWN = {{{"walk", "000", 4}, {"walk", "001", 4}, {}}};
constexpr Pattern WALK_SIDE = {
    {{"walk", "000", 2}, {"stand", "000", 2}, {"walk", "001", 2}, {"stand", "000", 2}, {}}};
constexpr Pattern SHOOT_ONCE = {{{"shoot", "000", 1}, {"shoot", "001", 2}, {"shoot", "000", 5}, {}}};
constexpr Pattern DODGE = {{{"dodge", "000", 1}, {"dodge", "001", 1}, {"dodge", "000", 1}, {}}};

const Pattern& PatternOf(int state, int group) {
    switch (state) {
        case Stand:
            return STAND;
        case Walk:
            return group == GROUP_W || group == GROUP_E ? WALK_SIDE : WALK_UPDOWN;
        case Attack:
            return SHOOT_ONCE;
        default:
            return DODGE;
    }
}

// "Images\Units\Hero\hero-standW000.tif", or with hurt "…hero-hurtStandW000.tif".
std::string PictureFile(const Picture& picture, int group, bool hurt) {
    std::string pose = picture.pose;
    if (hurt) {
        pose[0] = static_cast<char>(pose[0] - 'a' + 'A');
        pose = "hurt" + pose;
    }
    return std::string(HERO_PICTURES) + pose + GROUP_LETTERS[group] + picture.number + ".tif";
}

Animation* BuildAnimation(int state, int group, bool hurt) {
    const FrameRect& rect = state == Attack ? SHOOT[group] : BODY[group];
    const bool loops = state == Stand || state == Walk;
    auto* built = new Animation();
    for (const Picture& picture : PatternOf(state, group).pictures) {
        if (picture.pose == nullptr) break;
        const std::string file = PictureFile(picture, group, hurt);
        if (loops)
            built->AddLoopFrame(rect.x, rect.y, rect.width, rect.height, file.c_str(), picture.ticks,
                                MODE_MASKED);
        else
            built->AddEndFrame(rect.x, rect.y, rect.width, rect.height, file.c_str(), picture.ticks,
                               MODE_MASKED);
    }
    built->Reset();
    return built;
}

int GroupOf(int facing) {
    switch (facing) {
        case DIR_NORTH:
            return GROUP_N;
        case DIR_NORTH_EAST:
        case DIR_EAST:
        case DIR_SOUTH_EAST:
            return GROUP_E;
        case DIR_SOUTH:
            return GROUP_S;
        case DIR_NORTH_WEST:
        case DIR_WEST:
        case DIR_SOUTH_WEST:
            return GROUP_W;
        default:
            return -1;
    }
}

// The input of this frame; no Controls reads as nothing held.
struct Input {
    int keysDir = DIR_NONE;
    bool moving = false;
    bool primary = false;
    bool secondary = false;
};

Input ReadInput() {
    Input input;
    if (currentControls == nullptr) return input;
    input.keysDir = currentControls->GetDirection();
    input.moving = currentControls->IsMoving();
    input.primary = currentControls->LeftButton();
    input.secondary = currentControls->RightButton();
    return input;
}

}  // namespace

Hero::Hero(int32_t id, const AgentStart& start) : Agent(HERO_VALUES, id, start) {
    Start(start.state, start.direction);
    deathSound.Load(DEATH_SOUND);
    shootSound.Load(SHOOT_SOUND);
    dodgeSound.Load(DODGE_SOUND);
    wounded = 0;
    aiMode = Idle;
    targetInRange = false;
    fleeThreshold = maxHealth * FLEE_PERCENT / 100;
    // A level's squad is built when it is loaded: its hit roll starts afresh, carrying
    // nothing over from the last visit.
    shotCounter = 0;
}

Hero::~Hero() {
    for (int state = 0; state < HERO_STATES; ++state) {
        for (int group = 0; group < HERO_GROUPS; ++group) {
            if (hurtAnimations[state][group] != animations[state][group]) delete hurtAnimations[state][group];
            delete animations[state][group];
        }
    }
}

void Hero::LoadAnimations() {
    for (int state = 0; state < HERO_STATES; ++state) {
        for (int group = 0; group < HERO_GROUPS; ++group) {
            animations[state][group] = BuildAnimation(state, group, false);
            // The dodge has no hurt pictures: it is its own hurt animation.
            hurtAnimations[state][group] =
                state == Special ? animations[state][group] : BuildAnimation(state, group, true);
        }
    }
}

void Hero::SelectAnimations(int newState, int newFacing, int newMoveDir) {
    (void)newMoveDir;
    const int group = GroupOf(newFacing);
    if (group < 0 || newState < 0 || newState >= HERO_STATES) {
        animation = nullptr;
        hurtAnimation = nullptr;
        return;
    }
    animation = animations[newState][group];
    hurtAnimation = hurtAnimations[newState][group];
}

// --- the player's hero -----------------------------------------------------------------------

void Hero::Update(bool playerControlled) {
    lossSlot = (lossSlot + 1) % GUARD_FRAMES;
    recentLoss[lossSlot] = 0;
    Agent::Update(playerControlled);
}

void Hero::ResolveCollision() {
    if (playerAgent == this && currentWorld != nullptr) {
        const float dx = x - prevX, dy = y - prevY;
        for (AgentNode* node = currentWorld->Agents(); node != nullptr; node = node->next) {
            Agent* other = node->object;
            if (other == this || other->Team() != team || !other->IsAlive() || !Touches(*other)) continue;
            if (auto* mate = dynamic_cast<Hero*>(other)) mate->GiveWay(*this, dx, dy);
        }
    }
    Agent::ResolveCollision();
}

void Hero::ControlByPlayer() {
    const Input input = ReadInput();
    RegenerateStamina();
    switch (state) {
        case Stand:
        case Walk:
            if (state == Walk) WalkStep(input.keysDir);
            if (stamina >= SHOT_STAMINA && input.primary) {
                SetState(Attack, facing, moveDir);
                Shoot(true);
                stamina -= SHOT_STAMINA;
            } else if (state == Walk && stamina >= DODGE_STAMINA && input.secondary) {
                PlayUnitSound(dodgeSound);
                SetState(Special, facing, moveDir);
                stamina -= DODGE_STAMINA;
            } else if (input.moving) {
                SetState(Walk, facing, input.keysDir);
            } else {
                SetState(Stand, facing, moveDir);
            }
            break;
        case Attack:
            if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
            break;
        case Special: {
            // The dash follows the keys held in each frame.
            float vx, vy;
            DirectionVector(input.keysDir, vx, vy);
            x += DODGE_STEP * vx;
            y += DODGE_STEP * vy;
            if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
            break;
        }
        default:
            break;
    }
    // Whoever takes this hero over later finds it idle where it stands.
    goalX = X();
    goalY = Y();
    heldEventId = 0;
    fleeThreshold = maxHealth * FLEE_PERCENT / 100;
    listenTime = listenInterval = listenMask = 0;
    aiMode = Idle;
}

void Hero::Shoot(bool playerControlled) {
    PlayUnitSound(shootSound);
    if (playerControlled)
        ShootAtAim();
    else
        ShootAtTarget();
}

namespace {

// Whether the frame's picture shows something at (column, row): all three channels 0 is a
// transparent pixel, and so is any point outside the picture.
bool OpaqueAt(const AnimationFrame& frame, int column, int row) {
    if (frame.image == nullptr) return false;
    int r, g, b;
    frame.image->GetPixel(column, row, &r, &g, &b);
    return r != 0 || g != 0 || b != 0;
}

double HitFactor(const AnimationFrame& frame, float rx, float ry) {
    for (const HitZone* zone = frame.hitZones; zone != nullptr; zone = zone->next) {
        if (BoxContainsPoint(&zone->box, rx, ry)) return zone->factor;
    }
    return 0.0;
}

}  // namespace

void Hero::ShootAtAim() {
    World* world = currentWorld;
    if (world == nullptr || currentControls == nullptr) return;
    const float ax = currentControls->GetMouseWorldX(), ay = currentControls->GetMouseWorldY();
    NoteShot(*this, ax, ay);
    const int32_t row = static_cast<int32_t>(ay) / CELL_SIZE, column = static_cast<int32_t>(ax) / CELL_SIZE;
    ++aimedShots;
    if (row < 0 || row >= world->Rows() || column < 0 || column >= world->Columns()) return;

    // The first agent in the cell's image list showing an opaque pixel under the aim is hit,
    // whatever is drawn in front of it; no line of sight is needed.
    Agent* struck = nullptr;
    float rx = 0.0f, ry = 0.0f;
    const AnimationFrame* frame = nullptr;
    for (ObjectNode* node = world->ImageList(row, column); node != nullptr; node = node->next) {
        if (node->object->Kind() != OBJECT_AGENT) continue;
        Agent* candidate = static_cast<Agent*>(node->object);
        if (candidate->Team() == team || candidate->IsHurt()) continue;
        const Animation* shown = candidate->GetAnimation();
        frame = shown == nullptr ? nullptr : shown->CurrentFrame();
        if (frame == nullptr) continue;
        rx = ax - static_cast<float>(candidate->X());
        ry = ay - static_cast<float>(candidate->Y());
        if (!OpaqueAt(*frame, static_cast<int>(rx - static_cast<float>(frame->x)),
                      static_cast<int>(ry - static_cast<float>(frame->y))))
            continue;
        struck = candidate;
        break;
    }
    if (struck == nullptr) return;

    const double factor = HitFactor(*frame, rx, ry);
    const float d = Distance(x, y, static_cast<float>(struck->X()), static_cast<float>(struck->Y()));
    const float damage = attackDamage + (-attackDamage / SHOT_REACH) * d;
    if (damage <= 0.0f) return;
    if (playerAgent == this) shownTarget = struck;
    const int dealt = static_cast<int>(static_cast<double>(damage) * factor);
    if (dealt > 0) ++aimedHits;
    struck->TakeBlow(dealt);
    struck->SetTarget(this);
}

void Hero::ShootAtTarget() {
    if (target == nullptr) return;
    const float d = Distance(x, y, static_cast<float>(target->X()), static_cast<float>(target->Y()));
    // Closer than one step every shot hits, as the first shot after a hit does.
    int32_t n = static_cast<int32_t>(d / ROLL_STEP);
    if (n < 1) n = 1;
    NoteShot(*this, target->PositionX(), target->PositionY(), shotCounter % n == 0);
    if (shotCounter % n == 0) {
        shotCounter = 0;
        target->TakeBlow(static_cast<int>(attackDamage));
    }
    shotCounter += 1;
}

// --- the hero acting alone ---------------------------------------------------------------------

void Hero::GiveWay(const Agent& asker, float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    // A team-mate that did not move (it turned, or was shoved) asks nothing.
    if (!(length > 0.0f)) return;
    // A fresh request picks its side anew; one renewed while stepping keeps the side taken.
    if (giveWayFrames == 0) giveWaySide = 0.0f;
    giveWayAlong.Set(dx / length, dy / length);
    giveWayFrom.Set(asker.PositionX(), asker.PositionY());
    giveWayFrames = GIVE_WAY_FRAMES;
}

bool Hero::StepAside() {
    // Off the asker's line on the side this hero already stands, else the other side, else
    // on ahead of it along the line. The side is kept once taken, so that the hero does not
    // turn back half way.
    const Vec2 along = giveWayAlong;
    const Vec2 left(along.y, -along.x);
    if (giveWaySide == 0.0f)
        giveWaySide = (x - giveWayFrom.x) * left.x + (y - giveWayFrom.y) * left.y >= 0.0f ? 1.0f : -1.0f;
    const float sides[3] = {giveWaySide, -giveWaySide, 0.0f};
    for (const float side : sides) {
        const Vec2 way = side == 0.0f ? along : Vec2(left.x * side, left.y * side);
        const int code = FacingToward(way.x, way.y);
        float vx, vy;
        DirectionVector(code, vx, vy);
        if (!FreeAt(x + vx * speed, y + vy * speed)) continue;
        if (side != 0.0f) giveWaySide = side;
        SetState(Walk, code, code);
        WalkStep(code);
        return true;
    }
    return false;
}

void Hero::Think() {
    if (giveWayFrames > 0 && (state == Stand || state == Walk)) {
        --giveWayFrames;
        RegenerateStamina();
        if (StepAside()) return;
        giveWayFrames = 0;
        SetState(Stand, facing, moveDir);
        return;
    }
    const bool orderInForce = FollowOrders();
    if (!orderInForce) {
        orderWalk = OrderWalk();
        target = FindNearestEnemy();
        if (target != nullptr) {
            goalX = target->X();
            goalY = target->Y();
        }
        UpdateWounded();
        ChooseMode();
    }
    RegenerateStamina();
    switch (state) {
        case Stand:
            Decide(orderInForce);
            break;
        case Walk:
            WalkStep(moveDir);
            Decide(orderInForce);
            break;
        case Attack:
            if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
            break;
        case Special: {
            float vx, vy;
            DirectionVector(moveDir, vx, vy);
            x += DODGE_STEP * vx;
            y += DODGE_STEP * vy;
            if (animation == nullptr || animation->IsFinished()) SetState(Stand, facing, moveDir);
            break;
        }
        default:
            break;
    }
}

void Hero::Decide(bool orderInForce) {
    if (stamina >= SHOT_STAMINA && aiMode == Engage && targetInRange) {
        SetState(Attack, facing, moveDir);
        Shoot(false);
        stamina -= SHOT_STAMINA;
    } else if (orderInForce) {
        GoToOrderPlace();
    } else if (aiMode == Idle) {
        SetState(Stand, facing, moveDir);
    } else {
        // Every other mode walks on towards the goal until ChooseMode turns it Idle.
        FaceGoal();
        SetState(Walk, facing, moveDir);
    }
}

void Hero::GoToOrderPlace() {
    const Vec2 place = OrderPlace();
    const float distance = Distance(x, y, place.x, place.y);
    if (!orderWalk.started) {
        orderWalk = OrderWalk();
        orderWalk.started = true;
        orderWalk.anchor = place;
    } else if (Distance(place.x, place.y, orderWalk.anchor.x, orderWalk.anchor.y) > ARRIVED) {
        // The place moved on: a hero that had given up tries again.
        orderWalk.anchor = place;
        orderWalk.givenUp = false;
    }
    // No closer for a while, it walks round what holds it (a wall, a corner, a tile object)
    // along the open cells; no closer for longer even so, it stands until the place moves.
    const int32_t patience = orderWalk.detouring ? DETOUR_PATIENCE : NO_CLOSER_FRAMES;
    if (orderWalk.progress.Stalled(distance, patience)) {
        orderWalk.givenUp = orderWalk.detouring;
        orderWalk.detouring = true;
        orderWalk.progress.frames = 0;
    }

    const int way = FacingToward(place.x - x, place.y - y);
    if (distance <= ARRIVED || orderWalk.givenUp || TeamMateInTheWay(way)) {
        if (distance <= ARRIVED) {
            orderWalk.detouring = false;
            orderWalk.progress.Reset();
        }
        // Standing in the formation, a mate looks where the player's unit looks.
        const bool following =
            currentControls != nullptr && currentControls->Follow() && playerAgent != nullptr;
        const int look = following && playerAgent->Facing() != DIR_NONE ? playerAgent->Facing() : facing;
        SetState(Stand, look, look);
        return;
    }
    if (orderWalk.detouring && Detour(place)) return;
    SetState(Walk, way, way);
}

bool Hero::Detour(Vec2 place) {
    if (currentWorld == nullptr) return false;
    Vec2 step;
    // Under follow a place in a wall (the player's unit stands with its back to one) is
    // sought by way of the player's unit itself.
    Vec2 goal = place;
    if (!OpenCell(*currentWorld, goal) && playerAgent != nullptr && playerAgent != this)
        goal.Set(playerAgent->PositionX(), playerAgent->PositionY());
    if (!NextStepOnOpenCells(*currentWorld, Vec2(x, y), goal, &step)) return false;
    const int way = FacingToward(step.x - x, step.y - y);
    SetState(Walk, way, way);
    return true;
}

Vec2 Hero::OrderPlace() const {
    if (currentControls != nullptr && currentControls->Follow()) return FormationPlace();
    // FollowOrders has put the aim point (go to) or this hero's own place (hold) in the goal.
    return {static_cast<float>(goalX), static_cast<float>(goalY)};
}

Vec2 Hero::FormationPlace() const {
    int32_t slot = 0;  // team-mates loaded before this hero
    for (AgentNode* node = currentWorld == nullptr ? nullptr : currentWorld->Agents(); node != nullptr;
         node = node->next) {
        const Agent* other = node->object;
        if (other != this && other != playerAgent && other->Team() == team && other->IsAlive() &&
            other->Id() < id)
            ++slot;
    }
    float fx, fy;
    DirectionVector(playerAgent->Facing(), fx, fy);
    if (fx == 0.0f && fy == 0.0f) fy = -1.0f;  // a unit facing nowhere counts as facing north
    const float back = FORMATION_BACK + FORMATION_ROW * static_cast<float>(slot / 2);
    const float side = slot % 2 == 0 ? -FORMATION_SIDE : FORMATION_SIDE;
    // (-fy, fx) points to the right of the facing on a screen whose y grows downwards.
    return {static_cast<float>(playerAgent->X()) - fx * back - fy * side,
            static_cast<float>(playerAgent->Y()) - fy * back + fx * side};
}

bool Hero::TeamMateInTheWay(int way) const {
    if (currentWorld == nullptr) return false;
    float vx, vy;
    DirectionVector(way, vx, vy);
    const Box step = BodyAt(x + vx * speed, y + vy * speed);
    for (AgentNode* node = currentWorld->Agents(); node != nullptr; node = node->next) {
        const Agent* other = node->object;
        if (other == this || other->Team() != team || !other->IsAlive()) continue;
        // One already touching does not hold this hero where it is: it may step away.
        if (BoxesOverlap(&step, other->CollisionBox()) && !BoxesOverlap(collisionBox, other->CollisionBox()))
            return true;
    }
    return false;
}

void Hero::UpdateWounded() { wounded = fleeThreshold >= health ? 1 : 0; }

void Hero::ChooseMode() {
    if (Distance(static_cast<float>(goalX), static_cast<float>(goalY), x, y) <= ARRIVED) aiMode = Idle;
    target = FindNearestEnemy();
    if (target != nullptr) {
        if (wounded) {
            aiMode = Flee;
            goalX = static_cast<int32_t>(2.0f * x - static_cast<float>(target->X()));
            goalY = static_cast<int32_t>(2.0f * y - static_cast<float>(target->Y()));
        } else {
            aiMode = Engage;
            goalX = target->X();
            goalY = target->Y();
        }
    } else if (wounded && aiMode == Idle) {
        aiMode = Regroup;
    }
    if (aiMode == Regroup) {
        if (Agent* ally = FindNearestAlly()) {
            goalX = ally->X();
            goalY = ally->Y();
        }
    } else if (aiMode == Engage) {
        UpdateInRange();
    }
    if (aiMode != Idle) FaceGoal();
}

void Hero::UpdateInRange() {
    targetInRange = target != nullptr && Distance(x, y, static_cast<float>(target->X()),
                                                  static_cast<float>(target->Y())) <= sightRange;
}

bool Hero::Hear(const BoardEvent& event) {
    switch (event.kind) {
        case 0:
            if ((wounded && aiMode != Flee) || (!wounded && aiMode != Engage && aiMode != Investigate)) {
                goalX = event.x;
                goalY = event.y;
                aiMode = GoToEvent;
            }
            return true;
        case 1:
        case 2:
            if (wounded) {
                aiMode = Flee;
                goalX = static_cast<int32_t>(2.0f * x - static_cast<float>(event.x));
                goalY = static_cast<int32_t>(2.0f * y - static_cast<float>(event.y));
            } else if (event.kind == 2) {
                aiMode = Investigate;
                goalX = event.x;
                goalY = event.y;
            }
            return true;
        default:
            return false;
    }
}

void Hero::TakeBlow(int amount) {
    if (amount > 0) {
        int32_t lost = 0;
        for (int32_t loss : recentLoss) lost += loss;
        amount = std::min({amount, MOST_PER_BLOW, std::max(MOST_PER_WINDOW - lost, 0)});
        recentLoss[lossSlot] += amount;
        largestBlow = std::max(largestBlow, amount);
    }
    TakeDamage(amount);
}

void Hero::TakeDamage(int amount) {
    Wound(amount);
    if (health <= 0) Die();
}
