// World::Draw and World::Animate on a started headless engine: the cells scanned, the draw
// list (each object once, by increasing Y, equal Y merged last drawn first), who is shown to
// the player's agent, the ground, the shadows switch, tile objects kept off the shadows, the
// sight overlay, the animation tick, the fight's effects (tracer, flash, death and remains,
// health bars), the outline of a covered unit, and frames that allocate nothing once the
// lists have grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/world/effects.h"
#include "tests/game/fresh_engine.h"

// Counts the allocations made while `counting` is set. Every test of this binary allocates
// through here; only the frames under test switch the counter on.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Not inlined, so the compiler keeps pairing each new with this delete rather than with free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The rest of the family goes through the same pair, so that no allocation made with one
// form (the nothrow one, say) is released through another's free.
__attribute__((noinline)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr uint16_t GROUND = 0x2345;  // the colour under everything; shadows are 0

using DrawLog = std::vector<const WorldObject*>;

// Something on the map that notes when it is drawn and animated; its collision box is given.
class Probe : public WorldObject {
public:
    Probe(int32_t kind, float x, float y, const Box& box, DrawLog* log)
        : WorldObject(kind, 0, x, y), log(log) {
        *collisionBox = box;
        *imageBox = Box();
    }
    void Draw() override { log->push_back(this); }
    void Animate() override { ++ticks; }
    int ticks = 0;

private:
    DrawLog* log;
};

// An agent kind without pictures that notes when it is drawn. Facing east; its cone and
// circle are the ones the base builds.
class Watcher : public Agent {
public:
    Watcher(int32_t team, float x, float y, float sightRange, float fieldOfView, float awarenessRadius,
            DrawLog* log)
        : Agent(AgentKindValues{100, 25, 5.0f, nullptr}, 0,
                AgentStart{team, x, y, Stand, DIR_EAST, sightRange, fieldOfView, awarenessRadius, 10.0f}),
          log(log) {
        Start(Stand, DIR_EAST);
    }
    void Draw() override { log->push_back(this); }
    // Moves the agent, keeping its cell entries right.
    void MoveTo(World& world, float nx, float ny) {
        world.RemoveFromCells(this);
        x = nx;
        y = ny;
        UpdateCollisionBox();
        world.PlaceInCells(this);
    }
    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {}
    void SelectAnimations(int, int, int) override {}

private:
    DrawLog* log;
};

// An agent kind showing one masked picture, 20 × 40 with its feet on the reference point.
class Figure : public Agent {
public:
    Figure(int32_t team, float x, float y, Image* picture)
        : Agent(AgentKindValues{100, 20, 5.0f, nullptr}, 0,
                AgentStart{team, x, y, Stand, DIR_EAST, 200, 1.0f, 50, 10.0f}),
          picture(picture) {
        Start(Stand, DIR_EAST);
    }
    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {
        own.AddFrame(1, -10, -40, 20, 40, picture, nullptr, 1, 1);
        own.Reset();
    }
    // Hurt or not, it shows its one picture.
    void SelectAnimations(int, int, int) override { animation = hurtAnimation = &own; }

private:
    Image* picture;
    Animation own;
};

class WorldDrawTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        saved = {currentViewport, currentWorld, playerAgent};
        currentViewport = &viewport;
        currentWorld = &world;
        world.SetGrid(20, 20);
        log.reserve(1000);
        ASSERT_TRUE(Zorva.LockBackBuffer());
        Paint();
    }
    void TearDown() override {
        if (Zorva.pixels != nullptr) Zorva.UnlockBackBuffer();
        currentViewport = saved.viewport;
        currentWorld = saved.world;
        playerAgent = saved.player;
    }

    static void Paint() {
        for (int y = 0; y < 768; ++y) std::fill_n(Zorva.pixels + Zorva.rowStart[y], 1024, GROUND);
    }
    static int BlackPixels() {
        int count = 0;
        for (int y = 0; y < 768; ++y)
            count += static_cast<int>(
                std::count(Zorva.pixels + Zorva.rowStart[y], Zorva.pixels + Zorva.rowStart[y] + 1024, 0));
        return count;
    }
    static bool Black(int x, int y) { return Zorva.pixels[Zorva.rowStart[y] + x] == 0; }
    static bool BlackNear(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Black(x + dx, y + dy)) return true;
        return false;
    }

    // A probe with a small box inside cell (row, column), its reference point at the box's top.
    Probe* InCell(int row, int column, int32_t kind = OBJECT_TILE) {
        const float left = column * 64.0f + 10, top = row * 64.0f + 10;
        return Add(new Probe(kind, left, top, Box(left, left + 10, top, top + 10), &log));
    }
    Probe* Add(Probe* probe) {
        owned.emplace_back(probe);
        world.AddObject(probe);
        world.PlaceInCells(probe);
        return probe;
    }
    // The player's agent, team 0, at world (x, y); the camera follows it when the world draws.
    Watcher* Player(float x, float y, float sightRange = 200, float fieldOfView = 1.0f,
                    float awareness = 50) {
        Watcher* agent = AddAgent(0, x, y, sightRange, fieldOfView, awareness);
        playerAgent = agent;
        return agent;
    }
    Watcher* AddAgent(int32_t team, float x, float y, float sightRange = 200, float fieldOfView = 1.0f,
                      float awareness = 50) {
        auto* agent = new Watcher(team, x, y, sightRange, fieldOfView, awareness, &log);
        owned.emplace_back(agent);
        world.AddAgent(agent);
        world.PlaceInCells(agent);
        return agent;
    }
    // The probes drawn, in order (the player's agent and other agents left out unless asked).
    std::vector<const WorldObject*> DrawnOf(const std::vector<const WorldObject*>& among) const {
        std::vector<const WorldObject*> drawn;
        for (const WorldObject* o : log)
            if (std::find(among.begin(), among.end(), o) != among.end()) drawn.push_back(o);
        return drawn;
    }

    // A masked picture of one colour (channel values in the display's widths, 5 bits each
    // fit every format), kept for the test's length.
    Image* Picture(int w, int h, int r, int g, int b) {
        images.push_back(std::make_unique<Image>());
        images.back()->CreateBlank(w, h, DRAW_MASKED);
        images.back()->Fill(r, g, b);
        return images.back().get();
    }
    // A tile object at world (x, y) showing the picture with its top-left corner at (dx, dy)
    // from there; its collision box is its cell.
    TileObject* Tile(float x, float y, int dx, int dy, Image* picture) {
        auto* animation = new Animation();
        animation->AddFrame(1, dx, dy, picture->width, picture->height, picture, nullptr, 1, 1);
        animation->Reset();
        auto* tile = new TileObject(0, OBJECT_TILE, x, y, new Box(x, x + 64, y, y + 64), animation);
        owned.emplace_back(tile);
        world.AddObject(tile);
        world.PlaceInCells(tile);
        return tile;
    }
    Figure* AddFigure(int32_t team, float x, float y, Image* picture) {
        auto* agent = new Figure(team, x, y, picture);
        owned.emplace_back(agent);
        world.AddAgent(agent);
        world.PlaceInCells(agent);
        return agent;
    }
    // The screen pixel of world (x, y) with the camera at (0, 0).
    static uint16_t At(int x, int y) { return Zorva.pixels[Zorva.rowStart[y + 64] + x + 64]; }
    static int Brightness(uint16_t word) {
        const PixelFormat& f = pixelFormat;
        return ((word & f.redMask) >> f.redShift) + ((word & f.greenMask) >> f.greenShift) +
               ((word & f.blueMask) >> f.blueShift);
    }
    // A frame as a level draws it: the ground painted, the world drawn, then one tick.
    void Frame() {
        Paint();
        world.Draw();
        world.Animate();
    }

    std::vector<std::unique_ptr<Image>> images;
    Viewport viewport{0, 0, 64, 64, 640, 640};
    World world;
    DrawLog log;
    std::vector<std::unique_ptr<WorldObject>> owned;  // destroyed after the world's lists
    struct {
        Viewport* viewport;
        World* world;
        Agent* player;
    } saved{};
};

