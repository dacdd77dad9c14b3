// The engine's globals for tools that use the engine's loaders without the game.
#include "engine/debuglog.h"
#include "engine/winDX.h"

WinDX Zorva;
DebugLog debugLog;

// No game runs inside a tool.
void initialize() {}
void run_frame() {}
