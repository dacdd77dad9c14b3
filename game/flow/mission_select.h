// The players' missions on the level select: a panel in the screen's free bottom-right corner
// listing the folder missions (missions.h), three rows at a time, each with its picture and
// name, or greyed with its first problem. Keys 4 to 9 choose the first six, Up and Down move
// the highlight (the rows follow it) and Enter chooses it; a click chooses a row, or moves
// the highlight on the panel's arrows. With no missions nothing is drawn and no key acts.
#pragma once

#include <cstdint>

#include "game/flow/menu.h"

// The panel's rows, on screen; row i of those shown.
constexpr int MISSION_PANEL_LEFT = 676, MISSION_PANEL_TOP = 514, MISSION_PANEL_RIGHT = 1004;
constexpr int MISSION_ROWS_TOP = 536, MISSION_ROW_HEIGHT = 50, MISSION_ROWS_SHOWN = 3;
MenuRegion MissionRowRegion(int shownRow);
// The arrows that move the highlight up and down a row.
extern const MenuRegion MISSION_UP_ARROW;
extern const MenuRegion MISSION_DOWN_ARROW;

// One frame of the select screen's input for the missions, called by Menu::Update once the
// shipped levels did not answer: the screen code to step to (MENU_SELECT when only the
// highlight moved, MENU_START_MISSION + i when mission i was chosen), or -1 for nothing.
int32_t MissionSelectStep(bool clicked);
// Draws the panel over the select picture; nothing without missions.
void DrawMissionSelect();
// The highlighted mission and the first row shown (for tests).
int32_t MissionHighlight();
int32_t MissionFirstShown();