// --- the scan ----------------------------------------------------------------------------------

// 20 × 20 cells and the player's agent at y = 420: the camera's viewY is 100, so rows
// 100 / 64 = 1 to (100 + 640) / 64 + 1 = 12 are scanned; likewise columns 1 to 12 with x = 420.
TEST_F(WorldDrawTest, ScansFromTheFirstVisibleRowAndColumnToOnePastTheFarEdges) {
    std::vector<const WorldObject*> rows, columns;
    for (int r = 0; r < 20; ++r) rows.push_back(InCell(r, 0));
    for (int c = 0; c < 20; ++c) columns.push_back(InCell(0, c));
    Player(420, 420);
    world.Draw();
    EXPECT_EQ(viewport.ViewY(), 100);
    EXPECT_EQ(viewport.ViewX(), 100);
    // Column 0 and row 0 lie before the near edges: nothing of them is drawn.
    EXPECT_TRUE(DrawnOf(rows).empty());
    EXPECT_TRUE(DrawnOf(columns).empty());

    log.clear();
    std::vector<const WorldObject*> inColumn1, inRow1;
    for (int r = 0; r < 20; ++r) inColumn1.push_back(InCell(r, 1));
    for (int c = 0; c < 20; ++c) inRow1.push_back(InCell(1, c));
    world.Draw();
    std::vector<const WorldObject*> expectedRows(inColumn1.begin() + 1, inColumn1.begin() + 13);
    std::vector<const WorldObject*> expectedColumns(inRow1.begin() + 1, inRow1.begin() + 13);
    std::vector<const WorldObject*> drawnRows = DrawnOf(inColumn1), drawnColumns = DrawnOf(inRow1);
    // Rows come out by increasing Y; the probe in cell (1, 1) is in both lists.
    EXPECT_EQ(drawnRows, expectedRows);
    std::sort(drawnColumns.begin(), drawnColumns.end());
    std::sort(expectedColumns.begin(), expectedColumns.end());
    EXPECT_EQ(drawnColumns, expectedColumns);
}

