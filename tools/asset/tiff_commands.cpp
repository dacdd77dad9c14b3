// Not yet written: the TIFF conversions arrive with the TIFF codec.
#include <cstdio>

#include "tools/asset/commands.h"

int TiffToPpm(int, char**) {
    std::fprintf(stderr, "zorva-asset: tiff2ppm is not available yet\n");
    return 1;
}

int PpmToTiff(int, char**) {
    std::fprintf(stderr, "zorva-asset: ppm2tiff is not available yet\n");
    return 1;
}
