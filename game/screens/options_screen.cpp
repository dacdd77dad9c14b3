// The options screen: its items, the keys page, and their drawing.
#include "game/screens/options_screen.h"

#include <algorithm>

#include "engine/debuglog.h"
#include "engine/keys.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/input/key_bindings.h"
#include "game/screens/menu_input.h"
#include "game/screens/menu_list.h"

using namespace keys;

// The single options screen that Update and Draw act on. Open resets its page, its selection, the
// waiting state and the note, so each opening starts fresh on the main page.
OptionsScreen optionsScreen;

namespace {

// The panel's inclusive pixel edges. Items are inset 32 pixels from its sides (x 224 to 799), and
// the hint line sits 40 pixels above its bottom edge.
constexpr int PANEL_LEFT = 192, PANEL_RIGHT = 831, PANEL_TOP = 48, PANEL_BOTTOM = 719;
constexpr int ITEM_LEFT = PANEL_LEFT + 32, ITEM_RIGHT = PANEL_RIGHT - 32;
// Item i's top is 150 + 54·i. Item 5 (Reset keys) spans y 420 to 463, and ItemBox keeps a 10-pixel
// gap between items that no click or highlight covers.
constexpr int FIRST_ITEM_TOP = 150, ITEM_HEIGHT = 44, ITEM_GAP = 10;
// The volume bar starts 260 pixels into an item, at x 484, and ends at x 723. This leaves room for
// the value, which is drawn right-aligned to end at x 779.
constexpr int BAR_LEFT = ITEM_LEFT + 260, BAR_WIDTH = 240, BAR_HEIGHT = 14;
// Keys-page rows are 25 pixels apart from y 110. RowBox ends each one 2 pixels short of the next
// row's top, so highlighted rows never touch.
constexpr int FIRST_ROW_TOP = 110, ROW_HEIGHT = 25;

// Up/Down or W/S, wrapping; Enter or Space; each press once.
constexpr MenuRules RULES = {true, true, false, CONFIRM_ENTER_OR_SPACE, false};

// Fills the whole screen behind the panel, so nothing of the picture under the options shows
// around it.
constexpr TextColour SCREEN_BACKING = {10, 12, 18};
constexpr TextColour VALUE_COLOUR = {140, 220, 255};
constexpr TextColour BAR_EMPTY = {48, 52, 64};
constexpr TextColour BAR_FULL = {120, 200, 120};
constexpr TextColour NOTE_COLOUR = {120, 232, 120};

// Indexed by OptionsItem, so the labels must stay in the enum's order.
const char* const ITEM_LABELS[OPTIONS_ITEM_COUNT] = {"Music volume", "Effects volume", "Mute",
                                                     "Whole screen", "Keys",           "Reset keys"};

// Centres on the screen's middle column. Bold draws the text a second time one pixel to the right.
void DrawCentred(const char* text, int top, TextColour colour, bool bold = false) {
    DrawCentredText(text, SCREEN_WIDTH / 2, top, colour, bold);
}

// Right-aligns the text so that it ends at right, using the cached width from ScreenTextWidth.
void DrawRight(const std::string& text, int right, int top, TextColour colour) {
    DrawScreenText(right - ScreenTextWidth(text.c_str()), top, text.c_str(), colour);
}

// Writes the whole settings copy through UserSettings and then applies its sound values. A failed
// write is only logged, and the sound settings are applied anyway.
void ChangeSettings(const Settings& changed) {
    if (!UserSettings().Change(changed)) debugLog.Write("Settings: cannot write the settings file.\n");
    ApplySoundSettings(changed);
}

}  // namespace

// For item 2 (Mute) the top is 150 + 2·54 = 258, so the box is x 224 to 799 by y 258 to 301. The
// list uses the same box for the mouse that Draw uses for the highlight.
ScreenBox OptionsScreen::ItemBox(int32_t item) {
    const int top = FIRST_ITEM_TOP + item * (ITEM_HEIGHT + ITEM_GAP);
    return {ITEM_LEFT, top, ITEM_RIGHT, top + ITEM_HEIGHT - 1};
}

