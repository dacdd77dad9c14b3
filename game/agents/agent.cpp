// The agent base: construction, the per-frame skeleton, facing and the view shape, the
// collision test and its slide, health, damage and death, state changes, the target
// searches and the behaviour steps (goal choice, approach, walking) every kind builds on.
#include "game/agents/agent.h"

#include <algorithm>
#include <cmath>

#include "engine/winDX.h"
#include "game/agents/event_board.h"
#include "game/agents/fight_notes.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/line_of_sight.h"
#include "game/map/viewport.h"

namespace {

constexpr int32_t AGENT_HEIGHT = 20;        // collision box height of every kind, pixels
constexpr int32_t START_STAMINA = 100;      // stamina and its maximum, every kind
constexpr int32_t HURT_FRAMES = 2;          // the hurt flash lasts until the second update after a hit
constexpr float OFF_FACING_FACTOR = 0.7f;   // walking speed while looking away from the way walked
constexpr float DIAGONAL = 0.707f;          // the diagonal directions' components, as the game has them
constexpr float GOAL_DEAD_ZONE = 20.0f;     // FaceGoal leaves an axis alone within this many pixels
constexpr int32_t NO_PROGRESS_FRAMES = 30;  // walking this long no closer to the goal, a monster stands

// The sector edges of UpdateFacing, in radians (about 22.5 and 67.5 degrees), as doubles.
constexpr double SHALLOW_EDGE = 0.392875;
constexpr double STEEP_EDGE = 1.1786249999999998;

// The ring of directions going round the compass; two codes next to each other in it are
// adjacent (the ring closes from 4 back to 1).
constexpr int32_t RING[8] = {DIR_NORTH_WEST, DIR_NORTH, DIR_NORTH_EAST, DIR_EAST,
                             DIR_SOUTH_EAST, DIR_SOUTH, DIR_SOUTH_WEST, DIR_WEST};

int RingIndex(int code) {
    for (int i = 0; i < 8; ++i) {
        if (RING[i] == code) return i;
    }
    return -1;
}

}  // namespace

void PlayUnitSound(SoundX& sound) {
    if (sound.data == nullptr || sound.frames <= 0) return;
    Zorva.PlaySound(&sound, false);
}

Agent::Agent(const AgentKindValues& values, int32_t id, const AgentStart& start)
    : WorldObject(OBJECT_AGENT, id, start.x, start.y),
      team(start.team),
      health(values.health),
      maxHealth(values.health),
      stamina(START_STAMINA),
      maxStamina(START_STAMINA),
      width(values.width),
      height(AGENT_HEIGHT),
      body(values.body),
      fallenLine(values.fallenLine),
      attackDamage(start.attackDamage),
      speed(values.speed),
      offFacingFactor(OFF_FACING_FACTOR),
      prevX(start.x),
      prevY(start.y),
      hurtDuration(HURT_FRAMES),
      sightRange(start.sightRange),
      fieldOfView(start.fieldOfView),
      awarenessRadius(start.awarenessRadius),
      goalX(static_cast<int32_t>(start.x)),
      goalY(static_cast<int32_t>(start.y)) {
    // The start's state and direction wait for the kind's constructor, which passes them to
    // Start once the kind's operations exist.
    if (values.portraitFile != nullptr) portrait.Load(values.portraitFile, DRAW_PLAIN);
}

Agent::~Agent() = default;

void Agent::Start(int32_t initialState, int32_t direction) {
    LoadAnimations();
    UpdateCollisionBox();
    SetState(initialState, direction, direction);
    ComputeConeRotation();
    // The cone is recomputed at every update; until the first one it looks the way the
    // agent faces, or north for an agent that faces no direction.
    float vx, vy;
    DirectionVector(facing, vx, vy);
    if (vx == 0.0f && vy == 0.0f) vy = -1.0f;
    SetCone(vx, vy);
}

// --- drawing ---------------------------------------------------------------------------

Animation* Agent::ShownAnimation() const { return hurt ? hurtAnimation : animation; }

AnimationFrame* Agent::CurrentFrame() const {
    Animation* shown = ShownAnimation();
    return shown == nullptr ? nullptr : shown->CurrentFrame();
}

