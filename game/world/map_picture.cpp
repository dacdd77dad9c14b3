/*
 * Renders a whole World into an RGB picture by sliding a screen-sized viewport across the level
 * one screenful at a time. Each step draws into the locked back buffer with DrawScreen and reads
 * the pixels back with CopyScreen. DrawMapPicture points currentWorld and currentViewport at the
 * world and the moving viewport, and puts both back whether or not a lock fails.
 * OutlineVisionBlocks and ShrinkMapPicture work only on the finished picture, writing through Set,
 * which drops any pixel outside it.
 */
#include "game/world/map_picture.h"

#include <algorithm>

#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/screen_layout.h"

namespace {

constexpr uint8_t OUTLINE_RGB[3] = {255, 0, 255};
constexpr int OUTLINE_WIDTH = 2;

// The ground of every cell, then what stands on the cells from back to front (by Y, as the
// game orders them): tile objects and every agent whatever its team. Objects are found through
// the cells, as the game finds them: the beast's puddles wait off the map until laid.
void DrawScreen(World& world) {
    Zorva.ClearScreen();
    // An object spanning several cells sits in each of their collision lists, so the find check
    // keeps it to one entry and one draw.
    std::vector<WorldObject*> shown;
    for (int row = 0; row < world.Rows(); ++row)
        for (int column = 0; column < world.Columns(); ++column) {
            // Ground is drawn during the cell scan, before any object is drawn, so every object
            // lands above every cell's ground.
            world.GetCell(row, column).DrawGround();
            for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next) {
                WorldObject* object = node->object;
                const bool drawn = object->Kind() == OBJECT_TILE || object->Kind() == OBJECT_AGENT;
                if (drawn && std::find(shown.begin(), shown.end(), object) == shown.end())
                    shown.push_back(object);
            }
        }
    // Being stable, objects with equal Y keep the row-major order in which the scan first met
    // them, so ties draw the same way every time.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const WorldObject* a, const WorldObject* b) { return a->Y() < b->Y(); });
    for (WorldObject* object : shown) object->Draw();
}

// A channel of a display word as 0 … 255, rounded.
uint8_t Expand(uint16_t word, int32_t mask, int32_t shift) {
    const uint32_t maximum = static_cast<uint32_t>(mask) >> shift;
    const uint32_t value = (static_cast<uint32_t>(word) & static_cast<uint32_t>(mask)) >> shift;
    // Adding maximum / 2 rounds to nearest, and the channel's maximum maps to exactly 255. For a
    // five-bit channel, maximum is 31 and value 16 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
}

// Copies the screen's top-left w × h pixels to the picture at (x, y).
void CopyScreen(MapPicture& picture, int x, int y, int w, int h) {
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            // rowStart gives the first index of each screen row in pixels, so the copy does not
            // assume rows lie w words apart.
            const uint16_t word = Zorva.pixels[Zorva.rowStart[row] + column];
            const uint8_t rgb[3] = {Expand(word, pixelFormat.redMask, pixelFormat.redShift),
                                    Expand(word, pixelFormat.greenMask, pixelFormat.greenShift),
                                    Expand(word, pixelFormat.blueMask, pixelFormat.blueShift)};
            picture.Set(x + column, y + row, rgb);
        }
}

}  // namespace

void MapPicture::Set(int x, int y, const uint8_t colour[3]) {
    // Writes outside the picture are ignored, which lets the outline loops run past its edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // The triple's index is (y · width + x) · 3: with width 10, pixel (2, 1) starts at 36.
    std::copy(colour, colour + 3, rgb.begin() + (static_cast<size_t>(y) * width + x) * 3);
}

bool DrawMapPicture(World& world, MapPicture* picture) {
    World* const worldBefore = currentWorld;
    Viewport* const viewportBefore = currentViewport;
    currentWorld = &world;
    picture->width = world.WidthPx();
    picture->height = world.HeightPx();
    // Every pixel starts black, including any part of a screen that draws nothing.
    picture->rgb.assign(static_cast<size_t>(picture->width) * picture->height * 3, 0);
    bool drawn = true;
    // Testing drawn in both loop conditions ends the outer loop too once a lock has failed and the
    // inner loop has broken off.
    for (int y = 0; y < picture->height && drawn; y += SCREEN_HEIGHT)
        for (int x = 0; x < picture->width && drawn; x += SCREEN_WIDTH) {
            Viewport viewport(x, y, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
            currentViewport = &viewport;
            drawn = Zorva.LockBackBuffer();
            if (!drawn) break;
            DrawScreen(world);
            // The last screen in a row or column copies only what is left: with 640-wide screens,
            // a 1000-pixel-wide level copies 640 columns at x 0, then 360 at x 640.
            CopyScreen(*picture, x, y, std::min(SCREEN_WIDTH, picture->width - x),
                       std::min(SCREEN_HEIGHT, picture->height - y));
            // Unlocking after each screen lets the next iteration lock the buffer again.
            Zorva.UnlockBackBuffer();
        }
    currentViewport = viewportBefore;
    currentWorld = worldBefore;
    // A failed lock discards the screens already copied, leaving width, height and rgb empty.
    if (!drawn) *picture = MapPicture{};
    return drawn;
}

void OutlineVisionBlocks(const World& world, MapPicture* picture) {
    for (VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next) {
        const int left = static_cast<int>(node->object->TopLeft().x),
                  top = static_cast<int>(node->object->TopLeft().y);
        // BottomRight minus one is the box's last pixel, so the outline lies inside the box.
        const int right = static_cast<int>(node->object->BottomRight().x) - 1;
        const int bottom = static_cast<int>(node->object->BottomRight().y) - 1;
        // Pass i draws a ring inset by i pixels, so the rings together make a band OUTLINE_WIDTH
        // pixels wide.
        for (int i = 0; i < OUTLINE_WIDTH; ++i) {
            for (int x = left; x <= right; ++x)
                picture->Set(x, top + i, OUTLINE_RGB), picture->Set(x, bottom - i, OUTLINE_RGB);
            for (int y = top; y <= bottom; ++y)
                picture->Set(left + i, y, OUTLINE_RGB), picture->Set(right - i, y, OUTLINE_RGB);
        }
    }
}

MapPicture ShrinkMapPicture(const MapPicture& picture, int side) {
    MapPicture small;
    if (picture.width <= 0 || picture.height <= 0 || side <= 0) return small;
    const int longest = std::max(picture.width, picture.height);
    // A picture that already fits is returned unchanged, so the result is never larger.
    if (longest <= side) return picture;
    // Both sides scale by side / longest: 1000 × 400 with side 100 gives 100 × 40. The floor of 1
    // keeps a 1000 × 5 picture from getting height 0.
    small.width = std::max(1, static_cast<int>(static_cast<int64_t>(picture.width) * side / longest));
    small.height = std::max(1, static_cast<int>(static_cast<int64_t>(picture.height) * side / longest));
    small.rgb.assign(static_cast<size_t>(small.width) * small.height * 3, 0);
    for (int y = 0; y < small.height; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * picture.height / small.height);
        // Forcing y1 to at least y0 + 1 gives each destination row at least one source row. With
        // heights 400 and 40, row 3 averages source rows 30 to 39.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * picture.height / small.height));
        for (int x = 0; x < small.width; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * picture.width / small.width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * picture.width / small.width));
            // Sums are 64-bit, so even a span covering the whole source cannot overflow.
            uint64_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += picture.At(sx, sy)[c];
            const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            uint8_t mean[3];
            // Adding count / 2 rounds the mean to nearest.
            for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
            small.Set(x, y, mean);
        }
    }
    return small;
}
