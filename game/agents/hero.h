// The squad soldier the player normally drives: walks with the movement keys, aims and shoots
// instantly at the mouse, dodges with a dash; acting alone it obeys the squad orders, engages
// the nearest enemy it sees, flees when badly wounded and falls back to its nearest ally.
#pragma once

#include <cstdint>

#include "engine/wav.h"
#include "game/agents/agent.h"

// What a hero acting alone is doing.
enum HeroMode : int32_t {
    Engage = 0,       // an enemy in sight, not wounded: go for it, shoot when in range
    Investigate = 1,  // go to where a kind-2 event was heard
    GoToEvent = 2,    // go to where a kind-0 event was heard
    Flee = 3,         // wounded with an enemy in sight: run to the point mirrored through the hero
    Regroup = 4,      // wounded with no enemy in sight: go to the nearest visible ally
    Idle = 6,         // the goal is reached; stand unless an order is in force
};

constexpr int32_t HERO_STATES = 4;  // Stand, Walk, Attack, Special
constexpr int32_t HERO_GROUPS = 4;  // facing groups N, W, E, S

class Hero : public Agent {
public:
    Hero(int32_t id, const AgentStart& start);
    ~Hero() override;  // deletes the 28 animations

    // Starts a new frame of the soldier's blow guard, then the base update.
    void Update(bool playerControlled) override;
    void ControlByPlayer() override;
    void Think() override;
    // The player's unit walking into a standing team-mate asks it to give way, then slides
    // back as every agent does.
    void ResolveCollision() override;
    // No hurt sound: health loss, the hurt flash and, without health, death.
    void TakeDamage(int amount) override;
    // A soldier never loses more than MOST_PER_BLOW to one blow, nor more than
    // MOST_PER_WINDOW to all blows of the last GUARD_FRAMES updates: what a blow would take
    // beyond that it keeps. The rest goes to TakeDamage.
    void TakeBlow(int amount) override;
    bool Hear(const BoardEvent& event) override;
    void LoadAnimations() override;
    // Facing group N for 2; E for 3, 5, 8; S for 7; W for 1, 4, 6. Any other facing or a
    // state outside 0 … 3 leaves both animations null.
    void SelectAnimations(int state, int facing, int moveDir) override;

    // The player's shot lands at once at the aim point; a hero acting alone rolls against
    // its target instead.
    void Shoot(bool playerControlled);
    void UpdateWounded();
    void ChooseMode();
    void UpdateInRange();

    int32_t Wounded() const { return wounded; }
    int32_t AiMode() const { return aiMode; }
    int32_t FleeThreshold() const { return fleeThreshold; }
    bool TargetInRange() const { return targetInRange; }

    // Asks this hero, acting alone, to step out of the way of a team-mate walking along
    // (dx, dy): for the next GIVE_WAY_FRAMES updates it steps aside off that line.
    void GiveWay(const Agent& asker, float dx, float dy);
    bool GivingWay() const { return giveWayFrames > 0; }
    // The most health one blow has taken from this soldier since it was built.
    int32_t LargestBlowTaken() const { return largestBlow; }

    // The hit roll of the heroes acting alone: shots counted together by every hero, back to
    // 0 at each hit and whenever a hero is built (a level is loaded).
    static int32_t ShotCounter() { return shotCounter; }

    static constexpr int32_t MOST_PER_BLOW = 35;    // health one blow may take from a soldier
    static constexpr int32_t MOST_PER_WINDOW = 50;  // health all blows may take in the window
    static constexpr int32_t GUARD_FRAMES = 15;     // the window, in updates
    static constexpr int32_t GIVE_WAY_FRAMES = 8;   // updates a mate keeps stepping aside

    // The shots the player aimed, and those of them that struck and wounded, since the game
    // last set them to 0 (the mission's figures, game/level/mission_stats.cpp).
    static int32_t aimedShots;
    static int32_t aimedHits;

private:
    static int32_t shotCounter;
    friend struct HeroTestAccess;  // the tests set the roll

    // One step aside while giving way; false when neither side nor ahead is free.
    bool StepAside();
    // Under an order, a mate that came no closer for NO_CLOSER_FRAMES walks round what holds
    // it: the next cell of the shortest way over open cells. False when there is none.
    bool Detour(Vec2 place);
    // The decision of a standing or walking hero acting alone.
    void Decide(bool orderInForce);
    void ShootAtAim();
    void ShootAtTarget();
    // Under a squad order: walks to the order's place and stands once it is within 20
    // pixels of it or once a team-mate blocks the next step. Having come no closer for 15
    // frames it detours along the open cells; no closer for 60 more, it stands until the
    // place moves on.
    void GoToOrderPlace();
    // Where the order held puts this hero: under follow its place in the formation behind
    // the player's unit, under go-to the aim point, under hold where it stands.
    Vec2 OrderPlace() const;
    // Behind the player's unit, as it faces: the squad's first two mates (in load order)
    // left and right of its back, the next two a row further back, and so on.
    Vec2 FormationPlace() const;
    // Whether a step along `way` would bring this hero against a living team-mate.
    bool TeamMateInTheWay(int way) const;

protected:
    Animation* animations[HERO_STATES][HERO_GROUPS] = {};      // owned
    Animation* hurtAnimations[HERO_STATES][HERO_GROUPS] = {};  // owned, except the dodge's, which
                                                               // is the dodge animation itself
    SoundX shootSound, dodgeSound;
    int32_t wounded = 0;         // 1 while health is at or below fleeThreshold
    int32_t aiMode = Idle;       // HeroMode
    int32_t fleeThreshold = 0;   // maxHealth × 30 / 100
    bool targetInRange = false;  // the target is within sightRange

    // The walk to an order's place; started afresh when no order is held or the place moves
    // more than 20 pixels from where the walk began.
    struct OrderWalk {
        bool started = false;
        Vec2 anchor;             // the place as it was when this walk began
        ProgressWatch progress;  // of this walk
        bool detouring = false;  // no closer for 15 frames: walks round along the open cells
        bool givenUp = false;    // no closer even so: stands until the place moves
    };
    OrderWalk orderWalk;

    int32_t giveWayFrames = 0;              // updates left of giving way
    Vec2 giveWayAlong;                      // the way the team-mate walks, a unit vector
    Vec2 giveWayFrom;                       // where the team-mate stood when it asked
    float giveWaySide = 0.0f;               // +1 left of its way, −1 right, 0 not yet chosen
    int32_t recentLoss[GUARD_FRAMES] = {};  // health lost in each of the last updates
    int32_t lossSlot = 0;                   // recentLoss's slot of this update
    int32_t largestBlow = 0;                // see LargestBlowTaken
};