// Centres the bar vertically in its item, (44 − 14)/2 = 15 pixels down. For Music this gives y 165
// to 178 and x 484 to 723.
ScreenBox OptionsScreen::VolumeBar(int32_t item) {
    const ScreenBox box = ItemBox(item);
    const int top = box.top + (ITEM_HEIGHT - BAR_HEIGHT) / 2;
    return {BAR_LEFT, top, BAR_LEFT + BAR_WIDTH - 1, top + BAR_HEIGHT - 1};
}

// Key actions come first, then the button actions. A row below ACTION_COUNT is a key action, and
// the rest index the button actions after ACTION_COUNT is taken off.
int32_t OptionsScreen::RowCount() {
    return static_cast<int32_t>(ACTION_COUNT) + static_cast<int32_t>(BUTTON_ACTION_COUNT);
}

ScreenBox OptionsScreen::RowBox(int32_t r) {
    const int top = FIRST_ROW_TOP + r * ROW_HEIGHT;
    return {ITEM_LEFT, top, ITEM_RIGHT, top + ROW_HEIGHT - 2};
}

// Resetting every flag here means a screen that was left while waiting, or on the keys page,
// reopens on the main page with Music selected.
void OptionsScreen::Open() {
    open = true;
    keysPage = waiting = false;
    items.Reset(OPTIONS_MUSIC);
    note.clear();
    menuInput.Settle();
}

// Each Escape undoes one level: first the wait, then the keys page, then the screen itself.
// Resetting a list to its own selection keeps the highlighted row where it was.
void OptionsScreen::Back() {
    if (waiting) {
        waiting = false;
        note = "Nothing changed";
        rows.Reset(rows.Selected());
    } else if (keysPage) {
        keysPage = false;
        items.Reset(items.Selected());
        note.clear();
    } else {
        open = false;
    }
}

void OptionsScreen::Update() {
    if (!open) return;
    if (keysPage)
        UpdateKeysPage();
    else
        UpdateMain();
}

// Steps from the stored value. Music at 30 with a step of −10 asks SetVolume for 20, and
// SetVolume's clamp keeps Left at 0 from going below 0.
void OptionsScreen::StepVolume(int32_t item, int step) {
    const Settings& now = UserSettings().Values();
    SetVolume(item, (item == OPTIONS_MUSIC ? now.musicVolume : now.effectsVolume) + step);
}

// Setting a volume also ends a mute, so that the player hears what was chosen.
void OptionsScreen::SetVolume(int32_t item, int percent) {
    // Starts from a copy of every current value, so only the one volume and the mute flag change.
    Settings changed = UserSettings().Values();
    (item == OPTIONS_MUSIC ? changed.musicVolume : changed.effectsVolume) = std::clamp(percent, 0, 100);
    changed.muted = false;
    ChangeSettings(changed);
}

// Works on a copy of the current settings. Only Mute and Reset keys write it back; the
// whole-screen switch goes through the window layer instead.
void OptionsScreen::Take(int32_t item) {
    Settings changed = UserSettings().Values();
    switch (item) {
        case OPTIONS_MUTE:
            changed.muted = !changed.muted;
            ChangeSettings(changed);
            break;
        case OPTIONS_FULLSCREEN:
            // The window layer switches and keeps the choice in the settings.
            platform::Current().ToggleWholeScreen();
            break;
        case OPTIONS_KEYS:
            // Opens the keys page on its first row in list mode, with the old note cleared.
            keysPage = true;
            waiting = false;
            rows.Reset(0);
            note.clear();
            break;
        case OPTIONS_RESET_KEYS:
            // Rewrites the bindings inside the copy, which ChangeSettings then saves together with
            // the other values.
            ResetBindings(&changed);
            ChangeSettings(changed);
            note = "Every key is back to its default";
            break;
        default:
            break;
    }
}

