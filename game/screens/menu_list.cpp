// The menus' one list: selection, pointer, keys, and the selected item's look.
#include "game/screens/menu_list.h"

#include <algorithm>

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/input/key_bindings.h"
#include "game/screens/menu_input.h"

using namespace keys;

namespace {

// The first item whose box holds the point, or -1.
int32_t ItemAt(int32_t count, MenuList::BoxOf boxOf, int x, int y) {
    for (int32_t item = 0; item < count; ++item)
        if (boxOf(item).Contains(x, y)) return item;
    return -1;
}

}  // namespace

void FrameSelection(const ScreenBox& box) {
    FrameScreenBox(box, MENU_SELECTION_FRAME, MENU_SELECTION_FRAME_WIDTH);
}

void DrawSelectedRow(const ScreenBox& box) {
    FillScreenBox(box, MENU_CHOSEN_BACKING);
    FrameSelection(box);
}

void MenuList::Reset(int32_t item, bool pointerRests) {
    selected = item;
    lastX = pointerRests ? Zorva.GetMouseX() : -1;
    lastY = pointerRests ? Zorva.GetMouseY() : -1;
    ForgetPresses();
}

void MenuList::ForgetPresses() {
    keptKeys.reset();
    keptClick = false;
}

MenuAnswer MenuList::Update(const MenuRules& rules, int32_t count, BoxOf boxOf,
                            std::span<const MenuShortcut> shortcuts, bool takesKeys) {
    const int x = Zorva.GetMouseX(), y = Zorva.GetMouseY();
    const bool moved = x != lastX || y != lastY;
    lastX = x, lastY = y;
    // The pointer selects only when it moves, so that the keys can move on while it rests.
    if (const int32_t pointed = ItemAt(count, boxOf, x, y); moved && pointed >= 0) selected = pointed;
    if (!takesKeys) {
        for (uint32_t key = 1; key < keptKeys.size(); ++key)
            if (menuInput.Pressed(key)) keptKeys.set(key);
        if ((menuInput.ButtonPressed() & MOUSE_LEFT) != 0 && !keptClick)
            keptClick = true, keptX = x, keptY = y;
        return {};
    }
    const MenuAnswer answer = Answer(rules, count, boxOf, shortcuts);
    ForgetPresses();
    return answer;
}

// A press this frame or one kept for now; and, for a list that repeats, a key still held.
bool MenuList::Counts(const MenuRules& rules, uint32_t key) const {
    if (key >= keptKeys.size()) return false;
    return menuInput.Pressed(key) || keptKeys.test(key) || (rules.repeats && menuInput.Held(key));
}

// The left button: pressed this frame or kept; for a list that repeats, also held as the
// last button pressed (a right button pressed after it is no click).
bool MenuList::Clicked(const MenuRules& rules) const {
    return (menuInput.ButtonPressed() & MOUSE_LEFT) != 0 || keptClick ||
           (rules.repeats && menuInput.HeldButtons() == MOUSE_LEFT);
}

// -1 towards the first item, 1 towards the last, 0 for no move.
int32_t MenuList::Step(const MenuRules& rules) const {
    if (Counts(rules, KEY_UP) || (rules.letterKeys && Counts(rules, KEY_W)) ||
        (rules.sideKeys && Counts(rules, KEY_LEFT)))
        return -1;
    if (Counts(rules, KEY_DOWN) || (rules.letterKeys && Counts(rules, KEY_S)) ||
        (rules.sideKeys && Counts(rules, KEY_RIGHT)))
        return 1;
    return 0;
}

MenuAnswer MenuList::Answer(const MenuRules& rules, int32_t count, BoxOf boxOf,
                            std::span<const MenuShortcut> shortcuts) {
    const bool click = Clicked(rules);
    // A kept click acts where it was made.
    const int x = keptClick ? keptX : Zorva.GetMouseX(), y = keptClick ? keptY : Zorva.GetMouseY();
    const int32_t clicked = click ? ItemAt(count, boxOf, x, y) : -1;
    // What is taken becomes the selection.
    for (int32_t item = 0; item < count; ++item) {
        if (item == clicked) return {MENU_CHOSEN, selected = item, true, x, y};
        for (const MenuShortcut& shortcut : shortcuts)
            if (shortcut.item == item && Counts(rules, shortcut.key))
                return {MENU_CHOSEN, selected = item, false, x, y};
    }
    if (const int32_t step = Step(rules); step != 0 && count > 0) {
        int32_t next = 0;  // the first move of all lands on the first item
        if (selected != MENU_NO_SELECTION)
            next = rules.wrap ? (selected + step + count) % count : std::clamp(selected + step, 0, count - 1);
        if (next != selected) {
            selected = next;
            return {MENU_MOVED, next, false, x, y};
        }
    }
    const bool confirm = ((rules.confirmKeys & CONFIRM_ENTER) != 0 && Counts(rules, KEY_ENTER)) ||
                         ((rules.confirmKeys & CONFIRM_SPACE) != 0 && Counts(rules, KEY_SPACE));
    if (confirm && selected >= 0 && selected < count) return {MENU_CHOSEN, selected, false, x, y};
    if (click) return {MENU_CLICKED_ELSEWHERE, -1, true, x, y};
    return {};
}
