// The engine's globals for tools that use the engine's loaders without the game.
#include "engine/debuglog.h"
#include "engine/winDX.h"

WinDX Zorva;
// A tool's problems go to its error stream; the game's debug.txt in the folder stays as it is.
DebugLog debugLog(stderr);

// No game runs inside a tool.
void initialize() {}
void run_frame() {}
