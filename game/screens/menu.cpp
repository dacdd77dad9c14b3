#include "game/screens/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/input/key_bindings.h"
#include "game/level/mission_stats.h"
#include "game/player/progress.h"
#include "game/screens/menu_list.h"
#include "game/screens/mission_select.h"
#include "game/ui/screen_draw.h"

const char* const MENU_TITLE_FILE = "Images\\intro\\titleScreen.tif";
const char* const MENU_INTRO_FILE = "Images\\intro\\introScreen.tif";
const char* const MENU_SELECT_FILE = "Images\\intro\\gameSelect.tif";
const char* const MENU_CLICK_FILE = "Sounds\\Units\\Hero\\shoot.wav";

const ScreenBox Menu::REGIONS[3] = {
    {20, 15, 270, 260},    // Training, key 1
    {745, 260, 995, 510},  // Beast, key 2
    {20, 500, 270, 750},   // Stone, key 3
};

namespace {

// The missions of the select screen's regions, as the progress names them.
const char* const REGION_MISSIONS[3] = {"Training", "Beast", "Stone"};

constexpr TextColour HINT_COLOUR = {224, 220, 210};
constexpr TextColour BADGE_BACKING = {16, 40, 24};
constexpr TextColour BADGE_FRAME = {120, 232, 120};
constexpr TextColour BADGE_TEXT = {232, 240, 232};
constexpr int BADGE_WIDTH = 132, BADGE_HEIGHT = 44;

// The briefing's list of controls, as its picture draws it: a row every 40 pixels from
// y = 122, key caps 24 pixels high from x = 560, the action's words from x = 700.
constexpr int BRIEFING_FIRST_ROW = 122, BRIEFING_ROW_STEP = 40, BRIEFING_CAPS_LEFT = 560;
constexpr int BRIEFING_CAPS_RIGHT = 694, BRIEFING_WORDS_LEFT = 700;
constexpr int BRIEFING_CAP_HEIGHT = 24;
constexpr TextColour CAP_FACE = {220, 214, 198};
constexpr TextColour CAP_EDGE = {70, 66, 60};
constexpr TextColour CAP_TEXT = {30, 30, 40};
constexpr TextColour BRIEFING_WORDS = {232, 226, 214};
// Rows of the picture's list.
enum BriefingRow { ROW_MOVE = 0, ROW_FIRE = 2, ROW_DODGE = 3, ROW_FOLLOW = 4, ROW_ESCAPE = 11 };

// A key cap with its label, left edge at x; returns its width.
int DrawKeyCap(int x, int top, const std::string& label) {
    const int width = std::max(26, ScreenTextWidth(label.c_str()) + 14);
    FillScreenBox({x, top, x + width - 1, top + BRIEFING_CAP_HEIGHT - 1}, CAP_EDGE);
    FillScreenBox({x + 1, top + 1, x + width - 2, top + BRIEFING_CAP_HEIGHT - 2}, CAP_FACE);
    DrawScreenText(x + (width - ScreenTextWidth(label.c_str())) / 2, top + 4, label.c_str(), CAP_TEXT);
    return width;
}

// Covers a row's caps and draws these instead.
void RedrawCaps(int row, const std::vector<std::string>& labels) {
    const int top = BRIEFING_FIRST_ROW + row * BRIEFING_ROW_STEP;
    FillScreenBoxLike({BRIEFING_CAPS_LEFT - 2, top - 2, BRIEFING_CAPS_RIGHT, top + BRIEFING_CAP_HEIGHT + 1},
                      BRIEFING_CAPS_LEFT - 4, top + BRIEFING_CAP_HEIGHT / 2);
    int x = BRIEFING_CAPS_LEFT;
    for (const std::string& label : labels) x += DrawKeyCap(x, top, label) + 4;
}

std::string ButtonLabel(int button) {
    std::string name = ButtonName(button);
    if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " button";
}

// A tick three pixels thick, its short stroke from (x, y + 10) down to (x + 6, y + 16), its
// long one up to (x + 18, y).
void DrawTick(int x, int y, TextColour colour) {
    for (int i = 0; i <= 6; ++i) FillScreenBox({x + i, y + 10 + i, x + i + 2, y + 12 + i}, colour);
    for (int i = 0; i <= 12; ++i)
        FillScreenBox({x + 6 + i, y + 16 - i * 16 / 12, x + 8 + i, y + 18 - i * 16 / 12}, colour);
}

// A cleared mission's badge in the top right of its picture: a tick, "Cleared" and the best time.
void DrawClearedBadge(const ScreenBox& region, const MissionProgress& record) {
    const ScreenBox badge{region.right - 8 - BADGE_WIDTH + 1, region.top + 8, region.right - 8,
                          region.top + 8 + BADGE_HEIGHT - 1};
    FillScreenBox(badge, BADGE_BACKING);
    FrameScreenBox(badge, BADGE_FRAME, 2);
    DrawTick(badge.left + 8, badge.top + 12, BADGE_FRAME);
    if (record.bestTenths < 0) {
        DrawScreenText(badge.left + 36, badge.top + 14, "Cleared", BADGE_TEXT);
        return;
    }
    DrawScreenText(badge.left + 36, badge.top + 5, "Cleared", BADGE_TEXT);
    const std::string best = "Best " + FormatTenths(record.bestTenths);
    DrawScreenText(badge.left + 36, badge.top + 23, best.c_str(), BADGE_TEXT);
}

// The title and the briefing: a click anywhere or Space goes on; held, once a wait.
constexpr MenuRules GO_ON_RULES = {false, false, false, CONFIRM_SPACE, true};
ScreenBox WholeScreen(int32_t) { return {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1}; }

}  // namespace

