// A short line shown over the play area for a while: what a desktop key just did ("Sound
// muted", "Screenshot saved: ..."). One line at a time; a new one replaces the old.
// Plain storage without a constructor, so the global needs no dynamic initialisation.
#pragma once

#include <cstdint>

constexpr int NOTICE_TEXT_BYTES = 512;
// Two seconds of frames: a frame runs every 34 ms at the most.
constexpr int32_t NOTICE_FRAMES = 59;

struct Notice {
    char text[NOTICE_TEXT_BYTES];  // UTF-8, cut to fit
    int32_t framesLeft;            // frames the line is still drawn; 0 when none shows

    // Shows text (copied) for the next `frames` drawn frames.
    void Show(const char* line, int32_t frames = NOTICE_FRAMES);
    bool Showing() const { return framesLeft > 0; }
    // Draws the line with its top-left at (x, y), with a one-pixel shadow, and counts the
    // frame; nothing once its time is over. Needs the back surface locked.
    void Draw(int x, int y);
};

// The desktop keys' line. Zero (nothing shown) at start; drawn by run_frame.
extern Notice desktopNotice;