// An agent whose collision box spans two cells, and a probe spanning four, are drawn once.
TEST_F(WorldDrawTest, AnObjectInSeveralCellsIsDrawnOnce) {
    Watcher* player = Player(300, 300);
    Watcher* mate = AddAgent(0, 128, 200);  // 25 wide: x 115.5 … 140.5, columns 1 and 2
    Probe* wide = Add(new Probe(OBJECT_TILE, 200, 420, Box(150, 250, 400, 500), &log));
    world.Draw();
    EXPECT_EQ(std::count(log.begin(), log.end(), mate), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), wide), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), player), 1);
}

// Objects are drawn by increasing truncated Y whatever cell they are in; of equal Y the one
// merged last (the scan goes left to right) is drawn first: column 5 before column 4.
TEST_F(WorldDrawTest, DrawsByIncreasingYAndEqualYMergedLastFirst) {
    Player(300, 300);
    Probe* low = Add(new Probe(OBJECT_TILE, 20, 300.9f, Box(10, 20, 300, 310), &log));
    Probe* column4 = InCell(3, 4);  // y = 202
    Probe* column5 = InCell(3, 5);  // y = 202
    Probe* high = Add(new Probe(OBJECT_TILE, 600, 100.5f, Box(600, 610, 600, 610), &log));
    world.Draw();
    EXPECT_EQ(DrawnOf({low, column4, column5, high}),
              (std::vector<const WorldObject*>{high, column5, column4, low}));
}

// A box wholly above the first scanned row is not found, however far its picture reaches; a
// tile object's box, which runs to the next row's top border, is found through that row.
TEST_F(WorldDrawTest, OnlyBoxesReachingTheFirstScannedRowAreFound) {
    Player(420, 420);  // viewY 100: row 1 is the first scanned
    Probe* above = Add(new Probe(OBJECT_TILE, 32, 32, Box(130, 190, 10, 63), &log));
    Probe* tile = Add(new Probe(OBJECT_TILE, 224, 32, Box(192, 256, 0, 64), &log));
    world.Draw();
    EXPECT_EQ(DrawnOf({above, tile}), (std::vector<const WorldObject*>{tile}));
}

// --- who is shown --------------------------------------------------------------------------------

