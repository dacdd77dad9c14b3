// The HUD's key lines for the keys in force.
#include "game/level/key_lines.h"

#include "engine/keys.h"
#include "game/ui/screen_draw.h"
#include "game/input/key_bindings.h"

namespace {

// Where the border picture prints its lines, and their look.
constexpr ScreenBox KEY_LINES_BOX = {60, 720, 703, 759};
// Both lines start at the same column; the second sits 18 rows below the first (740 against 722).
constexpr int FIRST_LINE_X = 64, FIRST_LINE_Y = 722, SECOND_LINE_Y = 740;
constexpr TextColour KEY_LINES_BACKING = {49, 57, 66};  // the border's ground there
constexpr TextColour KEY_LINES_TEXT = {170, 176, 186};
constexpr const char* GAP = "   ";

}  // namespace

void HudKeyLines(std::string* first, std::string* second) {
    const KeyBindings& bound = CurrentBindings();
    // Each action's name comes from its entry in the bindings in force, so a rebound key shows its
    // new name.
    auto key = [&bound](KeyAction action) { return keys::KeyName(bound.keys[action]); };
    *first = key(ACTION_MOVE_UP) + " " + key(ACTION_MOVE_LEFT) + " " + key(ACTION_MOVE_DOWN) + " " +
             key(ACTION_MOVE_RIGHT) + " move" + GAP + "mouse aim" + GAP +
             ButtonName(bound.buttons[BUTTON_FIRE]) + " shoot" + GAP +
             ButtonName(bound.buttons[BUTTON_DODGE]) + " dodge" + GAP + key(ACTION_FOLLOW) + " follow" + GAP +
             key(ACTION_GO_TO) + " go to" + GAP + key(ACTION_HOLD) + " hold";
    *second = key(ACTION_NEXT_UNIT) + " next unit" + GAP + key(ACTION_NEXT_TEAM) + " next team" + GAP +
              key(ACTION_SIGHT) + " sight" + GAP + key(ACTION_SHADOWS) + " shadows" + GAP + "Esc or " +
              key(ACTION_PAUSE) + " pause";
}

void DrawHudKeyLines() {
    // The border picture already prints the default keys, so nothing is drawn while every binding
    // still equals its default.
    if (CurrentBindings() == DefaultBindings()) return;
    std::string first, second;
    HudKeyLines(&first, &second);
    // The box is filled first so that the picture's own lines are covered before the new text goes
    // on top of them.
    FillScreenBox(KEY_LINES_BOX, KEY_LINES_BACKING);
    DrawScreenText(FIRST_LINE_X, FIRST_LINE_Y, first.c_str(), KEY_LINES_TEXT);
    DrawScreenText(FIRST_LINE_X, SECOND_LINE_Y, second.c_str(), KEY_LINES_TEXT);
}
