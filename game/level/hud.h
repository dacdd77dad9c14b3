// The heads-up display around the World: the tiled background, the border over the play
// area, the panels of the player's agent and of the agent it last struck (portrait, health
// and stamina bars drawn one pixel column at a time) and the crosshair at the mouse; and the
// boxes of text shown over the play area (the line saying that control passed to another
// unit, the level's closing banner) and which agent the target panel shows.
#pragma once

#include <cstdint>

#include "game/level/notice.h"
#include "game/screen_layout.h"
#include "game/ui/screen_draw.h"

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

// --- text over the play area -----------------------------------------------------------------

// Text boxes keep this far inside the play area, clear of the border's bevel.
constexpr int PLAY_MARGIN = 16;

// One line of a text box. A bold line is drawn twice, one pixel apart, which thickens its
// strokes so that it still reads when the window shrinks the picture.
struct TextBoxLine {
    const char* text;
    TextColour colour;
    bool bold;
};

// The rectangle of a box holding lines of these widths (pixels): centred on x = centreX,
// top at `top`, padded around the text, never wider than the play area inside its margins.
ScreenBox TextBoxAround(const int* lineWidths, int lineCount, int centreX, int top);
// Fills the rectangle with the boxes' dark backing inside a one-pixel frame of frameColour.
// The back buffer must be locked.
void DrawBacking(const ScreenBox& box, TextColour frameColour);
// Height in pixels of a box of lineCount lines.
int TextBoxHeight(int lineCount);
// Draws the box: a dark backing framed in frameColour, each line centred in it. The back
// buffer must be locked. Returns the rectangle drawn.
ScreenBox DrawTextBox(const TextBoxLine* lines, int lineCount, int centreX, int top, TextColour frameColour);

// --- the control line --------------------------------------------------------------------------

// Why control passed to another unit.
enum ControlPass : int32_t {
    CONTROL_FELL = 0,       // the unit in control died
    CONTROL_NEXT_UNIT = 1,  // R: the next unit of the same team
    CONTROL_NEXT_TEAM = 2,  // T: the other team
};

// How long the control line stays.
constexpr int32_t CONTROL_LINE_FRAMES = SecondsOfFrames(3);
// Its colours: the squad's team in green, another team in red, as the ring under the unit.
constexpr TextColour CONTROL_SQUAD_COLOUR = {120, 232, 120};
constexpr TextColour CONTROL_OTHER_COLOUR = {255, 112, 96};
// The top of its box, a little below the top of the play area.
constexpr int CONTROL_LINE_TOP = PLAY_TOP + PLAY_MARGIN;

// What the line says when control passed for that reason to a unit of the squad's team
// (toSquad) or of another team.
const char* ControlPassedLine(ControlPass reason, bool toSquad);
// Draws the control line, a notice counted by the level's frames, while it is shown (the
// back buffer locked) and returns where; an empty rectangle (right < left) when it is not.
ScreenBox DrawControlLine(const Notice& line);

// The agent the target panel shows: the one the unit in control last struck (`struck`), while
// it lives and that unit sees it; null otherwise.
Agent* PanelTarget(Agent* struck, const Agent* inControl);