void Agent::Draw() {
    Animation* shown = ShownAnimation();
    if (shown == nullptr || currentViewport == nullptr) return;
    const Viewport& view = *currentViewport;
    if (!view.IsAnimationVisible(X(), Y(), shown)) return;
    shown->Draw(X() - view.ViewX() + view.ScreenX(), Y() - view.ViewY() + view.ScreenY());
}

namespace {

bool SameBox(const Box& a, const Box& b) {
    const Vec2 a0 = a.TopLeft(), a3 = a.BottomRight(), b0 = b.TopLeft(), b3 = b.BottomRight();
    return a0.x == b0.x && a0.y == b0.y && a3.x == b3.x && a3.y == b3.y;
}

}  // namespace

void RefileImageBox(WorldObject& object, bool filed) {
    Box* imageBox = object.ImageBox();
    const Box before = *imageBox;
    object.UpdateImageBox();
    if (!filed || currentWorld == nullptr || SameBox(before, *imageBox)) return;
    // The cells are found from the boxes as they are now: take the object out under the box
    // it was filed with and file it again under the new one, so no cell keeps a stale entry.
    const Box after = *imageBox;
    *imageBox = before;
    currentWorld->RemoveFromCells(&object);
    *imageBox = after;
    currentWorld->PlaceInCells(&object);
}

void Agent::Animate() {
    if (animation == nullptr) return;
    // A dead agent is in no cell and stays out.
    RefileImageBox(*this, IsAlive());
    animation->Tick();
    // The hero's dodge is its own hurt animation, so it advances two ticks a frame.
    if (hurtAnimation != nullptr) hurtAnimation->Tick();
}

void Agent::UpdateImageBox() {
    const AnimationFrame* frame = CurrentFrame();
    if (frame == nullptr) {
        *imageBox = Box();
        return;
    }
    const float left = x + static_cast<float>(frame->x), top = y + static_cast<float>(frame->y);
    *imageBox =
        Box(left, left + static_cast<float>(frame->width), top, top + static_cast<float>(frame->height));
}

void Agent::DrawPortrait(int sx, int sy) { Zorva.DrawPlain(sx, sy, &portrait); }

void Agent::UpdateCollisionBox() { *collisionBox = BodyAt(x, y); }

Box Agent::FeetAt(float px, float py) const {
    const float halfWidth = static_cast<float>(width) / 2.0f, halfHeight = static_cast<float>(height) / 2.0f;
    return Box(px - halfWidth, px + halfWidth, py - halfHeight, py + halfHeight);
}

Box Agent::BodyAt(float px, float py) const {
    if (body.left == body.right || body.top == body.bottom) return FeetAt(px, py);
    return Box(px + static_cast<float>(body.left), px + static_cast<float>(body.right),
               py + static_cast<float>(body.top), py + static_cast<float>(body.bottom));
}

// --- the frame ---------------------------------------------------------------------------

void Agent::Update(bool playerControlled) {
    if (hurt) {
        --hurtTimer;
        if (hurtTimer <= 0) hurt = false;
    }
    SaveSnapshot();
    UpdateFacing(playerControlled);
    UpdateViewCone(playerControlled);
    if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
    if (playerControlled)
        ControlByPlayer();
    else
        Think();
    UpdateCollisionBox();
    // Filed under the picture at its new place, the box it will be taken out under next.
    UpdateImageBox();
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
}

int Agent::FacingToward(float dx, float dy) {
    if (dx == 0.0f) return dy > 0.0f ? DIR_SOUTH : DIR_NORTH;
    if (dy == 0.0f) return dx > 0.0f ? DIR_EAST : DIR_WEST;
    static const double shallow = std::tan(SHALLOW_EDGE), steep = std::tan(STEEP_EDGE);
    const double ratio = std::fabs(dy) / std::fabs(dx);
    if (ratio < shallow) return dx > 0.0f ? DIR_EAST : DIR_WEST;
    if (ratio < steep) {
        if (dx > 0.0f) return dy > 0.0f ? DIR_SOUTH_EAST : DIR_NORTH_EAST;
        return dy > 0.0f ? DIR_SOUTH_WEST : DIR_NORTH_WEST;
    }
    return dy > 0.0f ? DIR_SOUTH : DIR_NORTH;
}

void Agent::UpdateFacing(bool playerControlled) {
    if (!playerControlled) {
        facing = moveDir;
        return;
    }
    if (currentControls == nullptr) return;
    facing = FacingToward(currentControls->GetMouseWorldX() - x, currentControls->GetMouseWorldY() - y);
}

