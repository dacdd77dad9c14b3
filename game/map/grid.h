// The ground a level is played on: a grid of 64-pixel cells (at most 50 × 50), the objects
// placed on it, and the vision blocks that cast shadows. Every object is filed in each cell its
// boxes touch, so collisions, target picking and drawing look at a handful of cells instead of
// every object. The agents move, collide and look through this; the World (world.h) adds the
// lists of what lives on the grid.
#pragma once

#include <cstdint>
#include <vector>

#include "game/geometry.h"
#include "game/map/animation.h"

class Agent;
class Projectile;

constexpr int32_t CELL_SIZE = 64;       // pixels, square
constexpr int32_t MAX_GRID_CELLS = 50;  // rows and columns alike

enum ObjectKind : int32_t {
    OBJECT_TILE = 0,   // scenery standing on a cell (and the beast's puddles)
    OBJECT_AGENT = 1,  // a unit that moves and fights
    OBJECT_SHOT = 2,   // an enemy shot in flight
};

// Everything placed on the map. The base draws and animates its animation at its reference
// point; agents and shots replace the three operations and add their own after them.
class WorldObject {
public:
    // Both boxes start with every corner at (0, 0); there is no animation yet.
    WorldObject(int32_t kind, int32_t id, float x, float y);
    virtual ~WorldObject();
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;

    // Draws the animation at the object's screen point when the current viewport shows it.
    virtual void Draw();
    // UpdateImageBox, then one tick of the animation; nothing without an animation.
    virtual void Animate();
    // The image box becomes the current frame's rectangle placed at (x, y); all zeros
    // without an animation or a current frame.
    virtual void UpdateImageBox();
    // Whether an agent whose feet already overlap this object may walk on out of it rather
    // than be held (a puddle that lands on it). Most objects block whoever meets them.
    virtual bool FreesWhoStandsIn() const { return false; }

    int32_t Kind() const { return kind; }
    int32_t Id() const { return id; }
    int32_t X() const { return static_cast<int32_t>(x); }  // truncated towards zero
    int32_t Y() const { return static_cast<int32_t>(y); }
    float PositionX() const { return x; }
    float PositionY() const { return y; }
    Box* CollisionBox() const { return collisionBox; }  // null: the object blocks nothing
    Box* ImageBox() const { return imageBox; }          // null: the object is in no image list
    Animation* GetAnimation() const { return animation; }

protected:
    int32_t kind;          // ObjectKind
    int32_t id;            // the World's objectCount when the object was built; not unique
    float x, y;            // world pixels of the reference point
    Box* collisionBox;     // owned; blocks movement and takes hits
    Box* imageBox;         // owned; the area the current picture covers
    Animation* animation;  // not owned by this field: each kind says who owns it
};

// Scenery standing on a cell (a tree, a boulder): a whole-cell collision box and its own copy
// of its tile type's animation.
class TileObject : public WorldObject {
public:
    // Takes ownership of the box and the animation; computes the image box once.
    TileObject(int32_t id, int32_t kind, float x, float y, Box* collisionBox, Animation* animation);
    ~TileObject() override;
};

// One link of the World's and the cells' singly linked lists. The list owns its nodes; the
// node never owns the object it refers to.
template <typename T>
struct ListNode {
    T* object;
    ListNode* next;
};
using ObjectNode = ListNode<WorldObject>;
using AgentNode = ListNode<Agent>;
using ShotNode = ListNode<Projectile>;
using VisionNode = ListNode<Box>;

// Frees every node of a list (never the objects) and leaves it empty.
template <typename T>
void FreeListNodes(ListNode<T>*& first) {
    while (first != nullptr) {
        ListNode<T>* following = first->next;
        delete first;
        first = following;
    }
}

