// The common base of every unit that moves and fights: position and collision size, health
// and stamina, the hurt flash, death, the eight directions, the view shape (a circle and a
// cone), movement against walls and other agents, animation changes on every change of
// state, and the behaviour steps every kind's thinking is built from.
#pragma once

#include <cstdint>

#include "engine/image.h"
#include "engine/wav.h"
#include "game/map/agent_start.h"
#include "game/map/world.h"

struct BoardEvent;

// Direction codes, laid out like a numeric keypad; anything else means no direction.
enum Direction : int32_t {
    DIR_NONE = 0,
    DIR_NORTH_WEST = 1,
    DIR_NORTH = 2,
    DIR_NORTH_EAST = 3,
    DIR_WEST = 4,
    DIR_EAST = 5,
    DIR_SOUTH_WEST = 6,
    DIR_SOUTH = 7,
    DIR_SOUTH_EAST = 8,
};

// The states every kind shares; a kind may add its own after these.
enum AgentState : int32_t {
    Stand = 0,
    Walk = 1,
    Attack = 2,   // a one-shot animation; back to Stand when it is finished
    Special = 3,  // the hero's dodge, the beast's spit …; one-shot like Attack
};

// Plays a unit's sound once from its start. A sound left empty (a kind without a hurt sound,
// say) plays nothing: handing it to the engine would make a buffer of no samples and report
// a sound failure at every hit.
void PlayUnitSound(SoundX& sound);

// Recomputes an object's image box and, when it changed and the object is filed in the
// current World's cells (`filed`), files it again under the new box. The World finds an
// object's cells from its boxes as they are when it is removed, so a box that changed while
// the object was filed would leave stale entries behind in the cells it covered before.
void RefileImageBox(WorldObject& object, bool filed);

// Where a kind's body is drawn, in pixels from the agent's point (its feet): the box of its
// standing pictures' opaque pixels, trimmed of the odd outflung limb. All zero: the body is
// the feet's box.
struct AgentBody {
    int32_t left, top, right, bottom;
};

// The constants each kind gives the base at construction.
struct AgentKindValues {
    int32_t health;            // maximum and starting health
    int32_t width;             // width of the feet's box in pixels (its height is always 20)
    float speed;               // pixels per frame when walking
    const char* portraitFile;  // loaded as DRAW_PLAIN
    AgentBody body = {};       // the collision box against other agents and shots
    const char* fallenLine = nullptr;  // the short line shown over its fall ("Beast down")
};

// Counts the frames of a walk that bring it no closer to where it goes. Stalled is called
// once a frame with the distance left; it says true once `limit` frames in a row came no
// closer than the closest before them. Reset starts a new walk.
struct ProgressWatch {
    float closest = -1.0f;  // the least distance of this walk; -1 before its first frame
    int32_t frames = 0;     // frames in a row no closer than that

    bool Stalled(float distance, int32_t limit);
    void Reset() { *this = ProgressWatch{}; }
};

// An agent's view test, for anything with a box: the box meets the viewer's awareness
// circle or either triangle of its sight cone, and no vision block of `world` crosses the
// line from the viewer's point to (px, py). Without a world only the view shape counts.
bool InView(const Agent& viewer, const Box* box, float px, float py, const World* world);

class Agent : public WorldObject {
public:
    // Runs the common part of construction from the kind's constants and the agent's start;
    // the kind's constructor then calls Start.
    Agent(const AgentKindValues& values, int32_t id, const AgentStart& start);
    ~Agent() override;

