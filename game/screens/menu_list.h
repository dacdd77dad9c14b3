// One list of choices on a menu screen, read from the menus' input (menu_input.h): the
// selected item, the pointer (moved onto an item it selects it; a click takes the item under
// it), the keys that move the selection and take it, and keys that take one item at once.
// The pad's D-pad, left stick and A arrive as the arrow keys, Space and Enter; the way back
// is Escape, typed, which the game reads once a frame and hands to the screen shown
// (game.cpp). Every menu screen (title and briefing, level select, pause menu, options)
// reads its input through one.
//
// Screens that wait between steps (the title's screens: a step waits MENU_COOLDOWN frames)
// tell the list whether they take keys this frame. A press made while they do not is kept
// and taken as soon as they do; input still held then acts again, once per wait.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>

#include "game/ui/screen_draw.h"

// The keys that take the selected item.
enum MenuConfirmKeys : int32_t { CONFIRM_ENTER = 1, CONFIRM_SPACE = 2, CONFIRM_ENTER_OR_SPACE = 3 };

struct MenuRules {
    bool wrap;                    // Up from the first item goes to the last, Down from the last to the first
    bool letterKeys;              // W and S move as Up and Down do
    bool sideKeys;                // Left and Right move as Up and Down do
    MenuConfirmKeys confirmKeys;  // what takes the selected item
    bool repeats;                 // input held acts again whenever the screen takes keys
};

// A key that takes one item at once, whatever is selected.
struct MenuShortcut {
    uint32_t key;
    int32_t item;
};

enum MenuAnswerKind : int32_t {
    MENU_NO_ANSWER = 0,
    MENU_MOVED = 1,              // the keys moved the selection to `item`
    MENU_CHOSEN = 2,             // `item` was taken: by a click at (x, y), by its shortcut or the confirm key
    MENU_CLICKED_ELSEWHERE = 3,  // a click at (x, y) on no item
};

struct MenuAnswer {
    MenuAnswerKind kind = MENU_NO_ANSWER;
    int32_t item = -1;
    bool byPointer = false;  // a click took it
    int x = 0, y = 0;        // where the click was
};

// No item selected (the level select before its first arrow key).
constexpr int32_t MENU_NO_SELECTION = -1;

// How menus look: the panel, its title and items, and the one frame of the selected item.
constexpr TextColour MENU_PANEL_BACKING = {18, 20, 28};
constexpr TextColour MENU_PANEL_FRAME = {200, 204, 216};
constexpr TextColour MENU_TITLE_COLOUR = {255, 224, 96};
constexpr TextColour MENU_ITEM_COLOUR = {224, 228, 236};
constexpr TextColour MENU_HINT_COLOUR = {160, 166, 180};
constexpr TextColour MENU_CHOSEN_BACKING = {64, 72, 104};
constexpr TextColour MENU_SELECTION_FRAME = {255, 224, 96};
constexpr int MENU_SELECTION_FRAME_WIDTH = 2;
constexpr int MENU_TEXT_HEIGHT = 17;  // the engine's 14-pixel font, ascent to descent

// The selected item's frame, over a picture or a row alike.
void FrameSelection(const ScreenBox& box);
// A row of text as the selected one: filled and framed.
void DrawSelectedRow(const ScreenBox& box);

class MenuList {
public:
    // Where item i answers the pointer; an empty box (right < left) for an item not shown.
    using BoxOf = ScreenBox (*)(int32_t item);

    // A new visit with `selected` chosen (or MENU_NO_SELECTION). With pointerRests, the
    // pointer where it is now selects nothing until it moves; otherwise the first look
    // counts as a move onto whatever it is on.
    void Reset(int32_t selected, bool pointerRests = true);
    int32_t Selected() const { return selected; }
    void Select(int32_t item) { selected = item; }
    // Drops the presses kept for the screen (it changed).
    void ForgetPresses();

    // One frame of `count` items. The pointer moved onto an item selects it, whether or not
    // the screen takes keys. When it does, in this order: item by item, a click in its box or
    // one of its shortcuts takes it; then the move keys, then the confirm keys, then a click
    // on no item. When it does not, the presses are kept for the first frame it does.
    MenuAnswer Update(const MenuRules& rules, int32_t count, BoxOf boxOf,
                      std::span<const MenuShortcut> shortcuts = {}, bool takesKeys = true);

private:
    MenuAnswer Answer(const MenuRules& rules, int32_t count, BoxOf boxOf,
                      std::span<const MenuShortcut> shortcuts);
    bool Counts(const MenuRules& rules, uint32_t key) const;
    bool Clicked(const MenuRules& rules) const;
    int32_t Step(const MenuRules& rules) const;

    int32_t selected = MENU_NO_SELECTION;
    int lastX = -1, lastY = -1;  // the pointer at the last look
    std::bitset<256> keptKeys;   // pressed while the screen did not take keys
    bool keptClick = false;
    int keptX = 0, keptY = 0;  // where the kept click was
};