// The player's agent faces east with a 200-pixel cone of 1 radian and a 50-pixel circle. An
// enemy behind it is not drawn; one in the cone and one in the circle are; a team-mate is
// drawn anywhere on screen; enemy shots follow the same sight as enemies; tile objects always.
TEST_F(WorldDrawTest, EnemiesAndShotsOnlyWhenSeenTeamMatesAndTilesAlways) {
    Watcher* player = Player(320, 320);
    Watcher* behind = AddAgent(1, 150, 320);
    Watcher* ahead = AddAgent(1, 480, 330);
    Watcher* near = AddAgent(1, 300, 350);
    Watcher* mate = AddAgent(0, 60, 60);
    Probe* shotBehind = Add(new Probe(OBJECT_SHOT, 150, 200, Box(136, 164, 186, 214), &log));
    Probe* shotAhead = Add(new Probe(OBJECT_SHOT, 450, 320, Box(436, 464, 306, 334), &log));
    Probe* tile = Add(new Probe(OBJECT_TILE, 100, 500, Box(90, 110, 490, 510), &log));
    world.Draw();
    std::vector<const WorldObject*> drawn = log;
    std::sort(drawn.begin(), drawn.end());
    std::vector<const WorldObject*> expected{player, ahead, near, mate, shotAhead, tile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    (void)behind, (void)shotBehind;
}

// Without a player's agent nobody looks: the camera stays where it is, tile objects are drawn,
// agents and shots are not, and no shadow is cast.
TEST_F(WorldDrawTest, WithoutAPlayersAgentOnlyTileObjectsAreDrawn) {
    Probe* tile = InCell(3, 3);
    Probe* shot = InCell(3, 4, OBJECT_SHOT);
    Watcher* agent = AddAgent(0, 300, 300);
    world.AddVisionBlock(new Box(100, 164, 400, 464));
    playerAgent = nullptr;
    viewport = Viewport(100, 90, 64, 64, 640, 640);
    world.Draw();
    EXPECT_EQ(viewport.ViewX(), 100);
    EXPECT_EQ(viewport.ViewY(), 90);
    EXPECT_EQ(log, (DrawLog{tile}));
    EXPECT_EQ(BlackPixels(), 0);
    (void)shot, (void)agent;
}

// --- ground, shadows, overlay ---------------------------------------------------------------------

// Switched off, no shadow pixel is painted and the same objects are drawn in the same order.
TEST_F(WorldDrawTest, WithoutShadowsNothingIsBlackAndTheSameObjectsAreDrawn) {
    Player(320, 100);
    AddAgent(1, 330, 120);
    InCell(7, 5);
    world.AddVisionBlock(new Box(288, 352, 288, 352));
    world.Draw();
    const DrawLog withShadows = log;
    const int black = BlackPixels();
    // Straight above the block: the block itself stays drawn, what lies behind it is black
    // from its bottom (screen 416) down.
    EXPECT_FALSE(Black(64 + 300, 64 + 300));
    EXPECT_TRUE(Black(64 + 300, 64 + 360));
    EXPECT_TRUE(Black(64 + 300, 703));
    EXPECT_GT(black, 64 * 300);

    Paint();
    log.clear();
    world.SetShadowsOn(false);
    world.Draw();
    EXPECT_EQ(BlackPixels(), 0);
    EXPECT_EQ(log, withShadows);
}

// A tile object never lights the shadow's black, except inside a vision block: the player's
// agent stands above a block; an object straight behind it shows nothing, one in the open is
// drawn whole, and one standing on the block is drawn on the block and nowhere behind it.
// With the shadows off every one of them is drawn whole.
TEST_F(WorldDrawTest, TileObjectsAreNotDrawnOnTheShadowsBlackButInsideTheBlock) {
    Player(320, 100);
    world.AddVisionBlock(new Box(288, 352, 288, 352));
    Image* behindPicture = Picture(64, 64, 20, 10, 6);
    Image* standingPicture = Picture(64, 128, 6, 10, 20);
    const uint16_t behindWord = behindPicture->Words()[0], standingWord = standingPicture->Words()[0];
    Tile(288, 400, 0, 0, behindPicture);    // world 288 … 352 × 400 … 464: behind the block
    Tile(64, 64, 0, 0, behindPicture);      // 64 … 128 × 64 … 128: in the open
    Tile(288, 288, 0, 0, standingPicture);  // 288 … 352 × 288 … 416: on the block and behind it
    for (const bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        world.SetShadowsOn(shadows);
        Paint();
        world.Draw();
        int behindLit = 0, openLost = 0, onBlockLost = 0, pastBlockLit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                behindLit += At(288 + x, 400 + y) != 0;
                openLost += At(64 + x, 64 + y) != behindWord;
                onBlockLost += At(288 + x, 288 + y) != standingWord;
                pastBlockLit += At(288 + x, 352 + y) != 0;
            }
        EXPECT_EQ(openLost, 0);
        EXPECT_EQ(onBlockLost, 0);
        if (shadows) {
            EXPECT_EQ(behindLit, 0);
            EXPECT_EQ(pastBlockLit, 0);
        } else {
            EXPECT_EQ(behindLit, 64 * 64);
            EXPECT_EQ(pastBlockLit, 64 * 64);
        }
    }
}

