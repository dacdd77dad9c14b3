// Drawing the world each frame: the camera on the player's agent, the ground of the visible
// cells with the remains lying on it, the shadows, the objects of those cells from back to
// front (monsters and enemy shots only when the player's agent sees them; tile objects never
// on the shadows' black), the fight's effects, the health bars of the wounded agents shown,
// the outline of the player's unit when something stands over it, and the sight overlay; then
// one animation tick.
#include <algorithm>
#include <cmath>

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/geometry.h"
#include "game/map/line_of_sight.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/world/effects.h"
#include "game/world/shadows.h"

namespace {

constexpr size_t KEPT_PIXELS = 256 * 256;  // more than any tile object or effect covers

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

// The player agent's view test for an enemy shot: the agents' own, on the shot's box.
bool SeesShot(const World& world, const Agent& viewer, const WorldObject& shot) {
    return InView(viewer, shot.CollisionBox(), shot.PositionX(), shot.PositionY(), &world);
}

// A tile object, leaving the shadows' black as it is: only its pixels over lit ground or
// inside a vision block (which the shadows never blacken) are drawn.
void DrawTileObject(WorldObject& object, const ShadowMask& shadows, std::vector<uint16_t>& kept) {
    const Animation* animation = object.GetAnimation();
    const AnimationFrame* frame = animation != nullptr ? animation->CurrentFrame() : nullptr;
    if (frame == nullptr || currentViewport == nullptr) {
        object.Draw();
        return;
    }
    const Viewport& view = *currentViewport;
    const int32_t left = object.X() - view.ViewX() + view.ScreenX() + frame->x;
    const int32_t top = object.Y() - view.ViewY() + view.ScreenY() + frame->y;
    DrawOutsideShadow(shadows, left, top, left + frame->width, top + frame->height, kept,
                      [&object] { object.Draw(); });
}

// Tile objects always; agents when they are the player's team-mates or seen by the player's
// agent; enemy shots when seen. Without a player agent nobody sees agents or shots. True when
// the object was drawn.
bool DrawIfShown(const World& world, WorldObject* object, const ShadowMask& shadows,
                 std::vector<uint16_t>& kept) {
    switch (object->Kind()) {
        case OBJECT_TILE:
            DrawTileObject(*object, shadows, kept);
            return true;
        case OBJECT_AGENT: {
            const Agent* agent = static_cast<const Agent*>(object);
            if (playerAgent == nullptr ||
                (agent->Team() != playerAgent->Team() && !playerAgent->CanSee(*agent)))
                return false;
            object->Draw();
            return true;
        }
        case OBJECT_SHOT:
            if (playerAgent == nullptr || !SeesShot(world, *playerAgent, *object)) return false;
            object->Draw();
            return true;
        default:
            return false;
    }
}

// Whether the insides of two boxes meet (touching edges do not count).
bool InsidesMeet(const Box& a, const Box& b) {
    return a.TopLeft().x < b.BottomRight().x && b.TopLeft().x < a.BottomRight().x &&
           a.TopLeft().y < b.BottomRight().y && b.TopLeft().y < a.BottomRight().y;
}

// What the player's unit shows: its picture and the ring under it, in world pixels.
Box UnitArea(const Agent& agent) {
    const float reach = static_cast<float>(CONTROL_RING_RADIUS + 2);
    Box area(agent.PositionX() - reach, agent.PositionX() + reach, agent.PositionY() - reach,
             agent.PositionY() + reach);
    const Box* image = agent.ImageBox();
    if (image != nullptr && image->BottomRight().x > image->TopLeft().x) {
        area = Box(std::min(area.TopLeft().x, image->TopLeft().x),
                   std::max(area.BottomRight().x, image->BottomRight().x),
                   std::min(area.TopLeft().y, image->TopLeft().y),
                   std::max(area.BottomRight().y, image->BottomRight().y));
    }
    return area;
}

constexpr int32_t BAR_WIDTH = 26, BAR_GAP = 6, BAR_HEIGHT = 4;

// The world row of the top of an agent's bar: just over its picture.
int32_t BarTop(const Agent& agent) {
    const AnimationFrame* frame = agent.CurrentFrame();
    return agent.Y() + (frame != nullptr ? frame->y : -40) - BAR_GAP;
}

// The thin bar over each agent shown that is below full health, centred over its picture. A
// bar that would fall on the player's unit (its picture, or its own bar's row) is lifted over
// both, so that nothing of a melee's bars hides the unit.
void DrawHealthBars(const std::vector<const Agent*>& agents, const Viewport& view) {
    const Agent* unit = playerAgent;
    const Box* unitBox = unit != nullptr ? unit->ImageBox() : nullptr;
    const bool guarded = unitBox != nullptr && unitBox->BottomRight().x > unitBox->TopLeft().x;
    const int32_t unitTop = unit != nullptr ? std::min(BarTop(*unit), ToPixel(guarded ? unitBox->TopLeft().y : 0.0f)) : 0;
    for (const Agent* agent : agents) {
        if (!agent->IsAlive() || agent->Health() >= agent->MaxHealth()) continue;
        int32_t top = BarTop(*agent);
        const int32_t left = agent->X() - BAR_WIDTH / 2;
        if (guarded && agent != unit) {
            const Box bar(static_cast<float>(left), static_cast<float>(left + BAR_WIDTH), static_cast<float>(top),
                          static_cast<float>(top + BAR_HEIGHT));
            const Box reach(unitBox->TopLeft().x, unitBox->BottomRight().x, static_cast<float>(unitTop),
                            unitBox->BottomRight().y);
            if (InsidesMeet(bar, reach)) top = unitTop - BAR_HEIGHT - 2;
        }
        DrawHealthBar(left - view.ViewX() + view.ScreenX(), top - view.ViewY() + view.ScreenY(), BAR_WIDTH,
                      agent->Health(), agent->MaxHealth(), view);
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

// Over whatever stands on the player's unit: its ring again and the outline of its picture in
// the ring's colour, so the unit is never lost under another body or a tile object.
void DrawCoveredUnit(const Agent& agent, int32_t squadTeam, const Viewport& view) {
    DrawControlRing(agent, squadTeam);
    const AnimationFrame* frame = agent.CurrentFrame();
    if (frame == nullptr || frame->image == nullptr) return;
    const Rgb8 ring = agent.Team() == squadTeam ? CONTROL_RING_SQUAD : CONTROL_RING_OTHER;
    const uint16_t word = DisplayColour(ring.red, ring.green, ring.blue);
    DrawPictureOutline(*frame->image, agent.X() - view.ViewX() + view.ScreenX() + frame->x,
                       agent.Y() - view.ViewY() + view.ScreenY() + frame->y, word, view);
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
    effects->LoadPictures();
    // Room for every agent's bar and for the largest picture kept off the shadows, once.
    if (shownAgents.capacity() < static_cast<size_t>(agentCount))
        shownAgents.reserve(static_cast<size_t>(agentCount));
    if (keptPixels.capacity() < KEPT_PIXELS) keptPixels.reserve(KEPT_PIXELS);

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

    effects->DrawRemains(viewport);
    shadowMask->Clear();
    if (shadowsOn) DrawShadows();

    shownAgents.clear();
    bool playerDrawn = false, playerCovered = false, playerUnderAgent = false;
    Box playerArea;
    for (WorldObject* object : drawList) {
        if (object == playerAgent) {
            DrawControlRing(*playerAgent, squadTeam);
            playerArea = UnitArea(*playerAgent);
        }
        if (!DrawIfShown(*this, object, *shadowMask, keptPixels)) continue;
        if (object->Kind() == OBJECT_AGENT) {
            const Agent* agent = static_cast<const Agent*>(object);
            effects->DrawFlash(*agent, viewport);
            effects->NoteShown(*agent);
            shownAgents.push_back(agent);
        }
        if (object == playerAgent)
            playerDrawn = true;
        else if (playerDrawn && object->ImageBox() != nullptr && InsidesMeet(playerArea, *object->ImageBox())) {
            playerCovered = true;
            playerUnderAgent |= object->Kind() == OBJECT_AGENT;
        }
    }
    // A body drawn over the player's unit (a monster biting it from behind) is put under it:
    // the unit, its ring and its flash again on top, so that it is never lost in a melee.
    if (playerUnderAgent) {
        DrawControlRing(*playerAgent, squadTeam);
        playerAgent->Draw();
        effects->DrawFlash(*playerAgent, viewport);
    }
    effects->DrawOver(viewport, *shadowMask, keptPixels);
    if (playerCovered) DrawCoveredUnit(*playerAgent, squadTeam, viewport);
    DrawHealthBars(shownAgents, viewport);
    if (showSightDebug && playerAgent != nullptr) DrawSightOverlay(*playerAgent, viewport);
    drawList.clear();  // nothing of this frame's lists outlives it; the storage stays
    shownAgents.clear();
}

void World::Animate() {
    const int32_t rowCount = std::min(rows, MAX_GRID_CELLS), columnCount = std::min(columns, MAX_GRID_CELLS);
    for (int32_t row = 0; row < rowCount; ++row)
        for (int32_t column = 0; column < columnCount; ++column) cells[row][column].AnimateGround();
    for (ObjectNode* node = objects; node != nullptr; node = node->next) node->object->Animate();
    effects->Tick();
}