// --- sight ---------------------------------------------------------------------------------

void Agent::ComputeConeRotation() {
    const float half = fieldOfView / 2.0f;
    const float c = std::cos(half), s = std::sin(half);
    coneRotation[0] = c;
    coneRotation[1] = -s;
    coneRotation[2] = s;
    coneRotation[3] = c;
}

void Agent::SetCone(float ax, float ay) {
    const float length = std::sqrt(ax * ax + ay * ay);
    // A zero aim has no direction: the cone stays as it was (the circle still sees).
    if (length == 0.0f || !std::isfinite(length)) return;
    const float fx = ax * sightRange / length, fy = ay * sightRange / length;
    const float c = coneRotation[0], s = coneRotation[2];
    forward.Set(fx, fy);
    leftEdge.Set(c * fx + s * fy, -s * fx + c * fy);
    rightEdge.Set(c * fx - s * fy, s * fx + c * fy);
}

void Agent::UpdateViewCone(bool playerControlled) {
    float ax, ay;
    if (playerControlled) {
        if (currentControls == nullptr) return;
        ax = currentControls->GetMouseWorldX() - x;
        ay = currentControls->GetMouseWorldY() - y;
    } else {
        DirectionVector(facing, ax, ay);
    }
    SetCone(ax, ay);
}

// The view shape first (a few comparisons), then the line of sight, which walks the vision
// blocks.
bool InView(const Agent& viewer, const Box* box, float px, float py, const World* world) {
    if (box == nullptr) return false;
    const float x = viewer.PositionX(), y = viewer.PositionY();
    const Vec2 forward = viewer.Forward(), left = viewer.LeftEdge(), right = viewer.RightEdge();
    const float lx = x + left.x, ly = y + left.y, rx = x + right.x, ry = y + right.y;
    const bool inViewShape = BoxTouchesCircle(box, x, y, viewer.AwarenessRadius()) ||
                             BoxInTriangle(*box, x, y, lx, ly, rx, ry) ||
                             BoxInTriangle(*box, x + forward.x, y + forward.y, lx, ly, rx, ry);
    return inViewShape && (world == nullptr || HasLineOfSight(*world, Vec2(x, y), Vec2(px, py)));
}

bool Agent::CanSee(const Agent& other) const {
    return InView(*this, other.CollisionBox(), other.x, other.y, currentWorld);
}

// --- directions ----------------------------------------------------------------------------

void Agent::DirectionVector(int code, float& vx, float& vy) const {
    switch (code) {
        case DIR_NORTH_WEST:
            vx = -DIAGONAL, vy = -DIAGONAL;
            return;
        case DIR_NORTH:
            vx = 0.0f, vy = -1.0f;
            return;
        case DIR_NORTH_EAST:
            vx = DIAGONAL, vy = -DIAGONAL;
            return;
        case DIR_WEST:
            vx = -1.0f, vy = 0.0f;
            return;
        case DIR_EAST:
            vx = 1.0f, vy = 0.0f;
            return;
        case DIR_SOUTH_WEST:
            vx = -DIAGONAL, vy = DIAGONAL;
            return;
        case DIR_SOUTH:
            vx = 0.0f, vy = 1.0f;
            return;
        case DIR_SOUTH_EAST:
            vx = DIAGONAL, vy = DIAGONAL;
            return;
        default:
            vx = 0.0f, vy = 0.0f;
            return;
    }
}

bool Agent::IsOffFacing() const {
    const int walk = RingIndex(moveDir);
    if (walk < 0) return true;
    const int look = RingIndex(facing);
    if (look < 0) return true;
    const int apart = (look - walk + 8) % 8;
    return !(apart == 0 || apart == 1 || apart == 7);
}

// --- collisions ----------------------------------------------------------------------------

namespace {

// The cells of the World that a box covers, clamped to the map; empty when it lies outside.
struct CellSpan {
    int32_t top, bottom, left, right;
};

CellSpan CellsOf(const World& world, const Box& box) {
    const auto cell = [](float pixel) { return static_cast<int32_t>(std::floor(pixel / CELL_SIZE)); };
    return CellSpan{std::max(cell(box.TopLeft().y), 0), std::min(cell(box.BottomLeft().y), world.Rows() - 1),
                    std::max(cell(box.TopLeft().x), 0),
                    std::min(cell(box.TopRight().x), world.Columns() - 1)};
}

Box Around(const Box& a, const Box& b) {
    return Box(std::min(a.TopLeft().x, b.TopLeft().x), std::max(a.TopRight().x, b.TopRight().x),
               std::min(a.TopLeft().y, b.TopLeft().y), std::max(a.BottomLeft().y, b.BottomLeft().y));
}

}  // namespace

