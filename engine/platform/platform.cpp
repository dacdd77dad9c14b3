// Nothing of the interface needs code of its own yet; this file anchors the shared part
// of the platform layer, which the mixer joins.
#include "engine/platform/platform.h"
