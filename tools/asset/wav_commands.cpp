// Not yet written: wavinfo arrives with the WAV loader.
#include <cstdio>

#include "tools/asset/commands.h"

int WavInfo(int, char**) {
    std::fprintf(stderr, "zorva-asset: wavinfo is not available yet\n");
    return 1;
}