bool Agent::Collides() {
    World* world = currentWorld;
    if (world == nullptr) return false;
    // The ground: the feet's box against the map edge and the blocked cells.
    const Box feet = FeetAt(x, y);
    const int32_t top = static_cast<int32_t>(feet.TopLeft().y);
    const int32_t bottom = static_cast<int32_t>(feet.BottomLeft().y);
    const int32_t left = static_cast<int32_t>(feet.TopLeft().x);
    const int32_t right = static_cast<int32_t>(feet.TopRight().x);
    for (int32_t i = top / CELL_SIZE; i <= bottom / CELL_SIZE; ++i) {
        for (int32_t j = left / CELL_SIZE; j <= right / CELL_SIZE; ++j) {
            // A negative pixel edge collides even though truncation gives cell 0.
            if (top < 0 || i < 0 || i >= world->Rows() || left < 0 || j < 0 || j >= world->Columns())
                return true;
            if (!world->IsWalkable(i, j)) return true;
        }
    }
    return FirstTouched() != nullptr;
}

WorldObject* Agent::FirstTouched() const {
    World* world = currentWorld;
    if (world == nullptr) return nullptr;
    const CellSpan span = CellsOf(*world, Around(*collisionBox, FeetAt(x, y)));
    for (int32_t i = span.top; i <= span.bottom; ++i) {
        for (int32_t j = span.left; j <= span.right; ++j) {
            for (ObjectNode* node = world->CollisionList(i, j); node != nullptr; node = node->next) {
                WorldObject& object = *node->object;
                // An agent's own shots and puddles carry its id: they never block it.
                if (object.Id() == id || &object == this) continue;
                if (Touches(object) && !StoodIn(object)) return &object;
            }
        }
    }
    return nullptr;
}

bool Agent::Touches(const WorldObject& object) const {
    if (object.Kind() == OBJECT_AGENT) return BoxesOverlap(object.CollisionBox(), collisionBox);
    const Box feet = FeetAt(x, y);
    return BoxesOverlap(object.CollisionBox(), &feet);
}

float Agent::GapTo(const Agent& other) const {
    const Box* a = collisionBox;
    const Box* b = other.collisionBox;
    const float gapX = std::max({b->TopLeft().x - a->TopRight().x, a->TopLeft().x - b->TopRight().x, 0.0f});
    const float gapY =
        std::max({b->TopLeft().y - a->BottomLeft().y, a->TopLeft().y - b->BottomLeft().y, 0.0f});
    return std::sqrt(gapX * gapX + gapY * gapY);
}

bool Agent::FreeAt(float px, float py) {
    const float keptX = x, keptY = y;
    x = px;
    y = py;
    UpdateCollisionBox();
    const bool free = !Collides();
    x = keptX;
    y = keptY;
    UpdateCollisionBox();
    return free;
}

bool Agent::StoodIn(const WorldObject& object) const {
    if (!object.FreesWhoStandsIn()) return false;
    const Box before = FeetAt(prevX, prevY);
    return BoxesOverlap(object.CollisionBox(), &before);
}

void Agent::ResolveCollision() {
    if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
    const float movedX = x;
    // Keep only the vertical move, then only the horizontal one, else go back to where the
    // frame began, whether that collides or not.
    x = prevX;
    UpdateCollisionBox();
    if (Collides()) {
        y = prevY;
        x = movedX;
        UpdateCollisionBox();
        if (Collides()) {
            x = prevX;
            UpdateCollisionBox();
        }
    }
    UpdateImageBox();
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
}

void Agent::Shove(float newX, float newY) {
    if (currentWorld != nullptr) currentWorld->RemoveFromCells(this);
    // A blocked shove is undone towards the place it started from, not towards where the
    // agent's last update began: that place may since have been taken by another agent.
    SaveSnapshot();
    x = newX;
    y = newY;
    UpdateCollisionBox();
    UpdateImageBox();
    if (currentWorld != nullptr) currentWorld->PlaceInCells(this);
    if (Collides()) ResolveCollision();
}