void Menu::Init() {
    title.Load(MENU_TITLE_FILE, DRAW_PLAIN);
    intro.Load(MENU_INTRO_FILE, DRAW_PLAIN);
    select.Load(MENU_SELECT_FILE, DRAW_PLAIN);
    screen = MENU_TITLE;
    cooldown = MENU_COOLDOWN;
    click.Load(MENU_CLICK_FILE);
    goOn.Reset(0);
    ForgetSelection();
}

void Menu::SetScreen(int32_t code) {
    screen = code;
    // Presses kept for the screen that was are not meant for the next.
    goOn.ForgetPresses();
    ForgetSelectPresses();
}

void Menu::StepTo(int32_t code) {
    Zorva.PlaySound(&click, false);
    screen = code;
    cooldown = MENU_COOLDOWN;
}

void Menu::Update() {
    cooldown -= 1;
    const bool takesKeys = cooldown <= 0;
    switch (screen) {
        case MENU_TITLE:
        case MENU_INTRO:
            if (goOn.Update(GO_ON_RULES, 1, WholeScreen, {}, takesKeys).kind == MENU_CHOSEN)
                StepTo(screen == MENU_TITLE ? MENU_INTRO : MENU_SELECT);
            break;
        case MENU_SELECT:
            if (const int32_t step = SelectScreenStep(takesKeys); step >= 0) StepTo(step);
            break;
        default:
            break;
    }
}

const Image* Menu::Picture(int32_t code) const {
    switch (code) {
        case MENU_TITLE:
            return &title;
        case MENU_INTRO:
            return &intro;
        case MENU_SELECT:
            return &select;
        default:
            return nullptr;
    }
}

void Menu::Draw() {
    const Image* picture = Picture(screen);
    if (picture != nullptr) Zorva.DrawPlain(0, 0, picture);
    if (screen == MENU_TITLE) DrawTitleHints();
    if (screen == MENU_INTRO) DrawBriefingKeys();
    if (screen == MENU_SELECT) DrawSelectMarks();
    if (screen == MENU_SELECT) DrawMissionSelect();
}

void Menu::DrawTitleHints() {
    const char* hint = "O: options";
    DrawScreenText(SCREEN_WIDTH - 16 - ScreenTextWidth(hint), 724, hint, HINT_COLOUR);
}

// The picture lists the default keys: a row whose key the player changed is drawn again
// with the key in force, and Escape's row says what Escape does in a level now.
void Menu::DrawBriefingKeys() {
    const KeyBindings bound = CurrentBindings(), defaults = DefaultBindings();
    auto name = [&bound](int action) { return keys::KeyName(bound.keys[action]); };
    bool moveChanged = false;
    for (int action = ACTION_MOVE_UP; action <= ACTION_MOVE_RIGHT; ++action)
        moveChanged = moveChanged || bound.keys[action] != defaults.keys[action];
    // The picture's order: up, left, down, right.
    if (moveChanged)
        RedrawCaps(ROW_MOVE, {name(ACTION_MOVE_UP), name(ACTION_MOVE_LEFT), name(ACTION_MOVE_DOWN),
                              name(ACTION_MOVE_RIGHT)});
    if (bound.buttons[BUTTON_FIRE] != defaults.buttons[BUTTON_FIRE])
        RedrawCaps(ROW_FIRE, {ButtonLabel(bound.buttons[BUTTON_FIRE])});
    if (bound.buttons[BUTTON_DODGE] != defaults.buttons[BUTTON_DODGE])
        RedrawCaps(ROW_DODGE, {ButtonLabel(bound.buttons[BUTTON_DODGE])});
    // Follow, go to, hold, next unit, next team, sight and shadows, one row each from ROW_FOLLOW.
    for (int action = ACTION_FOLLOW; action <= ACTION_SHADOWS; ++action)
        if (bound.keys[action] != defaults.keys[action])
            RedrawCaps(ROW_FOLLOW + action - ACTION_FOLLOW, {name(action)});
    // "back" becomes "pause", in the few pixels the word had (the planet lies beyond).
    const int top = BRIEFING_FIRST_ROW + ROW_ESCAPE * BRIEFING_ROW_STEP;
    FillScreenBoxLike({BRIEFING_WORDS_LEFT - 2, top, BRIEFING_WORDS_LEFT + 44, top + BRIEFING_CAP_HEIGHT - 1},
                      BRIEFING_WORDS_LEFT - 4, top + BRIEFING_CAP_HEIGHT / 2);
    DrawScreenText(BRIEFING_WORDS_LEFT, top + 3, "pause", BRIEFING_WORDS);
}

void Menu::DrawSelectMarks() {
    for (int level = 0; level < 3; ++level)
        if (const MissionProgress* record = GameProgress().Find(REGION_MISSIONS[level]))
            DrawClearedBadge(REGIONS[level], *record);
    // The selected card, whether the keys or the pointer selected it.
    if (const int32_t entry = SelectedEntry(); entry >= 0 && entry < SELECT_CARDS)
        FrameSelection(REGIONS[entry]);
}
