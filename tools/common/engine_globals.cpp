// The engine's globals for tools that use the engine's loaders without the game.
#include "engine/debuglog.h"
#include "engine/winDX.h"

WinDX Zorva;
// Tools keep no log: the game's debug.txt in their folder stays as it is. A command that
// wants the engine's log lines sends them to its error stream (DebugLog::Attach).
DebugLog debugLog(nullptr);

// No game runs inside a tool.
void initialize() {}
void run_frame() {}