// --- health --------------------------------------------------------------------------------

void Agent::ChangeHealth(int delta) {
    // In 64 bits, so that no delta can wrap around.
    const int64_t changed = static_cast<int64_t>(health) + delta;
    health = static_cast<int32_t>(changed < 0 ? 0 : changed > maxHealth ? maxHealth : changed);
}

void Agent::TakeDamage(int amount) {
    PlayUnitSound(hurtSound);
    Wound(amount);
    if (health < 1) Die();
}

void Agent::Wound(int amount) {
    ChangeHealth(-amount);
    hurt = true;
    hurtTimer = hurtDuration;
    NoteHit(*this);
}

void Agent::Die() {
    NoteDeath(*this);
    PlayUnitSound(deathSound);
    if (currentWorld == nullptr) return;
    currentWorld->RemoveFromCells(this);
    currentWorld->RemoveAgent(this);
    if (playerAgent == this) currentWorld->SelectNextAgent();
}

// --- state -----------------------------------------------------------------------------------

void Agent::SetState(int newState, int newFacing, int newMoveDir) {
    Animation* previous = animation;
    SelectAnimations(newState, newFacing, newMoveDir);
    state = newState;
    facing = newFacing;
    moveDir = newMoveDir;
    if (animation != nullptr && animation != previous) {
        animation->Reset();
        if (hurtAnimation != nullptr) hurtAnimation->Reset();
    }
    if (heldEventId > 0) {
        if (eventBoard != nullptr) eventBoard->Withdraw(heldEventId);
        heldEventId = 0;
    }
}

void Agent::FaceGoal() {
    const float gx = static_cast<float>(goalX), gy = static_cast<float>(goalY);
    const int column = gx > x + GOAL_DEAD_ZONE ? 2 : gx < x - GOAL_DEAD_ZONE ? 0 : 1;
    const int row = gy > y + GOAL_DEAD_ZONE ? 2 : gy < y - GOAL_DEAD_ZONE ? 0 : 1;
    static constexpr int32_t CODES[3][3] = {
        {DIR_NORTH_WEST, DIR_NORTH, DIR_NORTH_EAST},
        {DIR_WEST, DIR_NONE, DIR_EAST},
        {DIR_SOUTH_WEST, DIR_SOUTH, DIR_SOUTH_EAST},
    };
    const int32_t code = CODES[row][column];
    if (code == DIR_NONE) return;
    facing = code;
    moveDir = code;
}

// --- searches ----------------------------------------------------------------------------------

float Agent::Distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

void Agent::SetTarget(Agent* agent) {
    target = agent;
    goingForAttacker = agent != nullptr;
    if (agent == nullptr) return;
    goalX = agent->X();
    goalY = agent->Y();
}

template <typename Accept>
Agent* Agent::FindNearest(Accept accept) const {
    if (currentWorld == nullptr) return nullptr;
    Agent* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (AgentNode* node = currentWorld->Agents(); node != nullptr; node = node->next) {
        Agent* candidate = node->object;
        if (!accept(*candidate)) continue;
        const float d =
            Distance(x, y, static_cast<float>(candidate->X()), static_cast<float>(candidate->Y()));
        // Strictly nearer only: of two at the same distance the earlier in the list stays.
        if (nearest == nullptr || d < nearestDistance) {
            nearest = candidate;
            nearestDistance = d;
        }
    }
    return nearest;
}

Agent* Agent::FindNearestEnemy() const {
    return FindNearest(
        [this](const Agent& other) { return other.health > 0 && CanSee(other) && other.team != team; });
}

Agent* Agent::FindNearestAlly() const {
    return FindNearest([this](const Agent& other) {
        return &other != this && other.IsAlive() && other.team == team && CanSee(other);
    });
}

Agent* Agent::FindNearestWoundedAlly() const {
    return FindNearest([this](const Agent& other) {
        return &other != this && other.IsAlive() && other.team == team && CanSee(other) &&
               other.health != other.maxHealth;
    });
}

// --- behaviour steps ---------------------------------------------------------------------------

