#include "game/screens/mission_select.h"

#include <algorithm>
#include <string>

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/level/mission_stats.h"
#include "game/player/missions.h"
#include "game/player/progress.h"
#include "game/screens/menu_list.h"
#include "game/ui/screen_draw.h"

const ScreenBox MISSION_UP_ARROW = {MISSION_PANEL_RIGHT - 44, MISSION_PANEL_TOP, MISSION_PANEL_RIGHT - 24,
                                    MISSION_ROWS_TOP - 2};
const ScreenBox MISSION_DOWN_ARROW = {MISSION_PANEL_RIGHT - 22, MISSION_PANEL_TOP, MISSION_PANEL_RIGHT - 2,
                                      MISSION_ROWS_TOP - 2};

namespace {

using keys::KEY_1;
using keys::KEY_4;
constexpr int KEYED_MISSIONS = 6;  // keys 4 to 9
constexpr int PICTURE_LEFT = MISSION_PANEL_LEFT + 6;
constexpr int TEXT_LEFT = PICTURE_LEFT + MISSION_PICTURE_SIDE + 8;
constexpr size_t NAME_CHARACTERS = 30, PROBLEM_CHARACTERS = 34;  // what fits beside the picture
constexpr int LINE_STEP = 16;                                    // the 14-pixel font with a gap
// The arrow keys, all four, without wrapping; Enter; held keys and the button act again
// after each step's wait.
constexpr MenuRules RULES = {false, false, true, CONFIRM_ENTER, true};

constexpr TextColour PANEL = {14, 16, 22}, GOLD = {240, 190, 70}, TEXT = {236, 236, 236},
                     GREY = {120, 124, 132}, GREYED_PICTURE = {44, 46, 52}, PROBLEM = {176, 120, 112};

MenuList list;           // the entries: the cards, then the players' missions
int32_t firstShown = 0;  // the players' mission in the panel's first row

int32_t Count() { return static_cast<int32_t>(Missions().size()); }
int32_t Entries() { return SELECT_CARDS + Count(); }
// A row's problem and picture are worked out when it is shown or chosen, never before.
MissionListing& Listed(int32_t index) {
    MissionListing& mission = *Missions()[index];
    SummarizeListed(mission);
    return mission;
}
bool Enterable(int32_t index) { return index >= 0 && index < Count() && Listed(index).problem.empty(); }

// Keeps the selection on an entry and, when it is a players' mission, its row among those shown.
void FollowSelection() {
    if (list.Selected() >= Entries()) list.Select(Entries() - 1);
    firstShown = std::clamp(firstShown, 0, std::max(Count() - MISSION_ROWS_SHOWN, 0));
    const int32_t mission = list.Selected() - SELECT_CARDS;
    if (mission < 0) return;
    if (mission < firstShown) firstShown = mission;
    if (mission >= firstShown + MISSION_ROWS_SHOWN) firstShown = mission - MISSION_ROWS_SHOWN + 1;
    // The selected mission's pictures are decoded now: one that does not load is greyed.
    DecodeListed(*Missions()[mission]);
}

int32_t SelectEntry(int32_t entry) {
    if (entry == list.Selected()) return -1;
    list.Select(entry);
    FollowSelection();
    return MENU_SELECT;
}

// The panel's arrows move among the players' missions only; from elsewhere they select the
// first row shown.
int32_t MovePanelSelection(int step) {
    const int32_t mission = list.Selected() - SELECT_CARDS;
    if (mission < 0) return SelectEntry(SELECT_CARDS + firstShown);
    return SelectEntry(SELECT_CARDS + std::clamp(mission + step, 0, Count() - 1));
}

// Entry `entry` taken: a card's level, or an enterable players' mission; -1 for a greyed one.
int32_t Choose(int32_t entry) {
    if (entry < SELECT_CARDS) return MENU_START_TRAINING + entry;
    const int32_t index = entry - SELECT_CARDS;
    if (!Enterable(index)) return -1;
    return MENU_START_MISSION + index;
}

// Where an entry answers the pointer: its card, or its row while the panel shows it.
ScreenBox EntryBox(int32_t entry) {
    if (entry < SELECT_CARDS) return Menu::REGIONS[entry];
    const int32_t row = entry - SELECT_CARDS - firstShown;
    if (row < 0 || row >= MISSION_ROWS_SHOWN) return {0, 0, -1, -1};
    return MissionRowRegion(row);
}

void Text(int x, int y, const std::string& text, TextColour colour) {
    DrawScreenText(x, y, text.c_str(), colour);
}

// At most `limit` characters (UTF-8 sequences kept whole), with "…" when cut.
std::string Fit(const std::string& text, size_t limit) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++characters > limit) return text.substr(0, i) + "\u2026";
    }
    return text;
}

// The problem over two lines: the file and line, then what is wrong.
void ProblemLines(const std::string& problem, std::string* first, std::string* second) {
    const size_t colon = problem.find(": ");
    std::string where = colon == std::string::npos ? problem : problem.substr(0, colon);
    const size_t slash = where.find_last_of('/');
    if (slash != std::string::npos) where = where.substr(slash + 1);
    *first = Fit(where, PROBLEM_CHARACTERS);
    *second = colon == std::string::npos ? std::string() : Fit(problem.substr(colon + 2), PROBLEM_CHARACTERS);
}

