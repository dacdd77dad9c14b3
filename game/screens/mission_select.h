// The level select's choosing, through one menu list (menu_list.h). The cards take a click
// and keys 1 to 3. One selection runs over the missions in reading order (Training, Beast,
// Stone, then the players' missions): the arrow keys move it (the pad's D-pad and stick arrive as them), Enter chooses
// it, and the pointer moved onto a mission selects it. The players' missions have a panel in
// the screen's free bottom-right corner, three rows at a time, each with its picture and
// name, or greyed with its first problem; keys 4 to 9 choose the first six, a click chooses
// a row, and the panel's arrows move the selection along its rows (which follow it). With no
// players' missions no panel is drawn.
#pragma once

#include <cstdint>

#include "game/screens/menu.h"
#include "game/ui/screen_draw.h"

// The panel's rows, on screen; row i of those shown.
constexpr int MISSION_PANEL_LEFT = 676, MISSION_PANEL_TOP = 514, MISSION_PANEL_RIGHT = 1004;
constexpr int MISSION_ROWS_TOP = 536, MISSION_ROW_HEIGHT = 50, MISSION_ROWS_SHOWN = 3;
ScreenBox MissionRowRegion(int shownRow);
// The arrows that move the selection up and down a row.
extern const ScreenBox MISSION_UP_ARROW;
extern const ScreenBox MISSION_DOWN_ARROW;

// The selection's entries: 0 … 2 the cards (Training, Beast, Stone), SELECT_CARDS + i the
// players' mission i; SELECT_NONE before the first arrow key.
constexpr int32_t SELECT_CARDS = 3, SELECT_NONE = -1;
int32_t SelectedEntry();
// Back to no selection and the panel's first rows (a new menu).
void ForgetSelection();
// Drops the presses kept while the screen waited (the menu left the screen).
void ForgetSelectPresses();
// The players' mission in the panel's first row (for tests).
int32_t MissionFirstShown();

// One frame of the select screen's input, called by Menu::Update on every frame of the
// screen; takesKeys is false while the menu waits after a step (the presses are kept for
// its end). The pointer moved onto a card or a shown row selects it. Returns the screen code
// to step to (MENU_SELECT when the selection moved, MENU_START_TRAINING + i for card i,
// MENU_START_MISSION + i when players' mission i was chosen), or -1 for nothing.
int32_t SelectScreenStep(bool takesKeys = true);
// Draws the panel over the select picture; nothing without players' missions.
void DrawMissionSelect();