// The ground of each scanned cell is drawn where the viewport puts the cell, and only those
// the viewport shows.
TEST_F(WorldDrawTest, GroundOfTheVisibleCellsAtTheirScreenPlaces) {
    Image red, blue;
    red.CreateBlank(64, 64, DRAW_PLAIN);
    red.Fill(255, 0, 0);
    blue.CreateBlank(64, 64, DRAW_PLAIN);
    blue.Fill(0, 0, 255);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            auto* ground = new Animation();
            ground->AddFrame(SEQUENCE_LOOP, 0, 0, 64, 64, (r + c) % 2 == 0 ? &red : &blue, nullptr, 1,
                             MODE_PLAIN);
            ground->Reset();
            world.GetCell(r, c).Set(c * 64, r * 64, true, ground);
        }
    Player(420, 420);  // the camera at (100, 100): cell (2, 2) starts on screen at 128 - 100 + 64
    world.Draw();
    const uint16_t redWord = red.Words()[0], blueWord = blue.Words()[0];
    EXPECT_EQ(Zorva.pixels[Zorva.rowStart[92] + 92], redWord);    // cell (2, 2)
    EXPECT_EQ(Zorva.pixels[Zorva.rowStart[92] + 91], blueWord);   // cell (2, 1)
    EXPECT_EQ(Zorva.pixels[Zorva.rowStart[80] + 100], blueWord);  // cell (1, 2), 36 rows of it shown
    EXPECT_EQ(Zorva.pixels[Zorva.rowStart[703] + 703], redWord);  // cell (11, 11): 739 = 11 · 64 + 35
    EXPECT_EQ(Zorva.pixels[Zorva.rowStart[10] + 10], GROUND) << "cell (0, 0) lies outside the scan";
}

// The overlay: the awareness circle and the cone's two edges cut at the circle, in black. Facing
// east with a cone of π/2 and a 100-pixel circle, the edges end at the agent's screen point
// (384, 384) plus 100 · (cos 45°, ∓sin 45°) = (454.71, 313.29) and (454.71, 454.71), truncated.
TEST_F(WorldDrawTest, SightOverlayDrawsTheCircleAndTheConeEdges) {
    world.SetShadowsOn(false);
    Player(320, 320, 300, 1.5707964f, 100);
    world.SetShowSightDebug(true);
    world.Draw();
    const int px = 384, py = 384;
    for (auto [x, y] :
         {std::pair{px + 100, py}, {px - 100, py}, {px, py - 100}, {px, py + 100}, {454, 313}, {454, 454}})
        EXPECT_TRUE(Black(x, y)) << x << "," << y;
    // Half-way along each edge, within the line's rounding.
    EXPECT_TRUE(BlackNear(px + 35, py - 35));
    EXPECT_TRUE(BlackNear(px + 35, py + 35));
    EXPECT_FALSE(BlackNear(px + 85, py - 85)) << "the edges stop at the circle";
    EXPECT_FALSE(BlackNear(px - 35, py - 35));

    Paint();
    world.SetShowSightDebug(false);
    world.Draw();
    EXPECT_EQ(BlackPixels(), 0);
}

// --- animation --------------------------------------------------------------------------------------

// Every cell's ground advances one tick, visible or not, and every object of the World once.
TEST_F(WorldDrawTest, AnimateTicksEveryCellAndEveryObject) {
    Image picture;
    picture.CreateBlank(64, 64, DRAW_PLAIN);
    std::vector<Animation*> grounds;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            auto* ground = new Animation();
            ground->AddFrame(SEQUENCE_LOOP, 0, 0, 64, 64, &picture, nullptr, 1, MODE_PLAIN);
            ground->AddFrame(SEQUENCE_LOOP, 1, 0, 64, 64, &picture, nullptr, 1, MODE_PLAIN);
            ground->Reset();
            world.GetCell(r, c).Set(c * 64, r * 64, true, ground);
            grounds.push_back(ground);
        }
    Probe* near = InCell(2, 2);
    Probe* far = InCell(19, 19);
    world.Animate();
    for (const Animation* ground : grounds) EXPECT_EQ(ground->CurrentFrame()->x, 1);
    EXPECT_EQ(near->ticks, 1);
    EXPECT_EQ(far->ticks, 1);
}