void DrawRow(int shownRow, int32_t index) {
    const MissionListing& mission = Listed(index);
    const ScreenBox row = MissionRowRegion(shownRow);
    const int pictureTop = row.top + (MISSION_ROW_HEIGHT - MISSION_PICTURE_SIDE) / 2;
    const std::string key = index < KEYED_MISSIONS ? std::to_string(index + 4) + "  " : std::string();
    if (!mission.problem.empty()) {
        FillScreenBox({PICTURE_LEFT, pictureTop, PICTURE_LEFT + MISSION_PICTURE_SIDE - 1,
                       pictureTop + MISSION_PICTURE_SIDE - 1},
                      GREYED_PICTURE);
        Text(TEXT_LEFT, row.top + 1, key + Fit(mission.files.name, NAME_CHARACTERS), GREY);
        std::string where, what;
        ProblemLines(mission.problem, &where, &what);
        Text(TEXT_LEFT, row.top + 1 + LINE_STEP, where, PROBLEM);
        Text(TEXT_LEFT, row.top + 1 + 2 * LINE_STEP, what, PROBLEM);
    } else {
        if (mission.picture.pixels != nullptr) {
            // Centred in its square: the map keeps its shape.
            const int x = PICTURE_LEFT + (MISSION_PICTURE_SIDE - mission.picture.width) / 2;
            const int y = pictureTop + (MISSION_PICTURE_SIDE - mission.picture.height) / 2;
            Zorva.DrawPlain(x, y, &mission.picture);
        }
        Text(TEXT_LEFT, row.top + 6, key + Fit(mission.files.name, NAME_CHARACTERS), TEXT);
        std::string size = std::to_string(mission.rows) + " \u00d7 " + std::to_string(mission.columns) + " cells";
        // Its own record: a folder's mission never shows a shipped mission's, nor the reverse.
        if (const MissionProgress* record = GameProgress().Find(FolderMissionKey(mission.files.name)))
            size += record->bestTenths >= 0 ? "   \u2713 best " + FormatTenths(record->bestTenths) : "   \u2713 cleared";
        Text(TEXT_LEFT, row.top + 6 + LINE_STEP, size, GREY);
    }
    if (SELECT_CARDS + index == list.Selected()) FrameSelection(row);
}

}  // namespace

ScreenBox MissionRowRegion(int shownRow) {
    const int top = MISSION_ROWS_TOP + shownRow * MISSION_ROW_HEIGHT;
    return {MISSION_PANEL_LEFT, top, MISSION_PANEL_RIGHT, top + MISSION_ROW_HEIGHT - 1};
}

int32_t SelectedEntry() { return list.Selected(); }
void ForgetSelection() {
    list.Reset(SELECT_NONE, false);
    firstShown = 0;
}
void ForgetSelectPresses() { list.ForgetPresses(); }
int32_t MissionFirstShown() { return firstShown; }

int32_t SelectScreenStep(bool takesKeys) {
    FollowSelection();
    // Keys 1 to 3 take the cards, 4 to 9 the first six players' missions.
    MenuShortcut shortcuts[SELECT_CARDS + KEYED_MISSIONS];
    int32_t keyed = 0;
    for (int32_t entry = 0; entry < std::min(Entries(), SELECT_CARDS + KEYED_MISSIONS); ++entry)
        shortcuts[keyed++] = {
            static_cast<uint32_t>(entry < SELECT_CARDS ? KEY_1 + entry : KEY_4 + entry - SELECT_CARDS),
            entry};
    const int32_t selectedBefore = list.Selected();
    const MenuAnswer answer =
        list.Update(RULES, Entries(), EntryBox, std::span(shortcuts, static_cast<size_t>(keyed)), takesKeys);
    switch (answer.kind) {
        case MENU_MOVED:
            FollowSelection();
            return MENU_SELECT;
        case MENU_CHOSEN: {
            const int32_t step = Choose(answer.item);
            // A greyed mission is not taken, nor selected by its key.
            if (step < 0 && !answer.byPointer) list.Select(selectedBefore);
            FollowSelection();
            return step;
        }
        case MENU_CLICKED_ELSEWHERE:
            if (Count() == 0) return -1;  // no panel, no arrows
            if (MISSION_UP_ARROW.Contains(answer.x, answer.y)) return MovePanelSelection(-1);
            if (MISSION_DOWN_ARROW.Contains(answer.x, answer.y)) return MovePanelSelection(1);
            return -1;
        default:
            return -1;
    }
}

void DrawMissionSelect() {
    if (Count() == 0 || Zorva.pixels == nullptr) return;
    FollowSelection();
    const int32_t shown = std::min(Count() - firstShown, MISSION_ROWS_SHOWN);
    const int bottom = MISSION_ROWS_TOP + std::max(shown, 1) * MISSION_ROW_HEIGHT + 2;
    FillScreenBox({MISSION_PANEL_LEFT, MISSION_PANEL_TOP, MISSION_PANEL_RIGHT, bottom}, PANEL);
    Text(MISSION_PANEL_LEFT + 6, MISSION_PANEL_TOP + 3, "Your missions", GOLD);
    Text(MISSION_UP_ARROW.left + 4, MISSION_PANEL_TOP + 3, "\u25b2", firstShown > 0 ? GOLD : GREY);
    Text(MISSION_DOWN_ARROW.left + 4, MISSION_PANEL_TOP + 3, "\u25bc",
         firstShown + shown < Count() ? GOLD : GREY);
    for (int row = 0; row < shown; ++row) DrawRow(row, firstShown + row);
}
