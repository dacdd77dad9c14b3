// The current-level globals: pointers to the objects of the level being played, which the
// world, the agents and the screens read instead of being handed them. The level objects
// own what these point to and assign them; nothing else writes them.
#pragma once

class Viewport;
class Controls;

// The camera every world and agent drawing routine converts through. Set by each level's
// constructor, which creates its viewport (the three levels end up sharing the one made
// last), and again by Level::RestoreGlobals when a level is entered. The viewport lives for
// the whole run. Null only before the first level is constructed.
extern Viewport* currentViewport;

// The input flags of the level being played, refreshed by its Update at the start of every
// level frame and read by the player's agent and the level's debug toggles. Set like
// currentViewport, by the level constructors and Level::RestoreGlobals; lives for the whole
// run. Null only before the first level is constructed.
extern Controls* currentControls;
