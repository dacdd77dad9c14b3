// The game's frame pacing, exposed for tests.
#pragma once

#include <cstdint>

// True when at least 34 ms (1/30 s, in whole milliseconds) passed between last and now.
bool FrameGateOpen(int32_t now, int32_t last);
