#include "engine/blitters.h"

void InstallDrawRoutines(DrawRoutines* routines) { *routines = DrawRoutines{}; }
