// The map of the level being played: a grid of 64-pixel cells (at most 50 × 50), the lists of
// everything that lives on it, the vision blocks that cast shadows, and two display switches.
// Every object is filed in each cell its boxes touch, so collisions, target picking and
// drawing look at a handful of cells instead of every object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/pixelformat.h"
#include "game/geometry.h"
#include "game/world/animation.h"
#include "game/world/effects.h"

class Agent;
class Projectile;
class ShadowMask;
struct LoadedAgent;

constexpr int32_t CELL_SIZE = 64;       // pixels, square
constexpr int32_t MAX_GRID_CELLS = 50;  // rows and columns alike

// The ring on the ground under the player's unit: green while it is of the squad's team,
// red while the player drives another team.
constexpr Rgb8 CONTROL_RING_SQUAD = {64, 232, 88};
constexpr Rgb8 CONTROL_RING_OTHER = {255, 72, 64};
// The dark circles inside and outside it, which keep it visible on any ground. Not black:
// black on the play area means a sight shadow.
constexpr Rgb8 CONTROL_RING_EDGE = {24, 28, 24};
constexpr int CONTROL_RING_RADIUS = 20;  // pixels: a little wider than a unit's body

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

class World {
public:
    World();
    // Frees every list node and every object the World adopted.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Building. Each list takes new entries at its front.
    void AddObject(WorldObject* object);  // objects; objectCount + 1
    void AddAgent(Agent* agent);          // agents; agentCount + 1; then AddObject
    // shots; shotCount + 1; then AddObject. A template only so that this header needs no
    // projectile declarations: Shot is always Projectile, a kind of WorldObject.
    template <typename Shot = Projectile>
    void AddShot(Shot* shot) {
        shots = new ShotNode{shot, shots};
        ++shotCount;
        AddObject(shot);
    }
    void AddVisionBlock(Box* block);  // vision blocks; takes ownership of the box
    void RemoveAgent(Agent* agent);   // unlinks from agents (if there), then RemoveObject
    void RemoveObject(WorldObject* object);
    // Files the object in every cell its collision box (by InsertByY) and image box (at the
    // front) touch; cells outside the grid are skipped. A null object does nothing.
    void PlaceInCells(WorldObject* object);
    // The same cells, from the boxes as they are now; remove before changing the boxes.
    void RemoveFromCells(WorldObject* object);
    // The World destroys the object when it is destroyed itself. The loader hands over the
    // tile objects and agents it builds; an agent owns its shots and puddles.
    void Adopt(WorldObject* object);
    // The World keeps a picture its tiles show until it is cleared: the tiles build decodes
    // each picture once and every frame and cell showing it points at this one copy.
    Image* AdoptPicture(std::unique_ptr<Image> picture);
    size_t PictureCount() const { return pictures.size(); }

    // Back to a new World's state: destroys the adopted objects, the pictures and the vision
    // blocks, frees every list node and empties the cells. Clears playerAgent and shownTarget
    // when they point at an adopted object, and currentWorld when it is this World.
    void Clear();

    // Map files into a new World: tiles, then agents, then vision. All three are read and
    // checked before anything is built. False, with one "Map Error" box naming the file and
    // line, when a file is missing or breaks a rule; the World is then left empty, and
    // playerAgent and currentWorld as they were. On success the World is current and
    // playerAgent is the first entry's agent; `loaded`, when given, receives every agent
    // built with its entry's position and kind.
    bool Load(const char* tilesPath, const char* agentsPath, const char* visionPath,
              std::vector<LoadedAgent>* loaded = nullptr);

    // The grid size (each cut to 0 … 50) with the pixel sizes, and every used cell's corner
    // at (64 · column, 64 · row). Ground, walkable flags and lists stay as they are.
    void SetGrid(int32_t rows, int32_t columns);
    // Cell range of a box: each bound truncated to an int, divided by 64 rounding towards
    // zero (x −10 gives column 0, −65 gives −1), both ends inclusive (a box ending on 128
    // also enters column 2), then cut to the grid. Empty for a null box.
    CellRange CellsUnder(const Box* box) const;

