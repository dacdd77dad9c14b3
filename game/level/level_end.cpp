// Working out whether a level is over, and GameLevel's overlay: the line saying that control
// passed to another unit at the top of the play area or, once the level is over, the closing
// banner in the upper or lower third, either on a dark box that reads over any ground.
#include "game/level/level_end.h"

#include "game/agents/agent.h"
#include "game/agents/agent_kinds.h"
#include "game/current.h"
#include "game/level/level.h"
#include "game/level/mission_stats.h"
#include "game/level/notice.h"
#include "game/map/viewport.h"
#include "game/player/progress.h"

const OutcomeBanner LEVEL_CLEAR_BANNER = {
    "The arena is clear", "Press Escape, then L, to choose your next mission", {255, 224, 96}};
const OutcomeBanner LEVEL_FALLEN_BANNER = {
    "Your squad has fallen", "Press Escape, then L, and choose this mission to try again", {255, 120, 96}};

namespace {

constexpr TextColour BANNER_HINT_COLOUR = {224, 228, 236};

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

int OutcomeBannerTop(int unitScreenY, int lineCount) {
    const int third = (PLAY_BOTTOM - PLAY_TOP + 1) / 3;
    const int inThird = (third - TextBoxHeight(lineCount)) / 2;  // from the third's edge to the box
    const bool unitInUpperThird = unitScreenY >= PLAY_TOP && unitScreenY < PLAY_TOP + third;
    return unitInUpperThird ? PLAY_BOTTOM + 1 - third + inThird : PLAY_TOP + inThird;
}

ScreenBox DrawOutcomeBanner(const OutcomeBanner& banner, int top, const std::vector<std::string>& figures) {
    std::vector<TextBoxLine> lines = {{banner.headline, banner.colour, true},
                                      {banner.next, BANNER_HINT_COLOUR, false}};
    for (const std::string& figure : figures) lines.push_back({figure.c_str(), BANNER_HINT_COLOUR, false});
    return DrawTextBox(lines.data(), static_cast<int>(lines.size()), (PLAY_LEFT + PLAY_RIGHT + 1) / 2, top,
                       banner.colour);
}

LevelOutcome Level::Outcome() const { return OutcomeOf(loadedAgents, SquadTeam()); }

// Over the World, under the display's border and panels. The banner, once the level is
// over, is the one line shown: the control line and the desktop keys' notice give way to it.
void GameLevel::DrawOverlay() {
    const OutcomeBanner* banner = BannerFor(Outcome());
    if (banner == nullptr) {
        DrawControlLine(controlLine);
        return;
    }
    desktopNotice.Clear();
    int unitY = -1;
    if (playerAgent != nullptr && playerAgent->IsAlive() && currentViewport != nullptr)
        unitY = playerAgent->Y() - currentViewport->ViewY() + currentViewport->ScreenY();
    std::vector<std::string> figures = MissionFigureLines(missionTally.Figures(LoadedAgents(), SquadTeam()));
    if (Outcome() == LEVEL_CLEAR && !GameProgress().Reason().empty())
        figures.push_back("Your record could not be saved: " + GameProgress().Reason());
    DrawOutcomeBanner(*banner, OutcomeBannerTop(unitY, 2 + static_cast<int>(figures.size())), figures);
}
