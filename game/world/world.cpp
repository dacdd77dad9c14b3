// The world's objects and lists: WorldObject and TileObject, the cells with their collision
// and image lists, the World's own lists, filing objects into the cells under their boxes,
// and handing the player's control to another agent. Drawing lives in world_draw.cpp.
#include "game/world/world.h"

#include <algorithm>

#include "game/agents/agent.h"
#include "game/current.h"
#include "game/world/shadows.h"
#include "game/world/viewport.h"

// --- WorldObject --------------------------------------------------------------------------

WorldObject::WorldObject(int32_t kind, int32_t id, float x, float y)
    : kind(kind), id(id), x(x), y(y), collisionBox(new Box()), imageBox(new Box()), animation(nullptr) {}

WorldObject::~WorldObject() {
    delete collisionBox;
    delete imageBox;
}

void WorldObject::Draw() {
    if (animation == nullptr || currentViewport == nullptr) return;
    if (!currentViewport->IsAnimationVisible(X(), Y(), animation)) return;
    const float screenX =
        x - static_cast<float>(currentViewport->ViewX()) + static_cast<float>(currentViewport->ScreenX());
    const float screenY =
        y - static_cast<float>(currentViewport->ViewY()) + static_cast<float>(currentViewport->ScreenY());
    animation->Draw(static_cast<int>(screenX), static_cast<int>(screenY));
}

void WorldObject::Animate() {
    if (animation == nullptr) return;
    UpdateImageBox();
    animation->Tick();
}

void WorldObject::UpdateImageBox() {
    if (imageBox == nullptr) return;
    const AnimationFrame* frame = animation != nullptr ? animation->CurrentFrame() : nullptr;
    if (frame == nullptr) {
        // A finished or missing animation covers nothing.
        *imageBox = Box();
        return;
    }
    const float left = x + static_cast<float>(frame->x);
    const float top = y + static_cast<float>(frame->y);
    const float right = left + static_cast<float>(frame->width);
    const float bottom = top + static_cast<float>(frame->height);
    *imageBox = Box(left, right, top, bottom);
}

// --- TileObject ---------------------------------------------------------------------------

TileObject::TileObject(int32_t id, int32_t kind, float x, float y, Box* box, Animation* tileAnimation)
    : WorldObject(kind, id, x, y) {
    if (box != nullptr) {
        delete collisionBox;
        collisionBox = box;
    }
    animation = tileAnimation;
    UpdateImageBox();
}

TileObject::~TileObject() { delete animation; }

// --- Cell ---------------------------------------------------------------------------------

namespace {

template <typename T>
void FreeList(ListNode<T>*& first) {
    while (first != nullptr) {
        ListNode<T>* following = first->next;
        delete first;
        first = following;
    }
}

// Unlinks and frees the first node that refers to the object; false when there is none.
template <typename T>
bool Unlink(ListNode<T>*& first, const T* object) {
    for (ListNode<T>** link = &first; *link != nullptr; link = &(*link)->next) {
        if ((*link)->object == object) {
            ListNode<T>* node = *link;
            *link = node->next;
            delete node;
            return true;
        }
    }
    return false;
}

}  // namespace

Cell::~Cell() { Clear(); }

void Cell::Clear() {
    FreeList(collisionList);
    FreeList(imageList);
    delete ground;
    ground = nullptr;
    x = y = 0;
    walkable = false;
}

void Cell::Set(int32_t cellX, int32_t cellY, bool isWalkable, Animation* newGround) {
    x = cellX;
    y = cellY;
    walkable = isWalkable;
    if (ground != newGround) delete ground;
    ground = newGround;
}

void Cell::InsertByY(WorldObject* object) {
    const int32_t newY = object->Y();
    ObjectNode* node = collisionList;
    while (node != nullptr && node->object->Y() > newY) node = node->next;
    if (node != nullptr)
        node->next = new ObjectNode{object, node->next};
    else
        collisionList = new ObjectNode{object, collisionList};
}

void Cell::AddToImageList(WorldObject* object) { imageList = new ObjectNode{object, imageList}; }

void Cell::RemoveFromCollisionList(WorldObject* object) { Unlink(collisionList, object); }

void Cell::RemoveFromImageList(WorldObject* object) { Unlink(imageList, object); }

// --- World: building ----------------------------------------------------------------------

World::World() : shadowMask(std::make_unique<ShadowMask>()) {}

World::~World() { Clear(); }

void World::Clear() {
    // The effects point at the objects' pictures: they go before the objects do.
    effects.Clear();
    shadowMask->Clear();
    // The objects go first, while every list they might still look at is intact.
    while (!adopted.empty()) {
        const WorldObject* object = adopted.back().get();
        if (playerAgent != nullptr && static_cast<const WorldObject*>(playerAgent) == object)
            playerAgent = nullptr;
        if (shownTarget != nullptr && static_cast<const WorldObject*>(shownTarget) == object)
            shownTarget = nullptr;
        adopted.pop_back();
    }
    if (currentWorld == this) currentWorld = nullptr;
    FreeList(objects);
    FreeList(agents);
    FreeList(shots);
    while (visionBlocks != nullptr) {
        VisionNode* following = visionBlocks->next;
        delete visionBlocks->object;
        delete visionBlocks;
        visionBlocks = following;
    }
    for (Cell(&row)[MAX_GRID_CELLS] : cells)
        for (Cell& cell : row) cell.Clear();
    pictures.clear();  // nothing that shows them is left
    heightPx = widthPx = rows = columns = 0;
    visionCells.clear();
    activeTeam = 0;
    squadTeam = 0;
    objectCount = agentCount = shotCount = 0;
    showSightDebug = false;
    shadowsOn = true;
}