    // Queries; row and column must lie inside the grid.
    int32_t Rows() const { return rows; }
    int32_t Columns() const { return columns; }
    int32_t HeightPx() const { return heightPx; }
    int32_t WidthPx() const { return widthPx; }
    int32_t ObjectCount() const { return objectCount; }
    int32_t AgentCount() const { return agentCount; }
    int32_t ShotCount() const { return shotCount; }
    int32_t ActiveTeam() const { return activeTeam; }
    int32_t TeamCount() const { return teamCount; }
    bool IsWalkable(int row, int column) const { return cells[row][column].IsWalkable(); }
    Cell& GetCell(int row, int column) { return cells[row][column]; }
    ObjectNode* CollisionList(int row, int column) const { return cells[row][column].CollisionList(); }
    ObjectNode* ImageList(int row, int column) const { return cells[row][column].ImageList(); }
    ObjectNode* Objects() const { return objects; }
    AgentNode* Agents() const { return agents; }
    ShotNode* Shots() const { return shots; }
    VisionNode* VisionBlocks() const { return visionBlocks; }
    // The vision blocks whose inside overlaps the inside of cell (row, column), which must lie
    // inside the grid: the line of sight looks only at the cells a segment crosses.
    const std::vector<const Box*>& VisionBlocksIn(int row, int column) const {
        return visionCells[static_cast<size_t>(row * columns + column)];
    }
    bool ShowSightDebug() const { return showSightDebug; }
    void SetShowSightDebug(bool on) { showSightDebug = on; }
    bool ShadowsOn() const { return shadowsOn; }
    void SetShadowsOn(bool on) { shadowsOn = on; }

    // Player control: the next living agent of the player's team, or of the next team.
    void SelectNextAgent();
    void SelectNextTeam();
    // The team the player leads as its own squad: the loader sets it to the team of the
    // agents file's first entry. T hands control to other teams, but the squad stays this
    // one; the ring under the player's unit is green on it and red on any other.
    int32_t SquadTeam() const { return squadTeam; }
    void SetSquadTeam(int32_t team) { squadTeam = team; }

    // Per frame: draw the visible part through the current viewport; advance every animation.
    void Draw();
    void Animate();
    // The shadows of the frame into the World's mask, painted black; the mask is left
    // empty when there is no viewport or no player's agent.
    void DrawShadows();
    // The pixels this frame's shadows blackened: empty before the shadows are drawn and
    // while they are off.
    const ShadowMask& Shadows() const { return *shadowMask; }
    // The fight's short-lived pictures; forgotten when the World is cleared.
    FightEffects& Effects() { return effects; }

private:
    int32_t heightPx = 0;    // rows · 64
    int32_t widthPx = 0;     // columns · 64
    int32_t rows = 0;        // grid height in cells, 0 … 50
    int32_t columns = 0;     // grid width in cells, 0 … 50
    int32_t activeTeam = 0;  // the team SelectNextTeam handed control to last
    int32_t teamCount = 2;
    int32_t squadTeam = 0;    // see SquadTeam
    int32_t objectCount = 0;  // objects ever added; the id of the next object built
    int32_t agentCount = 0;   // agents ever added
    int32_t shotCount = 0;    // enemy shots ever added
    VisionNode* visionBlocks = nullptr;
    ObjectNode* objects = nullptr;
    AgentNode* agents = nullptr;
    ShotNode* shots = nullptr;
    Cell cells[MAX_GRID_CELLS][MAX_GRID_CELLS];
    bool showSightDebug = false;  // draw the player agent's sight circle and cone edges
    bool shadowsOn = true;        // draw the vision shadows

    std::vector<std::unique_ptr<WorldObject>> adopted;  // destroyed with the World
    std::vector<std::unique_ptr<Image>> pictures;       // the tiles' pictures, freed with the World

    // The vision blocks by the grid's cells (line_of_sight.cpp): each block is filed as it is
    // added, and every block again when the grid changes.
    void FileVisionBlock(const Box* block);
    void FileVisionBlocks();
    std::vector<std::vector<const Box*>> visionCells;  // rows × columns lists, row by row

    // Per-frame storage of the drawing, kept from frame to frame so that, once grown to what
    // the level needs, a frame allocates nothing.
    std::vector<WorldObject*> drawList;        // objects of the scanned cells, by increasing Y
    std::vector<const Box*> shadowCandidates;  // vision blocks overlapping the view
    std::unique_ptr<ShadowMask> shadowMask;    // the frame's shadows (96 KiB, so not on the stack)
    std::vector<uint16_t> keptPixels;          // what pictures drawn over the shadows must leave
    std::vector<const Agent*> shownAgents;     // the agents drawn this frame, for their bars
    FightEffects effects;
};
