// zorva-asset: converts and inspects asset files through the engine's own loaders, for
// people who make pictures, sounds and maps.
#include <cstdio>
#include <cstring>

#include "tools/asset/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Command COMMANDS[] = {
    {"tiff2ppm", TiffToPpm, "tiff2ppm IN.tif OUT.ppm [ALPHA.pgm]"},
    {"ppm2tiff", PpmToTiff, "ppm2tiff IN.ppm OUT.tif"},
    {"wavinfo", WavInfo, "wavinfo FILE.wav"},
    {"mapcheck", MapCheck, "mapcheck LEVELDIR..."},
    {"mapview", MapView, "mapview LEVELDIR OUT.ppm"},
    {"newmap", NewMap, "newmap NAME ROWS COLUMNS"},
};

int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& command : COMMANDS) std::fprintf(stderr, "  zorva-asset %s\n", command.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& command : COMMANDS)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    return Usage();
}
