// Working out whether a level is over and drawing its closing line over the play area
// (GameLevel's overlay), in the engine's text with a one-pixel shadow so that it reads over
// any ground.
#include "game/flow/level_end.h"

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/flow/level.h"

const char* const LEVEL_CLEAR_LINE = "The arena is clear \u2014 Escape for the menu";
const char* const LEVEL_FALLEN_LINE = "Your squad has fallen \u2014 Escape for the menu";

namespace {

bool IsMonsterKind(int32_t kind) { return kind >= KIND_RED_LIZARD && kind <= KIND_STONE; }

}  // namespace

LevelOutcome OutcomeOf(const std::vector<LoadedAgent>& agents, int32_t squadTeam) {
    bool anyMonster = false, monsterAlive = false, squadAlive = false;
    for (const LoadedAgent& loaded : agents) {
        const bool alive = loaded.agent != nullptr && loaded.agent->IsAlive();
        if (IsMonsterKind(loaded.kind)) {
            anyMonster = true;
            monsterAlive = monsterAlive || alive;
        }
        if (loaded.agent != nullptr && loaded.agent->Team() == squadTeam) squadAlive = squadAlive || alive;
    }
    if (squadTeam >= 0 && !squadAlive) return LEVEL_SQUAD_FALLEN;
    if (anyMonster && !monsterAlive) return LEVEL_CLEAR;
    return LEVEL_GOING_ON;
}

const char* OutcomeLine(LevelOutcome outcome) {
    switch (outcome) {
        case LEVEL_CLEAR:
            return LEVEL_CLEAR_LINE;
        case LEVEL_SQUAD_FALLEN:
            return LEVEL_FALLEN_LINE;
        default:
            return nullptr;
    }
}

LevelOutcome Level::Outcome() const { return OutcomeOf(loadedAgents, squadTeam); }

// Over the World, under the display's border and panels: the line across the middle of the
// play area, black one pixel down and right, then in the line's colour.
void GameLevel::DrawOverlay() {
    const char* line = OutcomeLine(Outcome());
    if (line == nullptr) return;
    Zorva.SetTextRGB(0, 0, 0);
    Zorva.DrawText(LEVEL_LINE_X + 1, LEVEL_LINE_Y + 1, line);
    Zorva.SetTextRGB(LEVEL_LINE_RED, LEVEL_LINE_GREEN, LEVEL_LINE_BLUE);
    Zorva.DrawText(LEVEL_LINE_X, LEVEL_LINE_Y, line);
}