bool Agent::FollowOrders() {
    if (playerAgent == nullptr || playerAgent->team != team || currentControls == nullptr) return false;
    const Controls& controls = *currentControls;
    if (controls.Follow()) {
        goalX = playerAgent->X();
        goalY = playerAgent->Y();
    } else if (controls.GoTo()) {
        goalX = static_cast<int32_t>(controls.GetMouseWorldX());
        goalY = static_cast<int32_t>(controls.GetMouseWorldY());
    } else if (controls.Hold()) {
        goalX = X();
        goalY = Y();
    } else {
        return false;
    }
    return true;
}

Vec2 Agent::ShotAim(bool atAimPoint) const {
    if (atAimPoint && currentControls != nullptr)
        return {currentControls->GetMouseWorldX() - x, currentControls->GetMouseWorldY() - y};
    if (!atAimPoint && target != nullptr)
        return {static_cast<float>(target->X()) - x, static_cast<float>(target->Y()) - y};
    return {0.0f, 0.0f};
}

void Agent::LaunchAlong(Projectile* shot, float ax, float ay) const {
    // Agents stand on cell centres, so an aim along a row or a column is common: it fires
    // like any other. Only an aim of no length has no direction.
    const float length = std::sqrt(ax * ax + ay * ay);
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const float ux = ax / length, uy = ay / length;
    // One feet's width ahead, and far enough that the shot's box starts clear of the body
    // (a tall body reaches far up): the shot would stop on its own shooter.
    const Box body = BodyAt(0.0f, 0.0f);
    const Box* shotBox = shot->CollisionBox();
    const float halfX = (shotBox->TopRight().x - shotBox->TopLeft().x) / 2.0f;
    const float halfY = (shotBox->BottomLeft().y - shotBox->TopLeft().y) / 2.0f;
    const float edgeX = (ux > 0.0f ? body.TopRight().x : -body.TopLeft().x) + halfX;
    const float edgeY = (uy > 0.0f ? body.BottomLeft().y : -body.TopLeft().y) + halfY;
    const float clearX = ux != 0.0f ? edgeX / std::fabs(ux) : edgeY / std::fabs(uy);
    const float clearY = uy != 0.0f ? edgeY / std::fabs(uy) : clearX;
    const float reach = std::max(static_cast<float>(width), std::min(clearX, clearY) + 1.0f);
    shot->Fire(x + ux * reach, y + uy * reach, ux, uy);
}

void Agent::ChooseGoal(Search search) {
    const bool ordered = FollowOrders();
    if (!ordered) {
        target = (this->*search)();
        if (target != nullptr) {
            goalX = target->X();
            goalY = target->Y();
            goingForAttacker = false;
        }
    }
    // With nothing to go for, or pressed against a wall or another unit, it stands rather
    // than push on; it looks again next frame. An attacker it cannot see is something to go
    // for: it walks to where the blow came from.
    const bool stuck = WalkedWithoutProgress();
    if ((!ordered && target == nullptr && !goingForAttacker) || stuck) StandStill();
}

bool ProgressWatch::Stalled(float distance, int32_t limit) {
    if (closest < 0.0f || distance < closest) {
        closest = distance;
        frames = 0;
        return false;
    }
    return ++frames >= limit;
}

bool Agent::WalkedWithoutProgress() {
    if (state != Walk) {
        walkProgress.Reset();
        return false;
    }
    return walkProgress.Stalled(Distance(x, y, static_cast<float>(goalX), static_cast<float>(goalY)),
                                NO_PROGRESS_FRAMES);
}

void Agent::StandStill() {
    goalX = X();
    goalY = Y();
    goingForAttacker = false;
    if (state == Walk) SetState(Stand, facing, moveDir);
    walkProgress.Reset();
}

void Agent::ApproachGoal() {
    const int32_t offX = static_cast<int32_t>(x - static_cast<float>(goalX));
    const int32_t offY = static_cast<int32_t>(y - static_cast<float>(goalY));
    if (static_cast<float>(std::abs(offX)) <= speed && static_cast<float>(std::abs(offY)) <= speed) {
        SetState(Stand, facing, moveDir);
        return;
    }
    FaceGoal();
    SetState(Walk, facing, moveDir);
}

void Agent::WalkStep(int code) {
    float vx, vy;
    DirectionVector(code, vx, vy);
    const float step = IsOffFacing() ? speed * offFacingFactor : speed;
    x += vx * step;
    y += vy * step;
}

void Agent::RegenerateStamina() {
    stamina += 1;
    if (stamina > maxStamina) stamina = maxStamina;
}