void OptionsScreen::UpdateMain() {
    const MenuAnswer answer = items.Update(RULES, OPTIONS_ITEM_COUNT, ItemBox);
    // A click can choose a row other than the selected one, so the chosen item is used whenever
    // there is one.
    const int32_t item = answer.kind == MENU_CHOSEN ? answer.item : items.Selected();
    const bool volume = item == OPTIONS_MUSIC || item == OPTIONS_EFFECTS;
    if (answer.kind == MENU_CHOSEN && !volume) Take(item);
    // Enter on a volume item sets nothing. Only a click can set a volume directly, and only when
    // it lands near the bar.
    if (answer.kind == MENU_CHOSEN && volume && answer.byPointer) {
        // A click on the bar sets the volume there, to the nearest step (rounded once:
        // rounding to a percent first would carry 4.6 % up to 10).
        const ScreenBox bar = VolumeBar(item);
        // Clicks up to 8 pixels outside either end of the bar still count. A click farther out on
        // the row only chooses the item.
        if (answer.x >= bar.left - 8 && answer.x <= bar.right + 8) {
            // With a volume step of 10 this gives 10 steps across the 240-pixel bar, 24 pixels
            // each.
            constexpr int STEPS = 100 / SETTINGS_VOLUME_STEP;
            // A click at x 595 is 111 pixels into the bar: (111·10 + 120)/240 = 5, which sets 50
            // %. Clicks in the margin clamp to 0 or 240, giving 0 % or 100 %.
            const int step =
                (std::clamp(answer.x - bar.left, 0, BAR_WIDTH) * STEPS + BAR_WIDTH / 2) / BAR_WIDTH;
            SetVolume(item, step * SETTINGS_VOLUME_STEP);
        }
    }
    // Any answer from the list this frame ends the frame, so Left and Right never also step on it.
    // On a non-volume item they do nothing.
    if (answer.kind != MENU_NO_ANSWER || !volume) return;
    if (menuInput.Left()) StepVolume(item, -SETTINGS_VOLUME_STEP);
    if (menuInput.Right()) StepVolume(item, SETTINGS_VOLUME_STEP);
}

void OptionsScreen::UpdateKeysPage() {
    // While waiting, the list is not updated. The frame only looks for the next key or button, and
    // the wait ends on the first one taken, whether it was bound or refused.
    if (waiting) {
        Settings changed = UserSettings().Values();
        std::string line;
        bool bound = false;
        const int32_t row = rows.Selected();
        if (row < ACTION_COUNT) {
            const uint32_t key = menuInput.AnyKeyPressed();
            // Escape is fixed: it cancels (game.cpp calls Back).
            if (key != KEY_NONE && key != KEY_ESCAPE) {
                // When it is refused, the line says why (the game keeps that key).
                bound = BindKey(&changed, static_cast<KeyAction>(row), key, &line);
                waiting = false;
            }
        } else if (const int button = menuInput.ButtonPressed()) {
            // The lowest bit pressed: one button at a time.
            bound =
                BindButton(&changed, static_cast<ButtonAction>(row - ACTION_COUNT), button & -button, &line);
            waiting = false;
        }
        // Saved only when the bind succeeded. A refused key still ends the wait, and the note then
        // shows the line the bind call wrote.
        if (bound) ChangeSettings(changed);
        if (!waiting) {
            note = line;
            // The pointer may have moved to click a button: it selects again once it moves.
            rows.Reset(row);
        }
        return;
    }
    // Choosing a row by Enter, Space or a click only starts the wait. The next key is looked for
    // from the next frame on.
    if (rows.Update(RULES, RowCount(), RowBox).kind == MENU_CHOSEN) waiting = true;
}

void OptionsScreen::Draw() {
    if (!open) return;
    // The whole screen is painted first, so the options cover whatever was drawn before them.
    FillScreenBox({0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1}, SCREEN_BACKING);
    const ScreenBox panel{PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM};
    FillScreenBox(panel, MENU_PANEL_BACKING);
    FrameScreenBox(panel, MENU_PANEL_FRAME, 2);
    if (keysPage)
        DrawKeysPage();
    else
        DrawMain();
}

