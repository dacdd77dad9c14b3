// Where the game's picture sits in a window of any size, and where a point of the window
// falls in the game's picture. The game always sees its own client size (1,024 × 768);
// the window around it may be resized or cover the whole screen. Header-only: pure
// functions the tests call. The mapping back is the exact inverse of the drawing, so the
// game pixel under the pointer is the one drawn there and the crosshair sits under it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::sdl {

struct PictureRect {
    int x = 0, y = 0;  // top-left in window pixels
    int width = 0, height = 0;
};

// The picture's place in a window of windowWidth × windowHeight: centred, as large as the
// window allows with its aspect kept, black bars on the rest.
inline PictureRect FitPicture(int windowWidth, int windowHeight, int gameWidth, int gameHeight) {
    PictureRect rect;
    if (windowWidth < 1 || windowHeight < 1 || gameWidth < 1 || gameHeight < 1) return rect;
    if (int64_t{windowWidth} * gameHeight <= int64_t{windowHeight} * gameWidth) {
        // The width limits: full width, height in proportion (rounded down, at least 1).
        rect.width = windowWidth;
        rect.height = std::max<int>(1, static_cast<int>(int64_t{windowWidth} * gameHeight / gameWidth));
    } else {
        rect.height = windowHeight;
        rect.width = std::max<int>(1, static_cast<int>(int64_t{windowHeight} * gameWidth / gameHeight));
    }
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

// True when the picture shows every game pixel as an equal square block (1×, 2×, ...):
// then picking pixels keeps it sharp. At any other scale picking would drop or double
// rows and columns unevenly and garble small text, so it is filtered smoothly instead.
inline bool WholeScale(const PictureRect& picture, int gameWidth, int gameHeight) {
    if (gameWidth < 1 || gameHeight < 1 || picture.width < gameWidth) return false;
    const int scale = picture.width / gameWidth;
    return picture.width == scale * gameWidth && picture.height == scale * gameHeight;
}

// The game pixel under window pixel (windowX, windowY) on one axis, for a picture spanning
// [start, start + extent) that shows gameExtent game pixels. Points on the bars or outside
// the window land on the nearest edge pixel, so the game never sees a position outside its
// client area.
inline int WindowToGameAxis(int windowCoordinate, int start, int extent, int gameExtent) {
    if (extent < 1 || gameExtent < 1) return 0;
    int64_t offset = int64_t{windowCoordinate} - start;
    if (offset < 0) return 0;
    int64_t game = offset * gameExtent / extent;
    return static_cast<int>(std::min<int64_t>(game, gameExtent - 1));
}

inline void WindowToGame(const PictureRect& picture, int gameWidth, int gameHeight, int windowX, int windowY,
                         int* gameX, int* gameY) {
    *gameX = WindowToGameAxis(windowX, picture.x, picture.width, gameWidth);
    *gameY = WindowToGameAxis(windowY, picture.y, picture.height, gameHeight);
}

}  // namespace platform::sdl
