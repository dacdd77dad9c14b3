// mapview: the whole of a level seen from above, for map makers: the ground of every cell,
// the tile objects and the agents (each at its first frame) drawn by the game's own loaders
// and the engine's blitters, then every vision block outlined, written as one binary PPM.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/world/viewport.h"
#include "game/world/world.h"
#include "tools/asset/commands.h"

namespace {

constexpr int SCREEN_W = 1024, SCREEN_H = 768;  // the engine's display; the level is drawn a screen at a time
// The outline of a vision block: two pixels wide inside its edge, in a colour no tile uses.
constexpr uint8_t OUTLINE_RGB[3] = {255, 0, 255};
constexpr int OUTLINE_WIDTH = 2;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width · height triples, row by row
    void Set(int x, int y, const uint8_t colour[3]) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::copy(colour, colour + 3, rgb.begin() + (static_cast<size_t>(y) * width + x) * 3);
    }
};

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The three file paths of a level folder NAME: NAME/tiles-NAME.txt and so on.
std::string LevelFile(std::string folder, const char* kind) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t cut = folder.find_last_of('/');
    const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    return folder + "/" + kind + "-" + name + ".txt";
}

// Every box the loaders showed since `from`, on stderr, one line each.
bool ReportBoxes(size_t from) {
    const std::vector<platform::RecordedBox>& boxes = platform::HeadlessBackend().MessageBoxes();
    for (size_t i = from; i < boxes.size(); ++i) {
        std::string text = boxes[i].text;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::fprintf(stderr, "mapview: %s: %s\n", boxes[i].caption.c_str(), text.c_str());
    }
    return boxes.size() > from;
}

// The ground of every cell, then what stands on the cells from back to front (by Y, as the
// game orders them): tile objects and every agent whatever its team. Objects are found through
// the cells, as the game finds them: the beast's puddles wait off the map until laid.
void DrawScreen(World& world) {
    Zorva.ClearScreen();
    std::vector<WorldObject*> shown;
    for (int row = 0; row < world.Rows(); ++row)
        for (int column = 0; column < world.Columns(); ++column) {
            world.GetCell(row, column).DrawGround();
            for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next) {
                WorldObject* object = node->object;
                const bool drawn = object->Kind() == OBJECT_TILE || object->Kind() == OBJECT_AGENT;
                if (drawn && std::find(shown.begin(), shown.end(), object) == shown.end())
                    shown.push_back(object);
            }
        }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const WorldObject* a, const WorldObject* b) { return a->Y() < b->Y(); });
    for (WorldObject* object : shown) object->Draw();
}

// Copies the screen's top-left w × h pixels to the picture at (x, y), as 8-bit RGB.
void CopyScreen(Picture& picture, int x, int y, int w, int h) {
    const platform::HeadlessConfig& config = platform::HeadlessBackend().Config();
    const uint32_t red = config.format555 ? 0x7C00 : 0xF800, green = config.format555 ? 0x03E0 : 0x07E0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            uint8_t rgb[3];
            platform::ExpandPixel(Zorva.pixels[Zorva.rowStart[row] + column], red, green, 0x1F, rgb);
            picture.Set(x + column, y + row, rgb);
        }
}

void OutlineBlocks(const World& world, Picture& picture) {
    for (VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next) {
        const int left = static_cast<int>(node->object->TopLeft().x),
                  top = static_cast<int>(node->object->TopLeft().y);
        const int right = static_cast<int>(node->object->BottomRight().x) - 1;
        const int bottom = static_cast<int>(node->object->BottomRight().y) - 1;
        for (int i = 0; i < OUTLINE_WIDTH; ++i) {
            for (int x = left; x <= right; ++x)
                picture.Set(x, top + i, OUTLINE_RGB), picture.Set(x, bottom - i, OUTLINE_RGB);
            for (int y = top; y <= bottom; ++y)
                picture.Set(left + i, y, OUTLINE_RGB), picture.Set(right - i, y, OUTLINE_RGB);
        }
    }
}

bool WritePpm(const Picture& picture, const std::string& path) {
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
    if (!Zorva.Initialize(0, SCREEN_W, SCREEN_H)) {
        ReportBoxes(0);
        std::fprintf(stderr, "mapview: the engine did not start\n");
        return 1;
    }
    const size_t boxesBefore = platform::HeadlessBackend().MessageBoxes().size();
    World world;
    currentWorld = &world;
    const bool loaded = world.Load(LevelFile(folder, "tiles").c_str(), LevelFile(folder, "agents").c_str(),
                                   LevelFile(folder, "vision").c_str());
    // A picture that does not load leaves its cells blank: a view that would mislead.
    if (ReportBoxes(boxesBefore) || !loaded) {
        std::fprintf(stderr, "mapview: %s: the level does not load\n", folder.c_str());
        return 1;
    }

    Picture picture;
    picture.width = world.WidthPx();
    picture.height = world.HeightPx();
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    for (int y = 0; y < picture.height; y += SCREEN_H)
        for (int x = 0; x < picture.width; x += SCREEN_W) {
            Viewport viewport(x, y, 0, 0, SCREEN_W, SCREEN_H);
            currentViewport = &viewport;
            if (!Zorva.LockBackBuffer()) {
                std::fprintf(stderr, "mapview: the drawing surface cannot be locked\n");
                return 1;
            }
            DrawScreen(world);
            CopyScreen(picture, x, y, std::min(SCREEN_W, picture.width - x),
                       std::min(SCREEN_H, picture.height - y));
            Zorva.UnlockBackBuffer();
        }
    currentViewport = nullptr;
    OutlineBlocks(world, picture);
    if (!WritePpm(picture, outPath)) {
        std::fprintf(stderr, "mapview: %s: cannot write the picture\n", outPath.c_str());
        return 1;
    }
    return 0;
}
