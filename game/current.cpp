// The current-level globals. Plain pointers, constant-initialised, so they hold null from
// the start of static construction whatever order the other files are constructed in.
#include "game/current.h"

constinit Viewport* currentViewport = nullptr;
constinit Controls* currentControls = nullptr;
constinit World* currentWorld = nullptr;
constinit Agent* playerAgent = nullptr;
constinit Agent* shownTarget = nullptr;
constinit EventBoard* eventBoard = nullptr;
constinit int32_t last_frame_clock = 0;

void CurrentLevelPointers::Restore() const {
    currentWorld = world;
    currentViewport = viewport;
    currentControls = controls;
    playerAgent = player;
    shownTarget = target;
    eventBoard = board;
}
