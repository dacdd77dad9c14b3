// The pause menu's choices and its drawing.
#include "game/screens/pause_menu.h"

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/input/key_bindings.h"
#include "game/screens/menu_input.h"
#include "game/screens/menu_list.h"

using namespace keys;

// Indexed by PauseItem, so the labels must keep the enum's order.
const char* const PAUSE_ITEM_LABELS[PAUSE_ITEM_COUNT] = {"Resume", "Options", "Leave mission"};

PauseMenu pauseMenu;

namespace {

constexpr int PANEL_WIDTH = 360, ITEM_WIDTH = 280, ITEM_HEIGHT = 40, ITEM_GAP = 12;
// Items start 64 pixels under the panel's top: y 314, 366 and 418, each 40 pixels tall.
constexpr int PANEL_TOP = 250, FIRST_ITEM_TOP = PANEL_TOP + 64;
// Up/Down or W/S, wrapping; Enter or Space; each press once.
constexpr MenuRules RULES = {true, true, false, CONFIRM_ENTER_OR_SPACE, false};

}  // namespace

// The panel's bottom follows the item count: 314 + 3·52 + 40 = 510. This puts the hint drawn at
// bottom − 30 under the last item.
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
    list.Reset(PAUSE_RESUME);
    // Clearing the kept picture makes the next Draw capture the level now in the back buffer, not
    // one from an earlier pause.
    frozen.clear();
    menuInput.Settle();
}

void PauseMenu::Close() {
    open = false;
    frozen.clear();
}

PauseChoice PauseMenu::Update() {
    if (!open) return PAUSE_STAY;
    // L leaves and the pause keys resume, whatever is selected.
    const MenuShortcut shortcuts[] = {{CurrentBindings().keys[ACTION_PAUSE], PAUSE_RESUME},
                                      {KEY_PAUSE, PAUSE_RESUME},
                                      {KEY_L, PAUSE_LEAVE}};
    const MenuAnswer answer = list.Update(RULES, PAUSE_ITEM_COUNT, ItemBox, shortcuts);
    // The cast works because PauseChoice gives each item the same value as PauseItem, 0 to 2.
    return answer.kind == MENU_CHOSEN ? static_cast<PauseChoice>(answer.item) : PAUSE_STAY;
}

void PauseMenu::KeepFrozenLevel() {
    if (frozen.empty()) frozen = CaptureDimmedScreen();
}

void PauseMenu::Draw() {
    KeepFrozenLevel();
    // Every frame starts from the frozen picture, so the panel is drawn over the level alone and
    // never over its own previous frame.
    RestoreScreen(frozen);
    const ScreenBox panel = PanelBox();
    FillScreenBox(panel, MENU_PANEL_BACKING);
    FrameScreenBox(panel, MENU_PANEL_FRAME, 2);
    const int centre = SCREEN_WIDTH / 2;
    DrawCentredText("Paused", centre, PANEL_TOP + 22, MENU_TITLE_COLOUR, true);
    for (int32_t item = 0; item < PAUSE_ITEM_COUNT; ++item) {
        const ScreenBox box = ItemBox(item);
        const bool chosen = item == list.Selected();
        // The chosen item gets the selected-row fill and bold text; the others get only a
        // one-pixel frame.
        if (chosen)
            DrawSelectedRow(box);
        else
            FrameScreenBox(box, MENU_HINT_COLOUR, 1);
        DrawCentredText(PAUSE_ITEM_LABELS[item], centre, box.top + (ITEM_HEIGHT - MENU_TEXT_HEIGHT) / 2,
                        MENU_ITEM_COLOUR, chosen);
    }
    DrawCentredText("Escape resumes    L leaves the mission", centre, panel.bottom - 30, MENU_HINT_COLOUR);
}
