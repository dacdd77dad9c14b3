// The player's agent handed to the pad as a screen point and a health.
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/input/pad_input.h"
#include "game/map/viewport.h"

void UpdatePad(bool inLevel) {
    PadUnit unit;
    if (const Agent* player = playerAgent) {
        unit.who = player;
        unit.health = player->Health();
        if (currentViewport != nullptr) {
            unit.onScreen = true;
            unit.screenX = player->PositionX() -
                           static_cast<float>(currentViewport->ViewX() - currentViewport->ScreenX());
            unit.screenY = player->PositionY() -
                           static_cast<float>(currentViewport->ViewY() - currentViewport->ScreenY());
        }
    }
    UpdatePad(inLevel, unit);
}