    // 0–2: the world object's operations. Draw shows hurtAnimation while hurt.
    void Draw() override;
    void Animate() override;
    void UpdateImageBox() override;
    // 3: the portrait at screen (sx, sy), drawn plain.
    virtual void DrawPortrait(int sx, int sy);
    const Image& Portrait() const { return portrait; }
    // The short line shown over its fall, or null.
    const char* FallenLine() const { return fallenLine; }
    // 4: the collision box: the kind's body at (x, y).
    virtual void UpdateCollisionBox();
    // 5: called once per frame by the level for every agent in the World's list.
    virtual void Update(bool playerControlled);
    // 6: the kind's behaviour while it is the player's agent.
    virtual void ControlByPlayer() = 0;
    // 7: the kind's behaviour while it acts alone.
    virtual void Think() = 0;
    // 8: whether the feet's box meets the map edge, a blocked cell or a tile object, or the
    // body meets another agent's body. An object that frees whoever stands in it (a puddle)
    // does not count where the feet overlapped it when the move began, so a puddle that
    // lands on an agent never holds it: it walks out, and is kept out once it is.
    virtual bool Collides();
    // 9: undoes the last move, keeping one axis where that is free.
    virtual void ResolveCollision();
    // 10: health += delta, clamped to 0 … maxHealth.
    virtual void ChangeHealth(int delta);
    // 11: hurt sound, health loss, hurt flash and, below 1 health, death.
    virtual void TakeDamage(int amount);
    virtual bool IsHurt() const { return hurt; }                                     // 12
    virtual bool IsAlive() const { return health > 0; }                              // 13
    virtual bool CanSee(const Agent& other) const;                                   // 14
    virtual int32_t GetListenTime() const { return listenTime; }                     // 15
    virtual int32_t GetListenMask() const { return listenMask; }                     // 16
    virtual void ScheduleListen(int32_t now) { listenTime = now + listenInterval; }  // 17
    // 18: reacts to an event of the board; true when the agent took it.
    virtual bool Hear(const BoardEvent& event) = 0;
    // 19: facing is neither moveDir nor next to it in the ring of directions.
    virtual bool IsOffFacing() const;
    // 20: the unit vector of a direction code; (0, 0) for no direction.
    virtual void DirectionVector(int code, float& vx, float& vy) const;
    // 21: selects the animations, stores the three values and restarts a changed animation.
    virtual void SetState(int state, int facing, int moveDir);
    // 22: builds every animation of the kind; called once, from Start.
    virtual void LoadAnimations() = 0;
    // 23: sets animation and hurtAnimation for a state and facing (either may become null).
    virtual void SelectAnimations(int state, int facing, int moveDir) = 0;
    // 24: turns facing and moveDir towards (goalX, goalY), with a 20-pixel dead zone.
    virtual void FaceGoal();
    // 25: a blow of another agent (a swipe, a bite, a shot, a stomp) that would take
    // `amount` health. The base takes it whole (TakeDamage); a kind may guard against it.
    virtual void TakeBlow(int amount) { TakeDamage(amount); }

    int32_t Team() const { return team; }
    int32_t Health() const { return health; }
    int32_t MaxHealth() const { return maxHealth; }
    int32_t Stamina() const { return stamina; }
    int32_t MaxStamina() const { return maxStamina; }
    int32_t State() const { return state; }
    int32_t Facing() const { return facing; }
    int32_t MoveDir() const { return moveDir; }
    int32_t GoalX() const { return goalX; }
    int32_t GoalY() const { return goalY; }
    float SightRange() const { return sightRange; }
    float AwarenessRadius() const { return awarenessRadius; }
    float FieldOfView() const { return fieldOfView; }
    float AttackDamage() const { return attackDamage; }
    float Speed() const { return speed; }
    Vec2 Forward() const { return forward; }
    Vec2 LeftEdge() const { return leftEdge; }
    Vec2 RightEdge() const { return rightEdge; }
    Agent* Target() const { return target; }
    Animation* HurtAnimation() const { return hurtAnimation; }
    AnimationFrame* CurrentFrame() const;  // of the animation being shown, or null
    int32_t HeldEventId() const { return heldEventId; }
    // Moves the agent to (newX, newY) from outside its own update (the stone's stomp shoves
    // agents so): out of the cells under the boxes it was filed with, to the new place with
    // fresh boxes, and back in. If it collides there, its own ResolveCollision slides it back
    // towards where it was shoved from, or returns it there; that place was its own a moment
    // ago, so a shove never leaves it overlapping another body that kept still.
    void Shove(float newX, float newY);

    // target = the agent; goal = its position in whole pixels. Null clears the target only.
    // Blows and shots call it on their victim, which then goes for its attacker's place even
    // when it cannot see it.
    void SetTarget(Agent* agent);
    static float Distance(float x1, float y1, float x2, float y2);
    // The body's box and the feet's box as they would be with the agent's point at (px, py).
    Box BodyAt(float px, float py) const;
    Box FeetAt(float px, float py) const;
    // Whether this agent, standing where it stands, meets the object: body against body for
    // another agent, feet against the box of anything else.
    bool Touches(const WorldObject& object) const;
    // The gap in pixels between this agent's body and another's (0 when they touch).
    float GapTo(const Agent& other) const;
    // The facing of an aim (dx, dy) away from the agent, in eight sectors whose edges lie at
    // about 22.5 and 67.5 degrees from the x axis; an aim on an edge takes the steeper
    // sector, an aim on the agent itself gives north.
    static int FacingToward(float dx, float dy);

protected:
    // The rest of construction, which needs the kind's operations: LoadAnimations, the
    // collision box, SetState(state, direction, direction) and the cone rotation. The kind
    // loads its sounds after it.
    void Start(int32_t state, int32_t direction);

