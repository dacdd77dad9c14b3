// The beast: a melee monster that walks up to the nearest enemy it can see and swipes at it
// from close range. Driven by the player it can also spit, leaving a puddle 64 pixels in
// front of it that blocks everyone but the beast; it keeps three and moves the oldest.
#pragma once

#include "game/agents/agent.h"

// A puddle on the floor: scenery of the beast's id (so the beast walks over it) with its own
// copy of the floor animation. It lies nowhere until the first spit places it.
class Puddle : public WorldObject {
public:
    Puddle(int32_t id, Animation* floor);
    ~Puddle() override;

    // Out of the cells, to the point, a 64 × 64 collision box around it, and back in.
    void PlaceAt(float px, float py);
    bool Placed() const { return placed; }
    Puddle* Next() const { return next; }
    // An agent the puddle lands on walks out of it.
    bool FreesWhoStandsIn() const override { return true; }

private:
    friend class Beast;
    bool placed = false;     // filed in the World's cells since its first spit
    Puddle* next = nullptr;  // the ring of the beast's three puddles
};

class Beast : public Agent {
public:
    Beast(int32_t id, const AgentStart& start);
    ~Beast() override;

    // Walk on the keys; swipe on the left button, spit on the right one.
    void ControlByPlayer() override;
    // Seek the nearest enemy and swipe at it within 64 pixels. A beast acting alone never spits.
    void Think() override;
    // The beast takes no board events.
    bool Hear(const BoardEvent& event) override;
    // Stand, walk, swipe and spit in four picture directions, each with its hurt twin.
    void LoadAnimations() override;
    // Picture direction N for facing 2, E for 3, 5, 8, S for 7, W for 1, 4, 6; states 0 … 3.
    void SelectAnimations(int state, int facing, int moveDir) override;

    // Strikes one enemy, hurt or not: `aimedAt` when it is a living enemy within 64 pixels
    // (the self-driven beast aims its swipe at its target so), else the first enemy in the
    // World's agent list that stands in the 64-pixel box in front of the beast (its moveDir;
    // diagonals use their east or west box).
    void Swipe(Agent* aimedAt = nullptr);
    // Moves the oldest puddle 64 pixels in front of the beast (its moveDir).
    void PlaceSpit();

    Puddle* Puddles() const { return puddles[0]; }  // the first of the ring
    Puddle* NextPuddle() const { return nextPuddle; }

private:
    // Stand or Walk: swipe at the target when it is within reach and stamina allows, else
    // approach.
    void Decide();
    // Whether the agent (at its position in whole pixels) is within the 64-pixel reach.
    bool InReach(const Agent& other) const;
    // The blow: the struck agent turns on the beast and loses attackDamage; the player's
    // beast shows it.
    void Strike(Agent* other);
    // The player's choice from Stand or Walk: swipe, spit, walk or stand.
    void Act(int keysDir);
    // Attack and Special end when their animation has played; a spit then lands.
    void FinishOneShot();

    Puddle* puddles[3] = {};           // owned; a ring, first → second → third → first
    Puddle* nextPuddle = nullptr;      // the puddle the next spit moves
    Animation* animations[4][4] = {};  // [state][N, W, E, S]; owned
    Animation* hurtAnimations[4][4] = {};
    SoundX swipeSound, spitSound;  // played when a swipe or a spit starts
};