void World::AddObject(WorldObject* object) {
    objects = new ObjectNode{object, objects};
    ++objectCount;
}

void World::AddAgent(Agent* agent) {
    agents = new AgentNode{agent, agents};
    ++agentCount;
    AddObject(agent);
}

void World::AddVisionBlock(Box* block) {
    visionBlocks = new VisionNode{block, visionBlocks};
    FileVisionBlock(block);
}

void World::RemoveAgent(Agent* agent) {
    if (agent == nullptr) return;
    Unlink(agents, agent);
    RemoveObject(agent);
}

void World::RemoveObject(WorldObject* object) { Unlink(objects, object); }

void World::Adopt(WorldObject* object) {
    if (object != nullptr) adopted.emplace_back(object);
}

Image* World::AdoptPicture(std::unique_ptr<Image> picture) {
    pictures.push_back(std::move(picture));
    return pictures.back().get();
}

void World::SetGrid(int32_t newRows, int32_t newColumns) {
    rows = std::clamp(newRows, 0, MAX_GRID_CELLS);
    columns = std::clamp(newColumns, 0, MAX_GRID_CELLS);
    heightPx = rows * CELL_SIZE;
    widthPx = columns * CELL_SIZE;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            Cell& cell = cells[row][column];
            cell.Set(column * CELL_SIZE, row * CELL_SIZE, cell.IsWalkable(), cell.Ground());
        }
    }
    FileVisionBlocks();
}

// --- World: the cells under a box ---------------------------------------------------------

namespace {

// Truncates a coordinate to an int and divides by the cell size, both towards zero. Values
// beyond any grid (or not numbers) are pinned far outside it first, so the conversion is
// always defined; they land outside the grid either way.
int32_t CellIndex(float coordinate) {
    constexpr float FAR_OUTSIDE = 1.0e9f;
    if (!(coordinate > -FAR_OUTSIDE)) coordinate = -FAR_OUTSIDE;
    if (coordinate > FAR_OUTSIDE) coordinate = FAR_OUTSIDE;
    return static_cast<int32_t>(coordinate) / CELL_SIZE;
}

}  // namespace

CellRange World::CellsUnder(const Box* box) const {
    if (box == nullptr) return CellRange{0, -1, 0, -1};
    // Cutting the range to the grid skips exactly the cells outside it.
    CellRange range;
    range.firstRow = std::max(CellIndex(box->TopLeft().y), 0);
    range.lastRow = std::min(CellIndex(box->BottomLeft().y), rows - 1);
    range.firstColumn = std::max(CellIndex(box->TopLeft().x), 0);
    range.lastColumn = std::min(CellIndex(box->TopRight().x), columns - 1);
    return range;
}

void World::PlaceInCells(WorldObject* object) {
    if (object == nullptr) return;
    const CellRange collision = CellsUnder(object->CollisionBox());
    for (int32_t row = collision.firstRow; row <= collision.lastRow; ++row)
        for (int32_t column = collision.firstColumn; column <= collision.lastColumn; ++column)
            cells[row][column].InsertByY(object);
    const CellRange image = CellsUnder(object->ImageBox());
    for (int32_t row = image.firstRow; row <= image.lastRow; ++row)
        for (int32_t column = image.firstColumn; column <= image.lastColumn; ++column)
            cells[row][column].AddToImageList(object);
}

void World::RemoveFromCells(WorldObject* object) {
    if (object == nullptr) return;
    const CellRange collision = CellsUnder(object->CollisionBox());
    for (int32_t row = collision.firstRow; row <= collision.lastRow; ++row)
        for (int32_t column = collision.firstColumn; column <= collision.lastColumn; ++column)
            cells[row][column].RemoveFromCollisionList(object);
    const CellRange image = CellsUnder(object->ImageBox());
    for (int32_t row = image.firstRow; row <= image.lastRow; ++row)
        for (int32_t column = image.firstColumn; column <= image.lastColumn; ++column)
            cells[row][column].RemoveFromImageList(object);
}

// --- World: player control ----------------------------------------------------------------

namespace {

// The first living agent of the team from `node` on, or null.
Agent* FirstLivingOfTeam(AgentNode* node, int32_t team) {
    for (; node != nullptr; node = node->next)
        if (node->object->Team() == team && node->object->IsAlive()) return node->object;
    return nullptr;
}

}  // namespace

void World::SelectNextAgent() {
    if (playerAgent == nullptr) return;  // no team to look in
    const int32_t team = playerAgent->Team();
    AgentNode* node = agents;
    while (node != nullptr && node->object != playerAgent) node = node->next;
    if (node != nullptr) {
        Agent* following = FirstLivingOfTeam(node->next, team);
        if (following != nullptr) {
            playerAgent = following;
            return;
        }
    }
    Agent* first = FirstLivingOfTeam(agents, team);
    if (first != nullptr) playerAgent = first;
}

void World::SelectNextTeam() {
    if (teamCount < 1) return;
    const int32_t startTeam = activeTeam;
    do {
        activeTeam = activeTeam + 1 >= teamCount ? 0 : activeTeam + 1;
        Agent* found = FirstLivingOfTeam(agents, activeTeam);
        if (found != nullptr) {
            playerAgent = found;
            return;
        }
    } while (activeTeam != startTeam);
}
