// The end of a level as the player sees it: once every monster the agents file built is
// dead, or the player's squad is, a banner across the play area, clear of the player's unit,
// says so and what to do next, in place of every other line. Nothing else changes: the game stays in the
// level and play goes on underneath until the player leaves through the pause menu
// (Escape, then L).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/hud.h"

struct LoadedAgent;

enum LevelOutcome : int32_t {
    LEVEL_GOING_ON = 0,      // monsters and squad both still standing
    LEVEL_CLEAR = 1,         // every monster is dead
    LEVEL_SQUAD_FALLEN = 2,  // no agent of the squad's team is alive
};

// What the closing banner says: a headline in the outcome's colour (its frame's too) and,
// under it, what to do next.
struct OutcomeBanner {
    const char* headline;
    const char* next;
    TextColour colour;
};
extern const OutcomeBanner LEVEL_CLEAR_BANNER;
extern const OutcomeBanner LEVEL_FALLEN_BANNER;

// Monsters are the agents of the monster kinds (the lizards, the beast, the stone); the
// squad is every agent of squadTeam, whatever its kind. A fallen squad wins over a clear
// arena when both hold. A level without monsters is never clear (there was nothing to
// clear), and a squad team below 0 (no player agent at the start) never falls.
LevelOutcome OutcomeOf(const std::vector<LoadedAgent>& agents, int32_t squadTeam);
// The banner shown for an outcome; null while the level goes on.
const OutcomeBanner* BannerFor(LevelOutcome outcome);
// The top of the banner's box of lineCount lines: in the middle of the play area's upper
// third, or of its lower third while the player's unit stands (its point at screen row
// unitScreenY) in the upper third. A unitScreenY outside the play area (no unit) gives the
// upper third.
int OutcomeBannerTop(int unitScreenY, int lineCount = 2);
// Draws the banner across the play area with its top at `top` (the back buffer locked) and
// returns where; the mission's figures (mission_stats.h), when given, are lines under the
// banner's own.
ScreenBox DrawOutcomeBanner(const OutcomeBanner& banner, int top,
                              const std::vector<std::string>& figures = {});