// --- storage ---------------------------------------------------------------------------------------

// --- the fight's effects ---------------------------------------------------------------------------

// Something drawn over the player's unit gets the unit's outline (in the ring's colour) and
// its ring drawn on top; with nothing over it, the unit shows its own picture at that edge.
TEST_F(WorldDrawTest, AUnitCoveredByATileObjectKeepsItsOutlineAndRingOnTop) {
    Image* body = Picture(20, 40, 20, 10, 4);
    const uint16_t bodyWord = body->Words()[0];
    playerAgent = AddFigure(0, 320, 320, body);  // picture: world 310 … 330 × 280 … 320
    const Rgb8 ring = CONTROL_RING_SQUAD;
    const uint16_t ringWord = DisplayColour(ring.red, ring.green, ring.blue);
    Frame();
    Frame();
    EXPECT_EQ(At(310, 300), bodyWord) << "the picture's left edge, uncovered";
    EXPECT_EQ(At(320, 300), bodyWord);

    Image* wall = Picture(64, 96, 4, 10, 20);
    Tile(288, 330, 0, -96, wall);  // drawn after the unit, over all of it: 288 … 352 × 234 … 330
    Frame();
    EXPECT_EQ(At(310, 300), ringWord) << "the outline over the tile object";
    EXPECT_EQ(At(329, 290), ringWord);
    EXPECT_EQ(At(315, 290), wall->Words()[0]) << "inside the outline the tile object shows";
    EXPECT_EQ(At(320 + CONTROL_RING_RADIUS, 320), ringWord) << "the ring over the tile object";
}

// A monster standing just in front of the player's unit (drawn after it, over its picture) is
// put under it: the unit's own picture shows where the two overlap, the unit's outline is on
// top, and the monster's health bar, which would fall across the unit's picture, is lifted
// over the unit and its own bar. A monster standing apart keeps its bar where it was and is
// drawn over nothing of the unit.
TEST_F(WorldDrawTest, AMonsterInFrontOfTheUnitIsDrawnUnderItAndItsBarOverIt) {
    Image* body = Picture(20, 40, 20, 10, 4);
    Image* scales = Picture(20, 40, 4, 24, 8);
    const uint16_t bodyWord = body->Words()[0], scalesWord = scales->Words()[0];
    const uint16_t fill = DisplayColour(72, 220, 80);
    playerAgent = AddFigure(0, 320, 320, body);                // picture: 310 … 330 × 280 … 320
    Figure* biter = AddFigure(1, 326, 300 + 40 - 10, scales);  // picture: 316 … 336 × 290 … 330
    Figure* apart = AddFigure(1, 420, 330, scales);            // in the cone, well apart
    biter->TakeDamage(10);
    apart->TakeDamage(10);
    playerAgent->TakeDamage(10);
    for (int i = 0; i < FightEffects::FLASH_FRAMES; ++i) Frame();
    Frame();
    // (Both points lie outside the ring on the ground.)
    EXPECT_EQ(At(322, 292), bodyWord) << "the unit over the monster where they overlap";
    EXPECT_EQ(At(334, 292), scalesWord) << "the monster beside the unit";
    EXPECT_EQ(At(320, 280 - 6 + 1), fill) << "the unit's own bar, over its picture";
    int barOnUnit = 0;
    for (int y = 280; y < 320; ++y)
        for (int x = 310; x < 330; ++x) barOnUnit += At(x, y) == fill ? 1 : 0;
    EXPECT_EQ(barOnUnit, 0) << "no bar on the unit's picture";
    EXPECT_EQ(At(326, 280 - 6 - 6 + 1), fill) << "the monster's bar lifted over the unit's";
    EXPECT_EQ(At(420, 290 - 6 + 1), fill) << "a bar apart stays where it was";
}

