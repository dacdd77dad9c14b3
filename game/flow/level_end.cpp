// Working out whether a level is over, and GameLevel's overlay: the line saying that control
// passed to another unit at the top of the play area and, once the level is over, the
// closing banner in its middle, both on dark boxes that read over any ground.
#include "game/flow/level_end.h"

#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/flow/level.h"

const OutcomeBanner LEVEL_CLEAR_BANNER = {
    "The arena is clear", "Press Escape to choose your next mission", {255, 224, 96}};
const OutcomeBanner LEVEL_FALLEN_BANNER = {
    "Your squad has fallen", "Press Escape, then choose this mission to try again", {255, 120, 96}};

namespace {

constexpr TextColour BANNER_HINT_COLOUR = {224, 228, 236};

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

const OutcomeBanner* BannerFor(LevelOutcome outcome) {
    switch (outcome) {
        case LEVEL_CLEAR:
            return &LEVEL_CLEAR_BANNER;
        case LEVEL_SQUAD_FALLEN:
            return &LEVEL_FALLEN_BANNER;
        default:
            return nullptr;
    }
}

TextBoxRect DrawOutcomeBanner(const OutcomeBanner& banner) {
    const TextBoxLine lines[2] = {{banner.headline, banner.colour, true},
                                  {banner.next, BANNER_HINT_COLOUR, false}};
    const int top = (PLAY_TOP + PLAY_BOTTOM + 1) / 2 - TextBoxHeight(2) / 2;
    return DrawTextBox(lines, 2, (PLAY_LEFT + PLAY_RIGHT + 1) / 2, top, banner.colour);
}

LevelOutcome Level::Outcome() const { return OutcomeOf(loadedAgents, SquadTeam()); }

// Over the World, under the display's border and panels.
void GameLevel::DrawOverlay() {
    DrawControlLine(controlLine);
    if (const OutcomeBanner* banner = BannerFor(Outcome())) DrawOutcomeBanner(*banner);
}
