// A short line shown over the picture for a while, each message with its own duration: what
// a desktop key just did ("Sound muted", "Screenshot saved: ..."), or that control passed to
// another unit. One line at a time per notice; a new one replaces the old. Plain storage
// whose zero state shows nothing, so a global notice needs no dynamic initialisation.
#pragma once

#include <cstdint>

#include "engine/pixelformat.h"

constexpr int NOTICE_TEXT_BYTES = 512;
// Frames the game runs in a second: the frame gate opens every thirtieth of a second.
constexpr int32_t FRAMES_PER_SECOND = 30;
constexpr int32_t SecondsOfFrames(int32_t seconds) { return seconds * FRAMES_PER_SECOND; }
// How long a desktop key's line stays.
constexpr int32_t NOTICE_FRAMES = SecondsOfFrames(2);
// The colour of a line shown without one of its own.
constexpr Rgb8 NOTICE_COLOUR = {255, 255, 255};

struct Notice {
    char text[NOTICE_TEXT_BYTES];  // UTF-8, cut to fit
    Rgb8 colour;                   // of the text and of its box's frame
    int32_t framesLeft;            // frames the line is still shown; 0 when none shows

    // Shows text (copied) for the next `frames` frames.
    void Show(const char* line, int32_t frames = NOTICE_FRAMES, Rgb8 lineColour = NOTICE_COLOUR);
    // One frame has passed.
    void Tick() {
        if (framesLeft > 0) --framesLeft;
    }
    void Clear() { framesLeft = 0; }
    bool Showing() const { return framesLeft > 0; }
    // Draws the line with its text's top-left at (x, y) on a small dark box framed in its
    // colour, and counts the frame; nothing once its time is over. Needs the back surface
    // locked.
    void Draw(int x, int y);
};

// The desktop keys' line. Zero (nothing shown) at start; drawn, and so counted, by run_frame.
extern Notice desktopNotice;
