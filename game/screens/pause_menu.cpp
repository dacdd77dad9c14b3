// The pause menu's choices and its drawing.
#include "game/screens/pause_menu.h"

#include <string>

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/screens/menu_input.h"
#include "game/input/key_bindings.h"

using namespace keys;

const char* const PAUSE_ITEM_LABELS[PAUSE_ITEM_COUNT] = {"Resume", "Options", "Leave mission"};

PauseMenu pauseMenu;

namespace {

constexpr int PANEL_WIDTH = 360, ITEM_WIDTH = 280, ITEM_HEIGHT = 40, ITEM_GAP = 12;
constexpr int PANEL_TOP = 250, FIRST_ITEM_TOP = PANEL_TOP + 64;
constexpr TextColour PANEL_BACKING = {18, 20, 28};
constexpr TextColour PANEL_FRAME = {200, 204, 216};
constexpr TextColour TITLE_COLOUR = {255, 224, 96};
constexpr TextColour ITEM_COLOUR = {224, 228, 236};
constexpr TextColour CHOSEN_BACKING = {64, 72, 104};
constexpr TextColour CHOSEN_FRAME = {255, 224, 96};
constexpr TextColour HINT_COLOUR = {160, 166, 180};
constexpr int TEXT_HEIGHT = 17;

void DrawCentred(const char* text, int centreX, int top, TextColour colour, bool bold = false) {
    const int x = centreX - HudTextWidth(text) / 2;
    DrawScreenText(x, top, text, colour);
    if (bold) DrawScreenText(x + 1, top, text, colour);
}

}  // namespace

ScreenBox PauseMenu::PanelBox() {
    const int left = SCREEN_WIDTH / 2 - PANEL_WIDTH / 2;
    const int bottom = FIRST_ITEM_TOP + PAUSE_ITEM_COUNT * (ITEM_HEIGHT + ITEM_GAP) + 40;
    return {left, PANEL_TOP, left + PANEL_WIDTH - 1, bottom};
}

ScreenBox PauseMenu::ItemBox(int32_t item) {
    const int left = SCREEN_WIDTH / 2 - ITEM_WIDTH / 2;
    const int top = FIRST_ITEM_TOP + item * (ITEM_HEIGHT + ITEM_GAP);
    return {left, top, left + ITEM_WIDTH - 1, top + ITEM_HEIGHT - 1};
}

void PauseMenu::Open() {
    open = true;
    selected = PAUSE_RESUME;
    frozen.clear();
    lastMouseX = Zorva.GetMouseX();
    lastMouseY = Zorva.GetMouseY();
    menuInput.Settle();
}

void PauseMenu::Close() {
    open = false;
    frozen.clear();
}

PauseChoice PauseMenu::Update() {
    if (!open) return PAUSE_STAY;
    const int x = Zorva.GetMouseX(), y = Zorva.GetMouseY();
    int32_t pointed = -1;
    for (int32_t item = 0; item < PAUSE_ITEM_COUNT; ++item)
        if (ItemBox(item).Contains(x, y)) pointed = item;
    // The pointer chooses only when it moves, so that the keys can choose while it rests.
    if (pointed >= 0 && (x != lastMouseX || y != lastMouseY)) selected = pointed;
    lastMouseX = x;
    lastMouseY = y;
    if (pointed >= 0 && (menuInput.ButtonPressed() & MOUSE_LEFT) != 0)
        return static_cast<PauseChoice>(pointed);
    if (menuInput.Up()) selected = (selected + PAUSE_ITEM_COUNT - 1) % PAUSE_ITEM_COUNT;
    if (menuInput.Down()) selected = (selected + 1) % PAUSE_ITEM_COUNT;
    if (menuInput.Pressed(KEY_L)) return PAUSE_CHOSE_LEAVE;
    if (menuInput.Pressed(CurrentBindings().keys[ACTION_PAUSE]) || menuInput.Pressed(KEY_PAUSE))
        return PAUSE_CHOSE_RESUME;
    if (menuInput.Confirm()) return static_cast<PauseChoice>(selected);
    return PAUSE_STAY;
}

void PauseMenu::KeepFrozenLevel() {
    if (frozen.empty()) frozen = CaptureDimmedScreen();
}

void PauseMenu::Draw() {
    KeepFrozenLevel();
    RestoreScreen(frozen);
    const ScreenBox panel = PanelBox();
    FillScreenBox(panel, PANEL_BACKING);
    FrameScreenBox(panel, PANEL_FRAME, 2);
    const int centre = SCREEN_WIDTH / 2;
    DrawCentred("Paused", centre, PANEL_TOP + 22, TITLE_COLOUR, true);
    for (int32_t item = 0; item < PAUSE_ITEM_COUNT; ++item) {
        const ScreenBox box = ItemBox(item);
        if (item == selected) {
            FillScreenBox(box, CHOSEN_BACKING);
            FrameScreenBox(box, CHOSEN_FRAME, 2);
        } else {
            FrameScreenBox(box, HINT_COLOUR, 1);
        }
        DrawCentred(PAUSE_ITEM_LABELS[item], centre, box.top + (ITEM_HEIGHT - TEXT_HEIGHT) / 2, ITEM_COLOUR,
                    item == selected);
    }
    const std::string hint = "Escape resumes    L leaves the mission";
    DrawCentred(hint.c_str(), centre, panel.bottom - 30, HINT_COLOUR);
}
