// The short-lived pictures of a fight, kept by the World and drawn with it: the tracer of each
// soldier's instant shot with a small impact where it lands, the flash of an agent that was
// hit with its spark, the death of an agent (it falls and darkens under a short line naming
// it) and the remains it leaves on the ground for the rest of the level, and the thin health
// bar over every wounded agent the player sees. A hit must never read as a death: the hit is
// bright and brief, the death dark and lasting. Drawing only: nothing here changes a rule of play,
// and a dead agent has left the World's lists before its death is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "game/agents/fight_notes.h"

class Agent;
class ShadowMask;
class Viewport;

class FightEffects {
public:
    static constexpr int32_t TRACER_FRAMES = 3;     // a tracer shows for three frames, fading
    static constexpr int32_t IMPACT_PICTURES = 3;   // one frame each
    static constexpr int32_t FLASH_FRAMES = 3;      // a hit agent flashes white, fading fast
    static constexpr int32_t FLASH_GAP = 8;         // the least frames from one flash to the next
    static constexpr int32_t SPARK_FRAMES = 2;      // the spark on a hit body, its first frames
    static constexpr int32_t DEATH_FRAMES = 15;     // about half a second at 29 frames a second
    static constexpr int32_t DUST_PICTURES = 4;     // the puff of a death, over its frames
    static constexpr int32_t LINE_FRAMES = 30;      // "… down" stays over a fall for a second
    static constexpr int32_t FALLEN_TARGET_FRAMES = 30;  // the target panel keeps its fallen one
    static constexpr int32_t MOST_BODIES = 32;      // remains stay; the oldest go first beyond this
    static constexpr float DEAD_LIGHT = 0.35f;      // how bright a fallen body is drawn
    static constexpr int32_t MOST_TRACERS = 32;

    FightEffects();

    // Loads the pictures the first time (each World loads its own, with the display's format
    // known); later calls do nothing.
    void LoadPictures();
    // Forgets every effect (the World being cleared, or a level entered afresh).
    void Clear();

    void AddShot(float fromX, float fromY, float toX, float toY);
    void AddHit(const Agent& agent);
    // `seen`: the player's side saw it fall, so its death is played; its remains are left
    // either way (they lie on the ground, under the shadows).
    void AddDeath(const Agent& agent, bool seen);

    // The agent was drawn this frame: its picture is remembered, so that an agent falling
    // in a pose its kind draws no picture for still leaves the one last seen.
    void NoteShown(const Agent& agent);

    // One frame on: every effect ages by one and those that are over are dropped.
    void Tick();

    // The remains lying on the ground, after the ground and before the shadows, which hide
    // them as they hide the ground.
    void DrawRemains(const Viewport& viewport) const;
    // The flash over an agent just drawn, when it was hit a moment ago.
    void DrawFlash(const Agent& agent, const Viewport& viewport) const;
    // Dying agents, tracers and impacts, after the objects; none of their pixels lands on
    // the black of the mask. `kept` is storage reused from frame to frame.
    void DrawOver(const Viewport& viewport, const ShadowMask& mask, std::vector<uint16_t>& kept) const;

    // What is in play, for tests.
    size_t TracerCount() const { return tracers.size(); }
    size_t BodyCount() const { return bodies.size(); }
    bool IsFlashing(const Agent& agent) const;

    // The agent the target panel showed when it fell, for a second after its fall; else null.
    const Agent* FallenTarget() const {
        return fallenTarget != nullptr && fallenAge < FALLEN_TARGET_FRAMES ? fallenTarget : nullptr;
    }

private:
    struct Tracer {
        float fromX, fromY, toX, toY;  // world pixels: the muzzle and where the shot lands
        int32_t age;                   // frames since it was fired
    };
    struct Flash {
        const Agent* agent;  // not owned; lives as long as the World
        int32_t age;         // frames since the blow that started it
    };
    // The last picture an agent was drawn with.
    struct Shown {
        const Agent* agent;        // not owned; lives as long as the World
        const Image* picture;      // not owned: the agent's own
        int32_t offsetX, offsetY;  // of the picture from the reference point
    };
    // A fallen agent: the picture it showed when it fell, played as its death and then lying
    // as its remains; without one only the dust and the mark are drawn.
    struct Body {
        const Image* picture;      // not owned: the agent's own (it lives as long as the World), or null
        int32_t offsetX, offsetY;  // of the picture from the reference point
        float x, y;                // world pixels of the reference point
        int32_t age;               // frames since it fell
        bool seen;                 // its death is played
        const char* line;          // its kind's "… down", or null
    };

    std::vector<Tracer> tracers;
    std::vector<Flash> flashes;
    std::vector<Body> bodies;
    std::vector<Shown> shown;
    const Agent* fallenTarget = nullptr;  // not owned; lives as long as the World
    int32_t fallenAge = 0;                // frames since it fell
    bool loaded = false;
    Image impact[IMPACT_PICTURES];
    Image dust[DUST_PICTURES];
    Image stain;  // the mark under remains
};

// The thin bar over an agent that is below full health: its screen rectangle's top-left
// corner and width are given; the bar shows the health left in green, yellow or red.
void DrawHealthBar(int32_t left, int32_t top, int32_t width, int32_t health, int32_t maxHealth,
                   const Viewport& viewport);

// The outline of a picture drawn with its top-left corner at screen (x, y): every opaque pixel
// with a transparent or outside neighbour (of four) is painted in `word`, within the view.
void DrawPictureOutline(const Image& picture, int32_t x, int32_t y, uint16_t word, const Viewport& viewport);

// The screen rectangle [left, right) × [top, bottom), cut to the screen, darkened to `light`
// (0 … 1) of its brightness: how a panel shows what is dead.
void DarkenRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, float light);
