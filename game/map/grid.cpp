// The grid's objects and cells: WorldObject and TileObject, the cells with their collision
// and image lists, and filing objects into the cells under their boxes. The vision blocks'
// filing by cell lives in line_of_sight.cpp.
#include "game/map/grid.h"

#include <algorithm>

#include "game/current.h"
#include "game/map/viewport.h"

// --- WorldObject --------------------------------------------------------------------------

WorldObject::WorldObject(int32_t kind, int32_t id, float x, float y)
    : kind(kind), id(id), x(x), y(y), collisionBox(new Box()), imageBox(new Box()), animation(nullptr) {}

// Only the two boxes are owned here; the animation is freed, if at all, by the kind that owns it.
WorldObject::~WorldObject() {
    delete collisionBox;
    delete imageBox;
}

void WorldObject::Draw() {
    if (animation == nullptr || currentViewport == nullptr) return;
    if (!currentViewport->IsAnimationVisible(X(), Y(), animation)) return;
    // World becomes screen by subtracting the view's world corner and adding the viewport's screen
    // corner: x 300 with the view at 256 and the screen at 16 gives 60.
    const float screenX =
        x - static_cast<float>(currentViewport->ViewX()) + static_cast<float>(currentViewport->ScreenX());
    const float screenY =
        y - static_cast<float>(currentViewport->ViewY()) + static_cast<float>(currentViewport->ScreenY());
    animation->Draw(static_cast<int>(screenX), static_cast<int>(screenY));
}

void WorldObject::Animate() {
    if (animation == nullptr) return;
    // The box is taken before the tick, so it describes the frame that was current when this call
    // began.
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
    // A frame at offset (-16, -32) sized 32 × 48 on an object at (100, 200) covers x 84 … 116, y
    // 168 … 216.
    const float left = x + static_cast<float>(frame->x);
    const float top = y + static_cast<float>(frame->y);
    const float right = left + static_cast<float>(frame->width);
    const float bottom = top + static_cast<float>(frame->height);
    *imageBox = Box(left, right, top, bottom);
}

// --- TileObject ---------------------------------------------------------------------------

TileObject::TileObject(int32_t id, int32_t kind, float x, float y, Box* box, Animation* tileAnimation)
    : WorldObject(kind, id, x, y) {
    // A null box keeps the all-zero box WorldObject made rather than leaving none.
    if (box != nullptr) {
        delete collisionBox;
        collisionBox = box;
    }
    // The image box is computed once, from the frame current at construction; the destructor frees
    // this animation copy.
    animation = tileAnimation;
    UpdateImageBox();
}

TileObject::~TileObject() { delete animation; }

// --- Cell ---------------------------------------------------------------------------------

Cell::~Cell() { Clear(); }

// Only list nodes are freed, never the objects they refer to; the ground, though, is owned and
// deleted.
void Cell::Clear() {
    FreeListNodes(collisionList);
    FreeListNodes(imageList);
    delete ground;
    ground = nullptr;
    x = y = 0;
    walkable = false;
}

void Cell::Set(int32_t cellX, int32_t cellY, bool isWalkable, Animation* newGround) {
    x = cellX;
    y = cellY;
    walkable = isWalkable;
    // Passing the cell's own ground back keeps it alive; SetGrid relies on this when it renumbers
    // cells.
    if (ground != newGround) delete ground;
    ground = newGround;
}

void Cell::InsertByY(WorldObject* object) {
    const int32_t newY = object->Y();
    ObjectNode* node = collisionList;
    while (node != nullptr && node->object->Y() > newY) node = node->next;
    // When the walk runs off the end, an empty list included, the object goes to the front.
    if (node != nullptr)
        node->next = new ObjectNode{object, node->next};
    else
        collisionList = new ObjectNode{object, collisionList};
}

// Nothing checks for duplicates: filing an object twice gives two nodes, and each removal unlinks
// just one.
void Cell::AddToImageList(WorldObject* object) { imageList = new ObjectNode{object, imageList}; }

