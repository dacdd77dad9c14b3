// The figures of a mission as its closing banner shows them: the time played, the monsters
// killed, the squad's units lost, the shots the player fired and the share of them that hit.
// The clock counts level frames from the entry until the mission is over; a paused frame is
// no level frame and is not counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoadedAgent;

constexpr int32_t MISSION_FRAMES_PER_SECOND = 30;  // the game's frame is 1/30 s

struct MissionFigures {
    int32_t frames = 0;          // level frames played until the mission was over
    int32_t monstersKilled = 0;  // agents of the monster kinds that are dead
    int32_t monsters = 0;        // agents of the monster kinds the agents file built
    int32_t unitsLost = 0;       // dead agents of the squad's team
    int32_t squad = 0;           // agents of the squad's team the agents file built
    int32_t shotsFired = 0;      // shots the player aimed
    int32_t shotsHit = 0;        // of those, the ones that struck and wounded

    // The time in tenths of a second, rounded to the nearest.
    int32_t Tenths() const {
        return (frames * 10 + MISSION_FRAMES_PER_SECOND / 2) / MISSION_FRAMES_PER_SECOND;
    }
};

// Whether an agents file's kind is a monster's (every kind but the hero's): the ones a
// mission is cleared of.
bool IsMonsterKind(int32_t kind);
// The dead and the living among a level's agents (the kill and loss counts and totals).
void CountAgents(const std::vector<LoadedAgent>& agents, int32_t squadTeam, MissionFigures* figures);
// A time in tenths of a second as "m:ss.t" (e.g. "1:23.4"), or "h:mm:ss.t" from an hour.
std::string FormatTenths(int32_t tenths);
// The lines the banner adds: "Time 1:23.4   Monsters killed 5 of 7   Units lost 1 of 3" and
// "Shots fired 40, 55 % hit" ("no shots fired" when none were).
std::vector<std::string> MissionFigureLines(const MissionFigures& figures);

// The mission being played: started at each entry into a level, counted every level frame.
// Its figures stop when the mission is over: play may go on under the banner.
class MissionTally {
public:
    // A fresh count: the clock at 0 and the player's shot counts at 0.
    void Start();
    // One level frame ran; `over` says whether the mission is over after it. The first frame
    // that ends it is the last one counted, and the figures are kept as they were then.
    void CountFrame(const std::vector<LoadedAgent>& agents, int32_t squadTeam, bool over);
    // The figures now, or as they were when the mission ended.
    MissionFigures Figures(const std::vector<LoadedAgent>& agents, int32_t squadTeam) const;
    bool Over() const { return over; }

private:
    int32_t frames = 0;
    bool over = false;
    MissionFigures final;  // kept when the mission ended
};

extern MissionTally missionTally;
