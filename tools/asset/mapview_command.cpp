// mapview: the whole of a level seen from above, for map makers: the ground of every cell,
// the tile objects and the agents (each at its first frame) drawn by the game's own loaders
// and the World's drawing (map_picture), then every vision block outlined, written as one
// binary PPM.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/asset_search.h"
#include "engine/platform/headless/headless.h"
#include "engine/screen_size.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/map/world.h"
#include "game/world/map_check.h"
#include "game/world/map_picture.h"
#include "tools/asset/commands.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every box the loaders showed since `from`, on stderr, one line each.
bool ReportBoxes(size_t from) {
    const std::vector<platform::RecordedBox>& boxes = platform::HeadlessBackend().MessageBoxes();
    for (size_t i = from; i < boxes.size(); ++i) {
        std::string text = boxes[i].text;
        // The box's advice after a blank line is for a player starting the game, not for a map maker.
        if (const size_t advice = text.find("\n\n"); advice != std::string::npos) text.erase(advice);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::fprintf(stderr, "mapview: %s: %s\n", boxes[i].caption.c_str(), text.c_str());
    }
    return boxes.size() > from;
}

bool WritePpm(const MapPicture& picture, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", picture.width, picture.height);
    const bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), out) == picture.rgb.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int MapView(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva-asset mapview LEVELDIR OUT.ppm\n");
        return 2;
    }
    const std::string folder = argv[0], outPath = argv[1];
    if (!IsFolder(folder)) {
        std::fprintf(stderr, "mapview: %s: no such level folder\n", folder.c_str());
        return 1;
    }
    platform::HeadlessConfig quiet;
    quiet.printMessageBoxes = false;
    quiet.noSound = true;
    platform::HeadlessBackend().Reset(quiet);
    if (!Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT)) {
        ReportBoxes(0);
        std::fprintf(stderr, "mapview: the engine did not start\n");
        return 1;
    }
    const size_t boxesBefore = platform::HeadlessBackend().MessageBoxes().size();
    // Pictures and sounds are looked for in the folder first, as the game does.
    const AssetFolderScope assets(folder);
    const LevelFiles files = LevelFilesOf(folder);
    World world;
    currentWorld = &world;
    const bool loaded = world.Load(files.tiles.c_str(), files.agents.c_str(), files.vision.c_str());
    // A picture that does not load leaves its cells blank: a view that would mislead.
    if (ReportBoxes(boxesBefore) || !loaded) {
        std::fprintf(stderr, "mapview: %s: the level does not load\n", folder.c_str());
        return 1;
    }

    MapPicture picture;
    if (!DrawMapPicture(world, &picture)) {
        std::fprintf(stderr, "mapview: the drawing surface cannot be locked\n");
        return 1;
    }
    OutlineVisionBlocks(world, &picture);
    if (!WritePpm(picture, outPath)) {
        std::fprintf(stderr, "mapview: %s: cannot write the picture\n", outPath.c_str());
        return 1;
    }
    return 0;
}
