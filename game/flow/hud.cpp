// Loading and drawing the heads-up display: GameLevel's LoadInterface, DrawBackground and
// DrawInterface, the panel geometry and the bar arithmetic.
#include "game/flow/hud.h"

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/flow/level.h"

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
    DrawPanel(playerAgent, HUD_PLAYER_PANEL);
    DrawPanel(shownTarget, HUD_TARGET_PANEL);
    Zorva.DrawMasked(Zorva.GetMouseX() - HUD_CURSOR_HOTSPOT, Zorva.GetMouseY() - HUD_CURSOR_HOTSPOT,
                     &crosshair);
}