void OptionsScreen::DrawMain() {
    DrawCentred("Options", PANEL_TOP + 30, MENU_TITLE_COLOUR, true);
    const Settings& now = UserSettings().Values();
    for (int32_t item = 0; item < OPTIONS_ITEM_COUNT; ++item) {
        const ScreenBox box = ItemBox(item);
        if (item == items.Selected()) DrawSelectedRow(box);
        // Centres the text in the 44-pixel item by the menu text height.
        const int textTop = box.top + (ITEM_HEIGHT - MENU_TEXT_HEIGHT) / 2;
        DrawScreenText(box.left + 20, textTop, ITEM_LABELS[item], MENU_ITEM_COLOUR);
        std::string value;
        switch (item) {
            case OPTIONS_MUSIC:
            case OPTIONS_EFFECTS: {
                const int percent = item == OPTIONS_MUSIC ? now.musicVolume : now.effectsVolume;
                const ScreenBox bar = VolumeBar(item);
                FillScreenBox(bar, BAR_EMPTY);
                // At 0 % the fill's right edge would fall left of the bar, so the fill is skipped.
                // At 50 %, 240·50/100 = 120 pixels are filled, x 484 to 603.
                if (percent > 0)
                    FillScreenBox({bar.left, bar.top, bar.left + BAR_WIDTH * percent / 100 - 1, bar.bottom},
                                  BAR_FULL);
                value = std::to_string(percent) + " %";
                break;
            }
            case OPTIONS_MUTE:
                value = now.muted ? "On" : "Off";
                break;
            case OPTIONS_FULLSCREEN:
                value = now.fullscreen ? "On" : "Off";
                break;
            case OPTIONS_KEYS:
                value = "Change\u2026";
                break;
            default:
                break;
        }
        // Reset keys has no value, so nothing is drawn on its right.
        if (!value.empty()) DrawRight(value, box.right - 20, textTop, VALUE_COLOUR);
    }
    // The note sits 20 pixels under the last item: 150 + 6·54 + 20 = 494.
    const int hintTop = FIRST_ITEM_TOP + OPTIONS_ITEM_COUNT * (ITEM_HEIGHT + ITEM_GAP) + 20;
    if (!note.empty()) DrawCentred(note.c_str(), hintTop, NOTE_COLOUR);
    DrawCentred("Up/Down choose    Left/Right change a volume    Enter takes    Escape goes back",
                PANEL_BOTTOM - 40, MENU_HINT_COLOUR);
}

void OptionsScreen::DrawKeysPage() {
    DrawCentred("Keys", PANEL_TOP + 22, MENU_TITLE_COLOUR, true);
    const KeyBindings& bound = CurrentBindings();
    const int32_t row = rows.Selected();
    for (int32_t r = 0; r < RowCount(); ++r) {
        const ScreenBox box = RowBox(r);
        if (r == row) DrawSelectedRow(box);
        // Uses the box's own height (24 pixels) rather than ROW_HEIGHT, because RowBox drops the
        // spacing at its bottom.
        const int textTop = box.top + (box.bottom - box.top + 1 - MENU_TEXT_HEIGHT) / 2;
        const bool isKey = r < ACTION_COUNT;
        const char* label = isKey ? KEY_ACTIONS[r].label : BUTTON_ACTIONS[r - ACTION_COUNT].label;
        DrawScreenText(box.left + 16, textTop, label, MENU_ITEM_COLOUR);
        std::string value;
        // Only the selected row shows the prompt, and it is drawn in the title colour while the
        // page waits.
        if (r == row && waiting)
            value = isKey ? "press a key\u2026" : "press a mouse button\u2026";
        else if (isKey)
            value = KeyName(bound.keys[r]);
        else
            value = std::string(ButtonName(bound.buttons[r - ACTION_COUNT])) + " button";
        DrawRight(value, box.right - 16, textTop, r == row && waiting ? MENU_TITLE_COLOUR : VALUE_COLOUR);
    }
    // The note sits 10 pixels below the last row, so its place moves with the number of actions.
    const int noteTop = FIRST_ROW_TOP + RowCount() * ROW_HEIGHT + 10;
    if (!note.empty()) DrawCentred(note.c_str(), noteTop, NOTE_COLOUR);
    DrawCentred(
        waiting ? "Escape keeps the key as it is" : "Enter or a click, then the new key    Escape goes back",
        PANEL_BOTTOM - 40, MENU_HINT_COLOUR);
}
