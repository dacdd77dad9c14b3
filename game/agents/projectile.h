// Shots that fly across the map (the red lizard's fire, the stone's rocks): built once with
// their shooter, fired again and again, flying straight at constant speed until they touch
// a blocked cell, the map edge or any object, where they stop and strike an enemy agent.
#pragma once

#include <cstdint>

#include "engine/wav.h"
#include "game/map/world.h"

class Projectile : public WorldObject {
public:
    // Inactive, with both boxes at (0, 0); the kind's constructor then calls Start and loads
    // its fire sound. The shooter adds the shot to the World with AddShot and owns it.
    Projectile(int32_t id, int32_t shooterId, int32_t shooterTeam, float damage, float speed);
    ~Projectile() override;  // deletes the animation

    // 0–2: as the world object's, and only while active.
    void Draw() override;
    void Animate() override;
    void UpdateImageBox() override;
    // 3: while active, one step of flight, filed again in the cells it now covers.
    virtual void Move();
    // 4: plays the fire sound and flies from (x, y) along (dx, dy) × speed, even when the
    // shot is still flying. (dx, dy) is not normalised: shooters pass a unit vector.
    virtual void Fire(float fromX, float fromY, float dx, float dy);
    // 5
    virtual bool IsActive() const { return active; }
    // 6: the hit test, called after Move while active: every cell under the box is looked
    // at; the first object met in a cell stops the shot, and an enemy agent that is not hurt
    // takes its damage and turns on the shooter.
    virtual void CheckHits();
    // 7: builds the kind's looping animation (owned by the shot) and resets it.
    virtual void LoadAnimation() = 0;

    // The collision box: width × height centred on (x, y).
    void UpdateCollisionBox();

    int32_t ShooterId() const { return shooterId; }
    int32_t ShooterTeam() const { return shooterTeam; }
    float Damage() const { return damage; }
    float Speed() const { return speed; }
    float DirX() const { return dirX; }
    float DirY() const { return dirY; }

protected:
    // The rest of construction, which needs the kind's LoadAnimation: the animation and the
    // collision box.
    void Start();

    int32_t shooterId;    // id of the agent that owns and fires it
    int32_t shooterTeam;  // agents of this team are never damaged
    float damage;         // dealt truncated to whole health points
    float speed;          // pixels per frame along (dirX, dirY)
    bool active = false;  // flying
    int32_t width = 28;   // collision box size, pixels
    int32_t height = 28;
    float dirX = 0.0f;  // direction of flight as given to Fire
    float dirY = 0.0f;
    SoundX fireSound;  // played by Fire; loaded by the kind
};