// A shot's tracer runs from the muzzle to where it lands for three frames, hot first, and ends
// in an impact; where it passes behind a wall it leaves the shadow black.
TEST_F(WorldDrawTest, ATracerRunsToWhereTheShotLandsForThreeFramesOffTheShadow) {
    playerAgent = AddFigure(0, 320, 320, Picture(20, 40, 20, 10, 4));
    world.AddVisionBlock(new Box(400, 420, 250, 350));
    world.Effects().AddShot(330, 300, 500, 300);
    Frame();
    EXPECT_EQ(At(380, 300), DisplayColour(255, 250, 210)) << "in the open, before the wall";
    EXPECT_EQ(At(410, 300), DisplayColour(255, 250, 210)) << "across the wall itself";
    EXPECT_EQ(At(460, 300), 0) << "behind the wall";
    EXPECT_EQ(world.Effects().TracerCount(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(world.Effects().TracerCount(), 0u) << "three frames and it is gone";
    Frame();
    EXPECT_EQ(At(380, 300), GROUND);
}

// A hit agent flashes lighter for a few frames and shows a health bar while it is below full
// health (the unhurt player's unit shows none); a dead one leaves the lists at once, is drawn
// falling and darker than it stood, then lies as dark remains where it fell for good.
TEST_F(WorldDrawTest, AHitFlashesAndShowsItsBarADeathLeavesDarkRemainsThatStay) {
    Image* body = Picture(20, 40, 20, 10, 4);
    const uint16_t bodyWord = body->Words()[0];
    playerAgent = AddFigure(0, 320, 320, body);
    Figure* enemy = AddFigure(1, 420, 330, body);  // in the player's cone: picture 410 … 430 × 290 … 330
    Frame();
    EXPECT_EQ(At(420, 310), bodyWord);

    enemy->TakeDamage(10);
    EXPECT_TRUE(world.Effects().IsFlashing(*enemy));
    Frame();
    EXPECT_GT(Brightness(At(420, 310)), Brightness(bodyWord)) << "flashing";
    EXPECT_EQ(At(420, 330 - 40 - 6 + 1), DisplayColour(72, 220, 80)) << "a green bar: 90 of 100 left";
    EXPECT_EQ(At(320, 320 - 40 - 6 + 1), GROUND) << "no bar over an unhurt unit";
    for (int i = 0; i < FightEffects::FLASH_FRAMES; ++i) Frame();
    EXPECT_FALSE(world.Effects().IsFlashing(*enemy));
    EXPECT_EQ(At(420, 310), bodyWord);

    enemy->TakeDamage(1000);
    bool listed = false;
    for (AgentNode* node = world.Agents(); node != nullptr; node = node->next)
        listed |= node->object == enemy;
    EXPECT_FALSE(listed) << "the dead agent left the World's lists at once";
    Frame();
    EXPECT_NE(At(420, 325), GROUND) << "falling";
    EXPECT_EQ(world.Effects().BodyCount(), 1u);
    for (int i = 1; i < FightEffects::DEATH_FRAMES; ++i) Frame();
    Frame();
    EXPECT_NE(At(420, 329), GROUND) << "remains where it fell";
    EXPECT_EQ(At(420, 295), GROUND) << "lying, no longer standing";
    EXPECT_LT(Brightness(At(420, 329)), Brightness(bodyWord) / 2 + 1) << "dark";
    for (int i = 0; i < 20 * 30; ++i) world.Animate();
    EXPECT_EQ(world.Effects().BodyCount(), 1u);
    Frame();
    EXPECT_NE(At(420, 329), GROUND) << "still lying twenty seconds on";
    EXPECT_LT(Brightness(At(420, 329)), Brightness(bodyWord) / 2 + 1) << "dark";
}

// Once the first frame has grown the draw list and the shadow candidates, a frame allocates
// nothing, even one that sees more objects and more blocks than the first did.
TEST_F(WorldDrawTest, AFrameAfterTheFirstAllocatesNothing) {
    Watcher* player = Player(1200, 1200);  // the bottom-right corner, where little stands
    for (int i = 0; i < 40; ++i) InCell(1 + i % 10, 1 + i / 10 % 10);
    for (int i = 0; i < 10; ++i) AddAgent(i % 2, 100.0f + 40 * i, 150.0f + 25 * i);
    for (int i = 0; i < 12; ++i) world.AddVisionBlock(new Box(60.0f + 50 * i, 80.0f + 50 * i, 420, 440));
    world.Draw();
    const size_t seenFirst = log.size();
    player->MoveTo(world, 320, 320);
    log.clear();
    allocations = 0;
    counting = true;
    world.Draw();
    world.Draw();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(log.size(), 2 * (seenFirst + 20));
}

}  // namespace