// Unlinks and frees the first node that refers to the object; false when there is none.
template <typename T>
bool UnlinkNode(ListNode<T>*& first, const T* object) {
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

class Cell {
public:
    Cell() = default;
    ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // Back to a new cell: no list nodes, no ground, not walkable, corner (0, 0).
    void Clear();

    // Takes ownership of the ground animation (replacing any earlier one).
    void Set(int32_t x, int32_t y, bool walkable, Animation* ground);
    // Links the object in after the first one whose truncated Y is not greater than its own,
    // or at the front when there is none. Not a sort: inserting Y 5, 3, 4, 6 gives 3, 6, 4, 5.
    void InsertByY(WorldObject* object);
    void AddToImageList(WorldObject* object);  // at the front
    // Each unlinks the first node referring to the object; nothing when the cell lacks it.
    void RemoveFromCollisionList(WorldObject* object);
    void RemoveFromImageList(WorldObject* object);
    void DrawGround();
    void AnimateGround();

    int32_t X() const { return x; }
    int32_t Y() const { return y; }
    bool IsWalkable() const { return walkable; }
    Animation* Ground() const { return ground; }
    ObjectNode* CollisionList() const { return collisionList; }
    ObjectNode* ImageList() const { return imageList; }

private:
    int32_t x = 0, y = 0;                 // world pixels of the top-left corner
    bool walkable = false;                // agents may stand here
    Animation* ground = nullptr;          // owned; drawn below everything else
    ObjectNode* collisionList = nullptr;  // objects whose collision box touches the cell
    ObjectNode* imageList = nullptr;      // objects whose image box touches the cell, newest first
};

// The cells a box touches, rows and columns inclusive, already cut to the grid; empty
// (first > last) when the box lies wholly outside it.
struct CellRange {
    int32_t firstRow, lastRow;
    int32_t firstColumn, lastColumn;
    bool IsEmpty() const { return firstRow > lastRow || firstColumn > lastColumn; }
};

// The cells and the vision blocks of a level.
class Grid {
public:
    Grid() = default;
    // Frees the vision blocks and empties the cells.
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    void AddVisionBlock(Box* block);  // at the front of the blocks; takes ownership of the box

    // The grid size (each cut to 0 … 50) with the pixel sizes, and every used cell's corner
    // at (64 · column, 64 · row). Ground, walkable flags and lists stay as they are.
    void SetGrid(int32_t rows, int32_t columns);
    // Cell range of a box: each bound truncated to an int, divided by 64 rounding towards
    // zero (x −10 gives column 0, −65 gives −1), both ends inclusive (a box ending on 128
    // also enters column 2), then cut to the grid. Empty for a null box.
    CellRange CellsUnder(const Box* box) const;
    // Files the object in every cell its collision box (by InsertByY) and image box (at the
    // front) touch; cells outside the grid are skipped. A null object does nothing.
    void PlaceInCells(WorldObject* object);
    // The same cells, from the boxes as they are now; remove before changing the boxes.
    void RemoveFromCells(WorldObject* object);

    // Queries; row and column must lie inside the grid.
    int32_t Rows() const { return rows; }
    int32_t Columns() const { return columns; }
    int32_t HeightPx() const { return heightPx; }
    int32_t WidthPx() const { return widthPx; }
    bool IsWalkable(int row, int column) const { return cells[row][column].IsWalkable(); }
    Cell& GetCell(int row, int column) { return cells[row][column]; }
    ObjectNode* CollisionList(int row, int column) const { return cells[row][column].CollisionList(); }
    ObjectNode* ImageList(int row, int column) const { return cells[row][column].ImageList(); }
    VisionNode* VisionBlocks() const { return visionBlocks; }
    // The vision blocks whose inside overlaps the inside of cell (row, column), which must lie
    // inside the grid: the line of sight looks only at the cells a segment crosses.
    const std::vector<const Box*>& VisionBlocksIn(int row, int column) const {
        return visionCells[static_cast<size_t>(row * columns + column)];
    }

protected:
    // Back to a new grid: frees the vision blocks, empties every cell, no size.
    void ClearGrid();

    int32_t heightPx = 0;  // rows · 64
    int32_t widthPx = 0;   // columns · 64
    int32_t rows = 0;      // grid height in cells, 0 … 50
    int32_t columns = 0;   // grid width in cells, 0 … 50
    VisionNode* visionBlocks = nullptr;
    Cell cells[MAX_GRID_CELLS][MAX_GRID_CELLS];

private:
    // The vision blocks by the grid's cells (line_of_sight.cpp): each block is filed as it is
    // added, and every block again when the grid changes.
    void FileVisionBlock(const Box* block);
    void FileVisionBlocks();
    std::vector<std::vector<const Box*>> visionCells;  // rows × columns lists, row by row
};
