// The options screen, from the title screen (O) and from the pause menu: music volume,
// effects volume, mute, whole screen, the keys, and the keys back to their defaults. Every
// change shows at once and is saved to settings.ini at once. Up/Down or W/S choose an item,
// Left/Right or A/D step a volume by 10, Enter or Space take an item; the mouse points,
// clicks, and sets a volume where its bar is clicked. Escape goes back (game.cpp).
//
// The keys page lists every action with its key and the two mouse button actions; taking
// one waits for the next key (or, for a button action, mouse button) and binds it. A key
// another action had swaps with it, and the line under the list says so.
#pragma once

#include <cstdint>
#include <string>

#include "game/screens/menu_list.h"
#include "game/ui/screen_draw.h"

enum OptionsItem : int32_t {
    OPTIONS_MUSIC = 0,
    OPTIONS_EFFECTS = 1,
    OPTIONS_MUTE = 2,
    OPTIONS_FULLSCREEN = 3,
    OPTIONS_KEYS = 4,
    OPTIONS_RESET_KEYS = 5,
    OPTIONS_ITEM_COUNT = 6,
};

class OptionsScreen {
public:
    void Open();
    bool IsOpen() const { return open; }
    // Escape: stops waiting for a key, else leaves the keys page, else closes.
    void Back();
    // One frame of input.
    void Update();
    void Draw();

    bool OnKeysPage() const { return keysPage; }
    // Waiting for the key (or button) of the chosen action: the desktop keys stay quiet.
    bool Waiting() const { return waiting; }
    int32_t Selected() const { return items.Selected(); }
    int32_t SelectedRow() const { return rows.Selected(); }
    const std::string& Note() const { return note; }

    // Where things are drawn and answer the mouse.
    static ScreenBox ItemBox(int32_t item);
    static ScreenBox VolumeBar(int32_t item);  // the bar of OPTIONS_MUSIC or OPTIONS_EFFECTS
    static ScreenBox RowBox(int32_t row);      // a row of the keys page
    static int32_t RowCount();                 // actions, then the button actions

private:
    void UpdateMain();
    void UpdateKeysPage();
    void Take(int32_t item);
    void StepVolume(int32_t item, int step);
    void SetVolume(int32_t item, int percent);
    void DrawMain();
    void DrawKeysPage();

    bool open = false;
    bool keysPage = false;
    bool waiting = false;
    MenuList items;  // the main page's
    MenuList rows;   // the keys page's: the key actions, then the button actions
    std::string note;  // the last change to the keys, shown under the list
};

extern OptionsScreen optionsScreen;
