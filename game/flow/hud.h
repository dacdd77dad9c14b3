// The heads-up display around the World: the tiled background, the border over the play
// area, the panels of the player's agent and of the agent it last struck (portrait, health
// and stamina bars drawn one pixel column at a time) and the crosshair at the mouse.
#pragma once

#include <cstdint>

class Agent;

// The pictures of the display, relative to the working directory.
extern const char* const HUD_BACKGROUND_FILE;
extern const char* const HUD_BORDER_FILE;
extern const char* const HUD_LIFE_METER_FILE;
extern const char* const HUD_LIFE_FILE;
extern const char* const HUD_EMPTY_FILE;
extern const char* const HUD_CROSSHAIR_FILE;
extern const char* const HUD_STAMINA_FILE;
extern const char* const HUD_STAMINA_METER_FILE;

// Where a panel's pieces go, in screen pixels.
struct HudPanel {
    int portraitX, portraitY;          // top-left of the portrait
    int lifeMeterX, lifeMeterY;        // top-left of the health bar's frame
    int staminaMeterX, staminaMeterY;  // top-left of the stamina bar's frame
    int healthRowY;                    // the row of health columns
    int staminaRowY;                   // the row of stamina columns
};
extern const HudPanel HUD_PLAYER_PANEL;
extern const HudPanel HUD_TARGET_PANEL;

constexpr int HUD_BAR_LEFT = 768;       // column i of a bar is drawn at x = HUD_BAR_LEFT + i
constexpr int HUD_EMPTY_COLUMNS = 190;  // the empty health bar: columns 1 … 190
constexpr int HUD_CURSOR_HOTSPOT = 12;  // the crosshair's centre, from its top-left corner

// The bar's limit n for value of maximum: value / maximum · 192 − 1, truncated towards zero;
// columns 1 … n − 1 are filled (a full bar: 190). 0 for a maximum of 0 or less.
int32_t HudBarLimit(int32_t value, int32_t maximum);
// How many columns that fills: n − 1, never below 0.
int32_t HudFilledColumns(int32_t value, int32_t maximum);
