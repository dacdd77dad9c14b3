// The current-level globals: pointers to the objects of the level being played, which the
// world, the agents and the screens read instead of being handed them. The level objects
// own what these point to and assign them; nothing else writes them.
#pragma once

#include <cstdint>

class Viewport;
class Controls;

// The camera every world and agent drawing routine converts through. Each level's
// constructor makes its own and makes it current (the shipped levels, built one after the
// other, end up sharing the one made last), and Level::RestoreGlobals sets it again when a
// level is entered. A level frees its own when it is destroyed, as a mission played from a
// folder is when another takes its place or the player leaves it; the pointer is then null
// until a level sets it again. Null also before the first level is constructed.
extern Viewport* currentViewport;

// The input flags of the level being played, refreshed by its Update at the start of every
// level frame and read by the player's agent and the level's debug toggles. Made, set and
// freed with each level like currentViewport.
extern Controls* currentControls;

class World;
class Agent;
class EventBoard;

// The World of the level being played. Set by Level::RestoreGlobals when a level is entered
// and by the level's loading while it builds its World; the level owns it. Null before the
// first level is loaded.
extern World* currentWorld;

// The agent the player steers. Chosen by the agents file (its first entry) when a level is
// loaded, handed on by the World when it dies or when the player switches unit or team, and
// saved and restored with the level. May be null (no player agent) and may point at a dead
// agent, which stays allocated for as long as its World.
extern Agent* playerAgent;

// The agent the player's agent last struck, shown in the heads-up display's second panel.
// Null until the first hit; saved and restored with the level like playerAgent.
extern Agent* shownTarget;

// The notice board of the level being played, built with its World; set like currentWorld.
extern EventBoard* eventBoard;

// Clock reading at the start of the frame being played (milliseconds). Set by run_frame once
// per frame; the event board stamps and expires its notices with it.
extern int32_t last_frame_clock;

// The six current-level pointers as they were when this was made; Restore puts them back.
// Kept across a level load that may fail, and by tests that build and destroy levels.
struct CurrentLevelPointers {
    World* world = currentWorld;
    Viewport* viewport = currentViewport;
    Controls* controls = currentControls;
    Agent* player = playerAgent;
    Agent* target = shownTarget;
    EventBoard* board = eventBoard;
    void Restore() const;
};
