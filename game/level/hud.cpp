// Loading and drawing the heads-up display: GameLevel's LoadInterface, DrawBackground and
// DrawInterface, the panel geometry and the bar arithmetic; the boxes of text over the play
// area and the control line's words.
#include "game/level/hud.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/input/key_bindings.h"
#include "game/level/key_lines.h"
#include "game/level/level.h"
#include "game/map/world.h"
#include "game/world/effects.h"

const char* const HUD_BACKGROUND_FILE = "Images\\Interface\\background.tif";
const char* const HUD_BORDER_FILE = "Images\\Interface\\border.tif";
const char* const HUD_LIFE_METER_FILE = "Images\\Interface\\lifeMeter.tif";
const char* const HUD_LIFE_FILE = "Images\\Interface\\life.tif";
const char* const HUD_EMPTY_FILE = "Images\\Interface\\empty.tif";
const char* const HUD_CROSSHAIR_FILE = "Images\\Interface\\crosshair.tif";
const char* const HUD_STAMINA_FILE = "Images\\Interface\\stamina.tif";
const char* const HUD_STAMINA_METER_FILE = "Images\\Interface\\staminaMeter.tif";

const HudPanel HUD_PLAYER_PANEL = {768, 64, 768, 335, 768, 353, 336, 354};
const HudPanel HUD_TARGET_PANEL = {768, 448, 768, 417, 768, 435, 418, 436};

namespace {

constexpr double BAR_SCALE = 3.0 * 64.0;  // a full bar's limit plus one

// One row of one-pixel columns: columns 1 … limit − 1 of the bar image.
void DrawColumns(const Image& column, int rowY, int32_t limit) {
    for (int i = 1; i < limit; ++i) Zorva.DrawPlain(HUD_BAR_LEFT + i, rowY, &column);
}

}  // namespace

int32_t HudBarLimit(int32_t value, int32_t maximum) {
    // A unit without a maximum would divide by zero; it has no bar to fill.
    if (maximum <= 0) return 0;
    const float fraction = static_cast<float>(value) / static_cast<float>(maximum);
    return static_cast<int32_t>(fraction * BAR_SCALE - 1.0);
}

int32_t HudFilledColumns(int32_t value, int32_t maximum) {
    const int32_t limit = HudBarLimit(value, maximum);
    return limit > 1 ? limit - 1 : 0;
}

// --- text over the play area -----------------------------------------------------------------

namespace {

constexpr int BOX_PAD_X = 18, BOX_PAD_Y = 10;  // from the frame to the text
constexpr int LINE_HEIGHT = 17;                // the engine's 14-pixel font, ascent to descent
constexpr int LINE_GAP = 6;
constexpr TextColour BOX_BACKING = {14, 16, 22};

void SetTextColour(TextColour colour) { Zorva.SetTextRGB(colour.red, colour.green, colour.blue); }

// A filled rectangle, inclusive.
void FillBox(const ScreenBox& box, TextColour colour) {
    Zorva.FillRectangle(box.left, box.top, box.right, box.bottom, colour.red, colour.green, colour.blue);
}

}  // namespace

int TextBoxHeight(int lineCount) {
    return 2 * BOX_PAD_Y + lineCount * LINE_HEIGHT + std::max(lineCount - 1, 0) * LINE_GAP;
}

ScreenBox TextBoxAround(const int* lineWidths, int lineCount, int centreX, int top) {
    const int inner = lineCount > 0 ? *std::max_element(lineWidths, lineWidths + lineCount) : 0;
    const int playLeft = PLAY_LEFT + PLAY_MARGIN, playRight = PLAY_RIGHT - PLAY_MARGIN;
    const int width = std::min(inner + 1 + 2 * BOX_PAD_X, playRight - playLeft + 1);
    const int left = std::clamp(centreX - width / 2, playLeft, playRight - width + 1);
    return ScreenBox{left, top, left + width - 1, top + TextBoxHeight(lineCount) - 1};
}

