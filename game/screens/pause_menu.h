// The pause menu over a level: "Resume", "Options" and "Leave mission" over the frozen,
// darkened picture of the level. While it is open no level frame runs. Escape (the game's
// business, game.cpp), the pause key or Enter on Resume resume; L or Enter on "Leave
// mission" leaves; Up/Down or W/S move the choice, Enter or Space take it; the mouse points
// at an item and the left button takes it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/screens/menu_list.h"
#include "game/ui/screen_draw.h"

enum PauseItem : int32_t { PAUSE_RESUME = 0, PAUSE_OPTIONS = 1, PAUSE_LEAVE = 2, PAUSE_ITEM_COUNT = 3 };
// What the player chose this frame.
enum PauseChoice : int32_t {
    PAUSE_STAY = -1,
    PAUSE_CHOSE_RESUME = 0,
    PAUSE_CHOSE_OPTIONS = 1,
    PAUSE_CHOSE_LEAVE = 2
};

extern const char* const PAUSE_ITEM_LABELS[PAUSE_ITEM_COUNT];

class PauseMenu {
public:
    // Opens over the level now shown, with Resume chosen.
    void Open();
    void Close();
    bool IsOpen() const { return open; }
    int32_t Selected() const { return list.Selected(); }
    // One frame of the menu's input (its list).
    PauseChoice Update();
    // The frozen level and the menu.
    void Draw();
    // Keeps the picture now in the back buffer, darkened, as the frozen level, unless one is
    // kept already: called on every frame drawn while the menu is open, so the first one
    // (whose back buffer still holds the level's last frame) is kept.
    void KeepFrozenLevel();

    // Where an item is drawn and answers the mouse.
    static ScreenBox ItemBox(int32_t item);
    static ScreenBox PanelBox();

private:
    bool open = false;
    MenuList list;
    std::vector<uint16_t> frozen;  // the level's last picture, darkened
};

extern PauseMenu pauseMenu;
