// Drawing the world each frame: the camera on the player's agent, the ground of the visible
// cells, the shadows, the objects of those cells from back to front (monsters and enemy shots
// only when the player's agent sees them) and the sight overlay; then one animation tick.
#include <algorithm>
#include <cmath>

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/geometry.h"
#include "game/world/line_of_sight.h"
#include "game/world/viewport.h"
#include "game/world/world.h"

namespace {

// A float screen coordinate as a whole pixel, truncated; values no screen can show are cut
// first, which keeps the conversion defined (an undefined value becomes 0).
int32_t ToPixel(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// Links the object in before the first one whose truncated Y is not less than its own, so that
// of equal Y the one merged last is drawn first. An object found through several cells is
// merged once: if it is already there it lies in the run of equal Y that starts at that place.
void MergeByY(std::vector<WorldObject*>& list, WorldObject* object) {
    if (object == nullptr) return;
    const int32_t y = object->Y();
    auto place =
        std::partition_point(list.begin(), list.end(), [y](const WorldObject* o) { return o->Y() < y; });
    for (auto it = place; it != list.end() && (*it)->Y() == y; ++it)
        if (*it == object) return;
    list.insert(place, object);
}

// The player agent's view test for an enemy shot. The agents' own test takes an agent; a shot
// is seen on the same terms: its collision box meets the awareness circle or either triangle
// of the sight cone, and no vision block of the world stands between the two points.
bool SeesShot(const World& world, const Agent& viewer, const WorldObject& shot) {
    const Box* box = shot.CollisionBox();
    if (box == nullptr) return false;
    const float x = viewer.PositionX(), y = viewer.PositionY();
    const Vec2 forward = viewer.Forward(), left = viewer.LeftEdge(), right = viewer.RightEdge();
    const bool inViewShape =
        BoxTouchesCircle(box, x, y, viewer.AwarenessRadius()) ||
        BoxInTriangle(*box, x, y, x + left.x, y + left.y, x + right.x, y + right.y) ||
        BoxInTriangle(*box, x + forward.x, y + forward.y, x + left.x, y + left.y, x + right.x, y + right.y);
    return inViewShape && HasLineOfSight(world, Vec2(x, y), Vec2(shot.PositionX(), shot.PositionY()));
}

// Tile objects always; agents when they are the player's team-mates or seen by the player's
// agent; enemy shots when seen. Without a player agent nobody sees agents or shots.
void DrawIfShown(const World& world, WorldObject* object) {
    switch (object->Kind()) {
        case OBJECT_TILE:
            object->Draw();
            break;
        case OBJECT_AGENT: {
            const Agent* agent = static_cast<const Agent*>(object);
            if (playerAgent != nullptr &&
                (agent->Team() == playerAgent->Team() || playerAgent->CanSee(*agent)))
                object->Draw();
            break;
        }
        case OBJECT_SHOT:
            if (playerAgent != nullptr && SeesShot(world, *playerAgent, *object)) object->Draw();
            break;
        default:
            break;
    }
}

// The awareness circle and the two edges of the sight cone, cut at the circle, in black.
void DrawSightOverlay(const Agent& agent, const Viewport& viewport) {
    const int32_t px = agent.X() - viewport.ViewX() + viewport.ScreenX();
    const int32_t py = agent.Y() - viewport.ViewY() + viewport.ScreenY();
    Zorva.DrawCircle(px, py, ToPixel(agent.AwarenessRadius()), 0, 0, 0);
    for (const Vec2& edge : {agent.LeftEdge(), agent.RightEdge()}) {
        // Each edge is sightRange long: scaled to the circle's radius it ends on the circle.
        float ex = static_cast<float>(px) + edge.x * agent.AwarenessRadius() / agent.SightRange();
        float ey = static_cast<float>(py) + edge.y * agent.AwarenessRadius() / agent.SightRange();
        // A zero sight range has no cone: its edges shrink to the agent's point.
        if (!std::isfinite(ex) || !std::isfinite(ey))
            ex = static_cast<float>(px), ey = static_cast<float>(py);
        Zorva.DrawLine(px, py, ToPixel(ex), ToPixel(ey), 0, 0, 0);
    }
}

// The ring on the ground under the player's unit, drawn just before its sprite so that the
// sprite stands on it: bright green while the player leads the squad's team, red while it
// drives another, between two dark circles.
void DrawControlRing(const Agent& agent, int32_t squadTeam) {
    if (currentViewport == nullptr) return;
    const Viewport& viewport = *currentViewport;
    const int32_t x = agent.X() - viewport.ViewX() + viewport.ScreenX();
    const int32_t y = agent.Y() - viewport.ViewY() + viewport.ScreenY();
    const Rgb8 ring = agent.Team() == squadTeam ? CONTROL_RING_SQUAD : CONTROL_RING_OTHER;
    const Rgb8 edge = CONTROL_RING_EDGE;
    Zorva.DrawCircle(x, y, CONTROL_RING_RADIUS - 1, edge.red, edge.green, edge.blue);
    Zorva.DrawCircle(x, y, CONTROL_RING_RADIUS, ring.red, ring.green, ring.blue);
    Zorva.DrawCircle(x, y, CONTROL_RING_RADIUS + 1, ring.red, ring.green, ring.blue);
    Zorva.DrawCircle(x, y, CONTROL_RING_RADIUS + 2, edge.red, edge.green, edge.blue);
}

}  // namespace

void Cell::DrawGround() {
    if (ground == nullptr || currentViewport == nullptr) return;
    const Viewport& viewport = *currentViewport;
    if (!viewport.IsAnimationVisible(x, y, ground)) return;
    ground->Draw(x - viewport.ViewX() + viewport.ScreenX(), y - viewport.ViewY() + viewport.ScreenY());
}

void Cell::AnimateGround() {
    if (ground != nullptr) ground->Tick();
}

void World::Draw() {
    if (currentViewport == nullptr) return;
    Viewport& viewport = *currentViewport;
    if (playerAgent != nullptr) viewport.CenterOn(playerAgent->X(), playerAgent->Y(), widthPx, heightPx);
    const int32_t viewX = viewport.ViewX(), viewY = viewport.ViewY();

    // Every object can be met at most once: room for all of them, reserved once.
    if (drawList.capacity() < static_cast<size_t>(objectCount))
        drawList.reserve(static_cast<size_t>(objectCount));
    drawList.clear();

    // From the first visible row and column to one past the far edges; the first cell that
    // fails a test ends its row (or, for a row, the scan).
    const int32_t rowCount = std::min(rows, MAX_GRID_CELLS), columnCount = std::min(columns, MAX_GRID_CELLS);
    const int32_t lastRow = (viewY + viewport.Height()) / CELL_SIZE + 1;
    const int32_t lastColumn = (viewX + viewport.Width()) / CELL_SIZE + 1;
    for (int32_t row = viewY / CELL_SIZE; row >= 0 && row < rowCount && row <= lastRow; ++row) {
        for (int32_t column = viewX / CELL_SIZE; column >= 0 && column < columnCount && column <= lastColumn;
             ++column) {
            Cell& cell = cells[row][column];
            for (ObjectNode* node = cell.CollisionList(); node != nullptr; node = node->next)
                MergeByY(drawList, node->object);
            cell.DrawGround();
        }
    }

    if (shadowsOn) DrawShadows();
    for (WorldObject* object : drawList) {
        if (object == playerAgent) DrawControlRing(*playerAgent, squadTeam);
        DrawIfShown(*this, object);
    }
    if (showSightDebug && playerAgent != nullptr) DrawSightOverlay(*playerAgent, viewport);
    drawList.clear();  // nothing of this frame's list outlives it; the storage stays
}

void World::Animate() {
    const int32_t rowCount = std::min(rows, MAX_GRID_CELLS), columnCount = std::min(columns, MAX_GRID_CELLS);
    for (int32_t row = 0; row < rowCount; ++row)
        for (int32_t column = 0; column < columnCount; ++column) cells[row][column].AnimateGround();
    for (ObjectNode* node = objects; node != nullptr; node = node->next) node->object->Animate();
}