void DrawBacking(const ScreenBox& box, TextColour frameColour) {
    FillBox(box, frameColour);
    FillBox(ScreenBox{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, BOX_BACKING);
}

ScreenBox DrawTextBox(const TextBoxLine* lines, int lineCount, int centreX, int top, TextColour frameColour) {
    std::vector<int> widths(static_cast<size_t>(std::max(lineCount, 0)));
    for (int i = 0; i < lineCount; ++i) widths[static_cast<size_t>(i)] = ScreenTextWidth(lines[i].text);
    const ScreenBox box = TextBoxAround(widths.data(), lineCount, centreX, top);
    DrawBacking(box, frameColour);
    const int middle = (box.left + box.right + 1) / 2;
    for (int i = 0; i < lineCount; ++i) {
        const int x = middle - widths[static_cast<size_t>(i)] / 2;
        const int y = box.top + BOX_PAD_Y + i * (LINE_HEIGHT + LINE_GAP);
        SetTextColour(lines[i].colour);
        Zorva.DrawText(x, y, lines[i].text);
        if (lines[i].bold) Zorva.DrawText(x + 1, y, lines[i].text);
    }
    return box;
}

// --- the control line --------------------------------------------------------------------------

namespace {

// The line for control handed to the other team, naming the key in force that hands it back:
// one line per key, kept for the run (a shown control line holds the pointer).
const char* OtherTeamLine() {
    static std::map<std::string, std::string> lines;
    const std::string key = BoundKeyName(ACTION_NEXT_TEAM);
    auto known = lines.find(key);
    if (known == lines.end())
        known = lines.emplace(key, "You now drive the other team \u2014 " + key + " hands it back").first;
    return known->second.c_str();
}

}  // namespace

const char* ControlPassedLine(ControlPass reason, bool toSquad) {
    switch (reason) {
        case CONTROL_FELL:
            return toSquad ? "Your soldier fell \u2014 you now lead the next one"
                           : "Your unit fell \u2014 you now drive the next one of its team";
        case CONTROL_NEXT_UNIT:
            return toSquad ? "You now lead the next soldier of your squad"
                           : "You now drive the next unit of this team";
        case CONTROL_NEXT_TEAM:
            return toSquad ? "You lead your squad again" : OtherTeamLine();
    }
    return nullptr;
}

ScreenBox DrawControlLine(const Notice& line) {
    if (!line.Showing()) return ScreenBox{0, 0, -1, -1};
    const TextBoxLine text{line.text, line.colour, true};
    return DrawTextBox(&text, 1, (PLAY_LEFT + PLAY_RIGHT + 1) / 2, CONTROL_LINE_TOP, line.colour);
}

Agent* PanelTarget(Agent* struck, const Agent* inControl) {
    if (struck == nullptr || inControl == nullptr || !struck->IsAlive() || !inControl->IsAlive())
        return nullptr;
    return inControl->CanSee(*struck) ? struck : nullptr;
}

void GameLevel::LoadInterface() {
    background.Load(HUD_BACKGROUND_FILE, DRAW_PLAIN);
    border.Load(HUD_BORDER_FILE, DRAW_MASKED);
    lifeMeter.Load(HUD_LIFE_METER_FILE, DRAW_PLAIN);
    life.Load(HUD_LIFE_FILE, DRAW_PLAIN);
    empty.Load(HUD_EMPTY_FILE, DRAW_PLAIN);
    crosshair.Load(HUD_CROSSHAIR_FILE, DRAW_MASKED);
    stamina.Load(HUD_STAMINA_FILE, DRAW_PLAIN);
    staminaMeter.Load(HUD_STAMINA_METER_FILE, DRAW_PLAIN);
}

void GameLevel::DrawBackground() { Zorva.DrawTiled(0, 0, &background); }

// A panel shows only a living agent: a missing or dead one leaves its place empty.
void GameLevel::DrawPanel(Agent* agent, const HudPanel& panel) {
    if (agent == nullptr || !agent->IsAlive()) return;
    agent->DrawPortrait(panel.portraitX, panel.portraitY);
    Zorva.DrawPlain(panel.lifeMeterX, panel.lifeMeterY, &lifeMeter);
    Zorva.DrawPlain(panel.staminaMeterX, panel.staminaMeterY, &staminaMeter);
    for (int i = 1; i <= HUD_EMPTY_COLUMNS; ++i) Zorva.DrawPlain(HUD_BAR_LEFT + i, panel.healthRowY, &empty);
    DrawColumns(life, panel.healthRowY, HudBarLimit(agent->Health(), agent->MaxHealth()));
    DrawColumns(stamina, panel.staminaRowY, HudBarLimit(agent->Stamina(), agent->MaxStamina()));
}

void GameLevel::DrawInterface() {
    Zorva.DrawMasked(0, 0, &border);
    DrawHudKeyLines();  // the border's key lines again, when the player chose other keys
    DrawPanel(playerAgent, HUD_PLAYER_PANEL);
    DrawPanel(shownTarget, HUD_TARGET_PANEL);
    // A target that just fell stays a second, darkened and marked, rather than vanishing.
    const Agent* fallen = currentWorld != nullptr ? currentWorld->Effects().FallenTarget() : nullptr;
    if (shownTarget == nullptr && fallen != nullptr) {
        const HudPanel& panel = HUD_TARGET_PANEL;
        const Image& face = fallen->Portrait();
        Zorva.DrawPlain(panel.portraitX, panel.portraitY, &face);
        DarkenRectangle(panel.portraitX, panel.portraitY, panel.portraitX + face.width, panel.portraitY + face.height,
                        FightEffects::DEAD_LIGHT);
        SetTextColour(TextColour{236, 64, 48});
        Zorva.DrawText(panel.portraitX + 4, panel.portraitY + 4, "DEAD");
    }
    Zorva.DrawMasked(Zorva.GetMouseX() - HUD_CURSOR_HOTSPOT, Zorva.GetMouseY() - HUD_CURSOR_HOTSPOT,
                     &crosshair);
}