    // The damage every kind's TakeDamage shares: health loss and the hurt flash; then, for
    // an agent without health, the death sound and the leaving of the World's lists and
    // cells, handing the player's control on when it was the player's agent.
    void Wound(int amount);
    void Die();
    // The cone looking along (ax, ay): forward sightRange long, the edges turned from it by
    // half the field of view. A zero or endless aim keeps the cone as it was.
    void SetCone(float ax, float ay);
    // hurtAnimation while hurt, else the current animation; either may be null.
    Animation* ShownAnimation() const;
    // Where a shot goes, as a vector from the agent: to the mouse's world point when
    // `atAimPoint` (the player's aim), else to the target; (0, 0) when there is neither.
    Vec2 ShotAim(bool atAimPoint) const;
    // Fires `shot` along (ax, ay) from one feet's width ahead of the agent, or farther where
    // the shot's box would still meet the body. An aim of no length fires nothing (and never
    // divides by zero).
    void LaunchAlong(Projectile* shot, float ax, float ay) const;

    void SaveSnapshot() { prevX = x, prevY = y; }
    void UpdateFacing(bool playerControlled);
    void UpdateViewCone(bool playerControlled);
    void ComputeConeRotation();
    Agent* FindNearestEnemy() const;
    Agent* FindNearestAlly() const;
    Agent* FindNearestWoundedAlly() const;
    // A target search: FindNearestEnemy, FindNearestWoundedAlly …
    using Search = Agent* (Agent::*)() const;
    // The self-driven monsters' goal: squad orders (follow, go to, hold) for the player's
    // team, else the target `search` finds, with the goal at it. The monster stands, its goal
    // on itself, when no order is in force, the search found nobody and no blow has sent it
    // after its attacker, or when it has walked 30 frames without coming any closer to its
    // goal; the search runs again next frame.
    void ChooseGoal(Search search = &Agent::FindNearestEnemy);
    // The order part of ChooseGoal: sets the goal from the order key held and returns true
    // while an order is in force (the player's agent exists, is of this team, and F, G or H
    // is held). Kinds that search differently call it and then run their own search.
    bool FollowOrders();
    void ApproachGoal();
    void WalkStep(int code);
    void RegenerateStamina();

    int32_t team;  // equal teams are allies
    int32_t health, maxHealth;
    int32_t stamina, maxStamina;  // both 100 at the start
    int32_t width, height;        // the feet's box size in pixels
    AgentBody body;               // the body's box, from the point
    Image portrait;
    const char* fallenLine;
    SoundX hurtSound, deathSound;  // a kind may leave one empty
    float attackDamage;
    float speed;                   // pixels per frame when walking
    float offFacingFactor = 0.7f;  // speed factor when not facing where it walks
    int32_t state = Stand, facing = DIR_NONE, moveDir = DIR_NONE;
    float prevX = 0, prevY = 0;  // position at the start of the current update
    bool hurt = false;
    int32_t hurtTimer = 0;  // frames left of the hurt flash
    int32_t hurtDuration = 2;
    Animation* hurtAnimation = nullptr;    // shown instead of the animation while hurt; not owned
    float sightRange;                      // length of the view cone, pixels
    float fieldOfView;                     // opening angle of the view cone, radians
    float awarenessRadius;                 // radius of the view circle, pixels
    float coneRotation[4] = {1, 0, 0, 1};  // cos h, −sin h, sin h, cos h; h = fieldOfView / 2
    Vec2 forward, leftEdge, rightEdge;     // view cone vectors from (x, y)
    int32_t listenTime = 0, listenInterval = 0, listenMask = 0;  // event board listening
    int32_t heldEventId = 0;        // the board event this agent posted; 0 for none
    Agent* target = nullptr;        // not owned
    int32_t goalX = 0, goalY = 0;   // whole pixels
    ProgressWatch walkProgress;     // of the walk to the goal; reset whenever it stops walking
    bool goingForAttacker = false;  // SetTarget gave the goal; kept until it sees a target or stands

    // Whether the agent could stand at (px, py): Collides there, the agent itself out of the
    // cells as it is during its own update. The agent stays where it was.
    bool FreeAt(float px, float py);
    // The first object this agent touches where it stands (Touches), scanning the cells
    // under its boxes; null for none.
    WorldObject* FirstTouched() const;

private:
    // Counts a walking frame that came no closer to the goal than any before it; true after
    // 30 in a row (walkProgress). Anything but walking starts the count afresh.
    bool WalkedWithoutProgress();
    // Stands where it is, with the goal on itself.
    void StandStill();
    // Whether the object frees whoever stands in it and the agent's feet overlapped it at
    // (prevX, prevY), where the move being tested began.
    bool StoodIn(const WorldObject& object) const;
    // The agent of the World's list nearest to this one (by its position in whole pixels)
    // among those `accept` admits; the earlier in the list wins a tie. Null for none.
    template <typename Accept>
    Agent* FindNearest(Accept accept) const;
};
