// Counting a mission's figures and writing them as the banner's lines.
#include "game/level/mission_stats.h"

#include <cstdio>

#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/hero.h"
#include "game/level/level.h"

MissionTally missionTally;

bool IsMonsterKind(int32_t kind) { return kind >= KIND_RED_LIZARD && kind <= KIND_STONE; }

void CountAgents(const std::vector<LoadedAgent>& agents, int32_t squadTeam, MissionFigures* figures) {
    // Only the four agent counts are zeroed here; the frames and shot counts of the struct are
    // left as the caller set them.
    figures->monsters = figures->monstersKilled = figures->squad = figures->unitsLost = 0;
    for (const LoadedAgent& loaded : agents) {
        // A record without an agent counts in neither the monsters nor the squad.
        if (loaded.agent == nullptr) continue;
        const bool dead = !loaded.agent->IsAlive();
        if (IsMonsterKind(loaded.kind)) {
            ++figures->monsters;
            if (dead) ++figures->monstersKilled;
        } else if (loaded.agent->Team() == squadTeam) {
            ++figures->squad;
            if (dead) ++figures->unitsLost;
        }
    }
}

std::string FormatTenths(int32_t tenths) {
    if (tenths < 0) tenths = 0;
    // For example, 834 tenths gives 83 seconds and 1 minute, so "1:23.4"; 36000 tenths reaches 1
    // hour and gives "1:00:00.0".
    const int32_t seconds = tenths / 10, minutes = seconds / 60, hours = minutes / 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d.%d", hours, minutes % 60, seconds % 60, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%d:%02d.%d", minutes, seconds % 60, tenths % 10);
    return text;
}

std::vector<std::string> MissionFigureLines(const MissionFigures& figures) {
    std::vector<std::string> lines;
    lines.push_back("Time " + FormatTenths(figures.Tenths()) + "    Monsters killed " +
                    std::to_string(figures.monstersKilled) + " of " + std::to_string(figures.monsters) +
                    "    Units lost " + std::to_string(figures.unitsLost) + " of " +
                    std::to_string(figures.squad));
    // No share is worked out without shots, which also keeps the division below from dividing by
    // zero.
    if (figures.shotsFired == 0) {
        lines.push_back("No shots fired");
    } else {
        // The share is rounded to the nearest whole percent.
        const int32_t share = (figures.shotsHit * 200 + figures.shotsFired) / (2 * figures.shotsFired);
        lines.push_back("Shots fired " + std::to_string(figures.shotsFired) + ", " + std::to_string(share) +
                        " % hit");
    }
    return lines;
}

void MissionTally::Start() {
    frames = 0;
    over = false;
    final = MissionFigures{};
    // The shot counts live in Hero and are read live by Figures, so they must be zeroed here at
    // each entry.
    Hero::aimedShots = 0;
    Hero::aimedHits = 0;
}

void MissionTally::CountFrame(const std::vector<LoadedAgent>& agents, int32_t squadTeam, bool overNow) {
    // Once the mission is over, the clock stops and the kept figures stay as they are.
    if (over) return;
    ++frames;
    if (!overNow) return;
    // The frame that ends the mission has already been counted, so the kept figures include it.
    final = Figures(agents, squadTeam);
    over = true;
}

MissionFigures MissionTally::Figures(const std::vector<LoadedAgent>& agents, int32_t squadTeam) const {
    // The kept figures are returned whatever agents and team are passed in.
    if (over) return final;
    MissionFigures figures;
    figures.frames = frames;
    figures.shotsFired = Hero::aimedShots;
    figures.shotsHit = Hero::aimedHits;
    CountAgents(agents, squadTeam, &figures);
    return figures;
}