void Cell::RemoveFromCollisionList(WorldObject* object) { UnlinkNode(collisionList, object); }

void Cell::RemoveFromImageList(WorldObject* object) { UnlinkNode(imageList, object); }

// --- Grid ---------------------------------------------------------------------------------

Grid::~Grid() { ClearGrid(); }

void Grid::ClearGrid() {
    // The grid owns the blocks, so box and node are both freed; the per-cell lists pointing at
    // them are emptied below.
    while (visionBlocks != nullptr) {
        VisionNode* following = visionBlocks->next;
        delete visionBlocks->object;
        delete visionBlocks;
        visionBlocks = following;
    }
    // The whole fixed array is cleared, not just the used part, since a later SetGrid keeps each
    // cell's ground and walkable flag.
    for (Cell(&row)[MAX_GRID_CELLS] : cells)
        for (Cell& cell : row) cell.Clear();
    heightPx = widthPx = rows = columns = 0;
    visionCells.clear();
}

void Grid::AddVisionBlock(Box* block) {
    // Filing at once lets VisionBlocksIn see the block without waiting for the next SetGrid.
    visionBlocks = new VisionNode{block, visionBlocks};
    FileVisionBlock(block);
}

void Grid::SetGrid(int32_t newRows, int32_t newColumns) {
    // Sizes are cut to the fixed array: 60 rows becomes 50 with a height of 3200 pixels; a
    // negative size becomes 0.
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
    // Refiling is needed because VisionBlocksIn indexes by row · columns + column, so a new column
    // count moves every cell's slot.
    FileVisionBlocks();
}

// --- Grid: the cells under a box ---------------------------------------------------------

namespace {

// Truncates a coordinate to an int and divides by the cell size, both towards zero. Values
// beyond any grid (or not numbers) are pinned far outside it first, so the conversion is
// always defined; they land outside the grid either way.
int32_t CellIndex(float coordinate) {
    constexpr float FAR_OUTSIDE = 1.0e9f;
    // The negated test also catches NaN, which compares false with everything and so is pinned to
    // the low end.
    if (!(coordinate > -FAR_OUTSIDE)) coordinate = -FAR_OUTSIDE;
    if (coordinate > FAR_OUTSIDE) coordinate = FAR_OUTSIDE;
    // 1e9 fits in int32, so the cast is defined; it divides to 15625000, far outside a 50-cell
    // grid.
    return static_cast<int32_t>(coordinate) / CELL_SIZE;
}

}  // namespace

CellRange Grid::CellsUnder(const Box* box) const {
    // First 0 and last -1 on both axes make the callers' loops run zero times.
    if (box == nullptr) return CellRange{0, -1, 0, -1};
    // Cutting the range to the grid skips exactly the cells outside it.
    CellRange range;
    range.firstRow = std::max(CellIndex(box->TopLeft().y), 0);
    // On an empty grid rows - 1 is -1, so every range comes out empty.
    range.lastRow = std::min(CellIndex(box->BottomLeft().y), rows - 1);
    range.firstColumn = std::max(CellIndex(box->TopLeft().x), 0);
    range.lastColumn = std::min(CellIndex(box->TopRight().x), columns - 1);
    return range;
}

void Grid::PlaceInCells(WorldObject* object) {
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

void Grid::RemoveFromCells(WorldObject* object) {
    if (object == nullptr) return;
    // These ranges match the cells the object was filed in only while its boxes are unchanged
    // since PlaceInCells.
    const CellRange collision = CellsUnder(object->CollisionBox());
    for (int32_t row = collision.firstRow; row <= collision.lastRow; ++row)
        for (int32_t column = collision.firstColumn; column <= collision.lastColumn; ++column)
            cells[row][column].RemoveFromCollisionList(object);
    const CellRange image = CellsUnder(object->ImageBox());
    for (int32_t row = image.firstRow; row <= image.lastRow; ++row)
        for (int32_t column = image.firstColumn; column <= image.lastColumn; ++column)
            cells[row][column].RemoveFromImageList(object);
}
