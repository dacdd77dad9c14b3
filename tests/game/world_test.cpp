// The world's grid and lists: which cells an object is filed in, the order InsertByY leaves,
// removal, the World's own lists and counts, image boxes, drawing through the viewport, and
// what the World destroys with itself.
#include "game/map/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/projectile.h"
#include "game/current.h"
#include "game/map/viewport.h"
#include "tests/game/world_test_agent.h"

namespace {

using CellSet = std::set<std::pair<int, int>>;  // (row, column)

// A tile object with a given collision box and no animation; told apart by its id.
TileObject* MakeObject(int id, float x, float y, const Box& box) {
    return new TileObject(id, OBJECT_TILE, x, y, new Box(box), nullptr);
}

CellSet CellsHolding(const World& world, const WorldObject* object) {
    CellSet found;
    for (int row = 0; row < world.Rows(); ++row)
        for (int column = 0; column < world.Columns(); ++column)
            for (ObjectNode* node = world.CollisionList(row, column); node != nullptr; node = node->next)
                if (node->object == object) found.insert({row, column});
    return found;
}

std::vector<int> Ids(const ObjectNode* node) {
    std::vector<int> ids;
    for (; node != nullptr; node = node->next) ids.push_back(node->object->Id());
    return ids;
}

// --- Cell range of a collision box -------------------------------------------------------

struct RangeCase {
    const char* name;
    float left, right, top, bottom;
    CellSet cells;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.name; }

class CellRangeTable : public testing::TestWithParam<RangeCase> {};

// The grid is 4 rows by 3 columns, so a mix-up of rows and columns shows.
TEST_P(CellRangeTable, FilesTheObjectInExactlyTheseCellsAndRemovesItFromThem) {
    const RangeCase& c = GetParam();
    World world;
    world.SetGrid(4, 3);
    TileObject* object = MakeObject(1, 0, 0, Box(c.left, c.right, c.top, c.bottom));
    world.Adopt(object);
    world.PlaceInCells(object);
    EXPECT_EQ(CellsHolding(world, object), c.cells);
    world.RemoveFromCells(object);
    EXPECT_EQ(CellsHolding(world, object), CellSet{});
}

constexpr float HUGE_COORDINATE = 1.0e30f;

INSTANTIATE_TEST_SUITE_P(
    Boxes, CellRangeTable,
    testing::Values(
        RangeCase{"AcrossAColumnBorder", 60, 70, 10, 20, {{0, 0}, {0, 1}}},
        RangeCase{"AcrossRowBorders", 10, 20, 60, 130, {{0, 0}, {1, 0}, {2, 0}}},
        // -10 truncates to -10, and -10 / 64 rounds towards zero: column 0.
        RangeCase{"SlightlyLeftOfTheGrid", -10, -5, 10, 20, {{0, 0}}},
        // -65 / 64 is -1: that column is skipped, column 0 is entered.
        RangeCase{"FromColumnMinusOne", -65, 10, 10, 20, {{0, 0}}},
        RangeCase{"WhollyLeftOfTheGrid", -130, -65, 10, 20, {}},
        RangeCase{"EndingOnABorderEntersTheCellBeyond", 100, 128, 0, 10, {{0, 1}, {0, 2}}},
        RangeCase{"BeyondTheLastColumn", 192, 250, 10, 20, {}},
        RangeCase{"BelowTheLastRow", 10, 20, 256, 300, {}},
        // A tile object of cell (1, 1): centre (96, 96), box 64 … 128 on both axes.
        RangeCase{"TileObjectBox", 64, 128, 64, 128, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        // The same for the last cell (3, 2): the three neighbours lie outside the grid.
        RangeCase{"TileObjectBoxInTheLastCell", 128, 192, 192, 256, {{3, 2}}},
        RangeCase{
            "EnormousBoxCoversTheGrid",
            -HUGE_COORDINATE,
            HUGE_COORDINATE,
            -HUGE_COORDINATE,
            HUGE_COORDINATE,
            {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
        RangeCase{"NotANumberEntersNoCell", std::nanf(""), std::nanf(""), std::nanf(""), std::nanf(""), {}}));

TEST(WorldCells, ImageBoxFilesTheObjectAtTheFrontOfTheImageLists) {
    World world;
    world.SetGrid(2, 2);
    TileObject* first = MakeObject(1, 0, 0, Box());
    TileObject* second = MakeObject(2, 0, 0, Box());
    for (TileObject* object : {first, second}) {
        world.Adopt(object);
        world.PlaceInCells(object);
    }
    // Image boxes of objects without an animation lie at (0, 0): cell (0, 0) only.
    EXPECT_EQ(Ids(world.ImageList(0, 0)), (std::vector<int>{2, 1}));
    EXPECT_EQ(world.ImageList(0, 1), nullptr);
    world.RemoveFromCells(first);
    EXPECT_EQ(Ids(world.ImageList(0, 0)), (std::vector<int>{2}));
}

TEST(WorldCells, PlacingNothingDoesNothing) {
    World world;
    world.SetGrid(1, 1);
    world.PlaceInCells(nullptr);
    world.RemoveFromCells(nullptr);
    EXPECT_EQ(world.CollisionList(0, 0), nullptr);
    EXPECT_EQ(world.ImageList(0, 0), nullptr);
}

TEST(WorldCells, GridSizeSetsPixelSizesAndCellCorners) {
    World world;
    world.SetGrid(2, 3);
    EXPECT_EQ(world.HeightPx(), 128);
    EXPECT_EQ(world.WidthPx(), 192);
    EXPECT_EQ(world.GetCell(1, 2).X(), 128);
    EXPECT_EQ(world.GetCell(1, 2).Y(), 64);
    world.SetGrid(51, -1);  // cut to what the cell array holds
    EXPECT_EQ(world.Rows(), 50);
    EXPECT_EQ(world.Columns(), 0);
}

// --- InsertByY ---------------------------------------------------------------------------

struct InsertCase {
    std::vector<float> ys;      // inserted in this order; object n has id n
    std::vector<int> orderOfY;  // the Y values of the list from its first node
};

std::ostream& operator<<(std::ostream& out, const InsertCase& c) {
    out << "insert";
    for (float y : c.ys) out << ' ' << y;
    return out;
}

class InsertByYTable : public testing::TestWithParam<InsertCase> {};

// Each new object goes after the first one whose Y is not greater than its own, else first.
TEST_P(InsertByYTable, LeavesTheListInThisOrder) {
    const InsertCase& c = GetParam();
    Cell cell;
    std::vector<std::unique_ptr<TileObject>> objects;
    for (float y : c.ys) {
        objects.emplace_back(MakeObject(static_cast<int>(objects.size()), 0, y, Box()));
        cell.InsertByY(objects.back().get());
    }
    std::vector<int> order;
    for (ObjectNode* node = cell.CollisionList(); node != nullptr; node = node->next)
        order.push_back(node->object->Y());
    EXPECT_EQ(order, c.orderOfY);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InsertByYTable,
    testing::Values(
        // 5: [5]; 3: 5 > 3 runs off the end, first: [3 5]; 4: stops at 3: [3 4 5]; 6: [3 6 4 5].
        InsertCase{{5, 3, 4, 6}, {3, 6, 4, 5}},
        // Rising: each stops at the first node, 1: [1 2], [1 3 2].
        InsertCase{{1, 2, 3}, {1, 3, 2}},
        // Falling: each runs off the end and becomes first.
        InsertCase{{3, 2, 1}, {1, 2, 3}},
        // Y is truncated: 4.9 is 4, equal to the first node, so it goes after it.
        InsertCase{{4, 4.9f, 2}, {2, 4, 4}}));

TEST(InsertByY, EqualYGoesDirectlyAfterTheFirstEqualNode) {
    Cell cell;
    std::unique_ptr<TileObject> a(MakeObject(1, 0, 7, Box())), b(MakeObject(2, 0, 7, Box())),
        c(MakeObject(3, 0, 7, Box()));
    cell.InsertByY(a.get());
    cell.InsertByY(b.get());
    cell.InsertByY(c.get());
    EXPECT_EQ(Ids(cell.CollisionList()), (std::vector<int>{1, 3, 2}));
}

// --- Removing from a cell ----------------------------------------------------------------

TEST(CellRemoval, AbsentObjectLeavesTheListsUnchangedAndOnlyTheFirstNodeGoes) {
    Cell cell;
    std::unique_ptr<TileObject> a(MakeObject(1, 0, 1, Box())), b(MakeObject(2, 0, 2, Box())),
        absent(MakeObject(3, 0, 3, Box()));
    cell.InsertByY(a.get());
    cell.InsertByY(b.get());
    cell.InsertByY(a.get());  // a second node for a
    cell.AddToImageList(a.get());
    cell.AddToImageList(b.get());
    const std::vector<int> collisionBefore = Ids(cell.CollisionList());
    ASSERT_EQ(collisionBefore, (std::vector<int>{1, 1, 2}));

    cell.RemoveFromCollisionList(absent.get());
    cell.RemoveFromImageList(absent.get());
    EXPECT_EQ(Ids(cell.CollisionList()), collisionBefore);
    EXPECT_EQ(Ids(cell.ImageList()), (std::vector<int>{2, 1}));

    cell.RemoveFromCollisionList(a.get());
    EXPECT_EQ(Ids(cell.CollisionList()), (std::vector<int>{1, 2}));
    cell.RemoveFromImageList(a.get());
    EXPECT_EQ(Ids(cell.ImageList()), (std::vector<int>{2}));
    cell.RemoveFromImageList(b.get());
    EXPECT_EQ(cell.ImageList(), nullptr);
}

// --- The World's lists -------------------------------------------------------------------

TEST(WorldLists, NewObjectsGoFirstAndRemovalUnlinksWithoutTouchingTheCount) {
    World world;
    std::unique_ptr<TileObject> a(MakeObject(1, 0, 0, Box())), b(MakeObject(2, 0, 0, Box())),
        c(MakeObject(3, 0, 0, Box())), absent(MakeObject(4, 0, 0, Box()));
    world.AddObject(a.get());
    world.AddObject(b.get());
    world.AddObject(c.get());
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(world.ObjectCount(), 3);

    world.RemoveObject(absent.get());
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{3, 2, 1}));
    world.RemoveObject(b.get());
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{3, 1}));
    world.RemoveObject(c.get());
    world.RemoveObject(a.get());
    EXPECT_EQ(world.Objects(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 3) << "the count never decreases";
    EXPECT_EQ(world.AgentCount(), 0);
    world.RemoveAgent(nullptr);  // nothing to remove
}

TEST(WorldLists, VisionBlocksGoFirst) {
    World world;
    Box* first = new Box(0, 64, 0, 64);
    Box* second = new Box(64, 128, 0, 64);
    world.AddVisionBlock(first);
    world.AddVisionBlock(second);
    ASSERT_NE(world.VisionBlocks(), nullptr);
    EXPECT_EQ(world.VisionBlocks()->object, second);
    ASSERT_NE(world.VisionBlocks()->next, nullptr);
    EXPECT_EQ(world.VisionBlocks()->next->object, first);
    EXPECT_EQ(world.VisionBlocks()->next->next, nullptr);
}

TEST(WorldLists, NewWorldStartsEmptyWithShadowsOn) {
    World world;
    EXPECT_EQ(world.Rows(), 0);
    EXPECT_EQ(world.Columns(), 0);
    EXPECT_EQ(world.ActiveTeam(), 0);
    EXPECT_EQ(world.TeamCount(), 2);
    EXPECT_EQ(world.ObjectCount() + world.AgentCount() + world.ShotCount(), 0);
    EXPECT_EQ(world.Objects(), nullptr);
    EXPECT_EQ(world.Agents(), nullptr);
    EXPECT_EQ(world.Shots(), nullptr);
    EXPECT_EQ(world.VisionBlocks(), nullptr);
    EXPECT_TRUE(world.ShadowsOn());
    EXPECT_FALSE(world.ShowSightDebug());
    EXPECT_EQ(world.GetCell(0, 0).Ground(), nullptr);
    EXPECT_FALSE(world.GetCell(0, 0).IsWalkable());
}

// --- Image boxes and drawing -------------------------------------------------------------

TEST(WorldObjectImage, ImageBoxIsTheCurrentFrameAtTheReferencePoint) {
    Image picture;
    Animation* animation = new Animation();
    ASSERT_TRUE(animation->AddFrame(SEQUENCE_LOOP, -32, -32, 64, 64, &picture, nullptr, 1, MODE_PLAIN));
    ASSERT_TRUE(animation->AddFrame(SEQUENCE_LOOP, -10, 5, 20, 30, &picture, nullptr, 1, MODE_PLAIN));
    animation->Reset();
    TileObject object(0, OBJECT_TILE, 96.5f, 96, new Box(64, 128, 64, 128), animation);
    // The constructor computed the first frame's box.
    const Box* box = object.ImageBox();
    EXPECT_EQ(box->TopLeft().x, 64.5f);
    EXPECT_EQ(box->TopLeft().y, 64.0f);
    EXPECT_EQ(box->BottomRight().x, 128.5f);
    EXPECT_EQ(box->BottomRight().y, 128.0f);
    // Animate computes the box for the frame shown, then ticks to the next one.
    object.Animate();
    EXPECT_EQ(box->TopRight().x, 128.5f);
    object.Animate();
    EXPECT_EQ(box->TopLeft().x, 86.5f);
    EXPECT_EQ(box->TopLeft().y, 101.0f);
    EXPECT_EQ(box->TopRight().x, 106.5f);
    EXPECT_EQ(box->BottomLeft().y, 131.0f);
    EXPECT_EQ(box->BottomRight().x, 106.5f);
    EXPECT_EQ(box->BottomRight().y, 131.0f);
    EXPECT_EQ(object.CollisionBox()->TopLeft().x, 64.0f) << "the given collision box is kept";
}

TEST(WorldObjectImage, NoAnimationOrAFinishedOneGivesAnAllZeroBox) {
    Image picture;
    Animation* animation = new Animation();
    ASSERT_TRUE(animation->AddFrame(SEQUENCE_END, 0, 0, 8, 8, &picture, nullptr, 1, MODE_PLAIN));
    animation->Reset();
    TileObject object(0, OBJECT_TILE, 100, 100, nullptr, animation);
    EXPECT_EQ(object.ImageBox()->TopLeft().x, 100.0f);
    object.Animate();  // the end frame is done: nothing is shown any more
    object.UpdateImageBox();
    EXPECT_EQ(object.ImageBox()->BottomRight().x, 0.0f);
    EXPECT_EQ(object.ImageBox()->BottomRight().y, 0.0f);
    EXPECT_EQ(object.ImageBox()->TopLeft().x, 0.0f);

    TileObject bare(0, OBJECT_TILE, 100, 100, nullptr, nullptr);
    EXPECT_EQ(bare.ImageBox()->BottomRight().x, 0.0f);
    bare.Animate();  // nothing to tick
    bare.Draw();     // nothing to draw
}

class WorldObjectDraw : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Zorva.status == INIT_DONE) return;
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        Zorva.Initialize(0, 1024, 768);
    }
    void SetUp() override {
        ASSERT_EQ(Zorva.status, INIT_DONE);
        ASSERT_TRUE(Zorva.LockBackBuffer());
        Zorva.ClearScreen();
        savedViewport = currentViewport;
        currentViewport = &viewport;
    }
    void TearDown() override {
        currentViewport = savedViewport;
        Zorva.UnlockBackBuffer();
    }
    static uint16_t PixelAt(int x, int y) { return Zorva.pixels[Zorva.rowStart[y] + x]; }

    Viewport viewport{100, 50, 64, 64, 640, 640};
    Viewport* savedViewport = nullptr;
};

// World (130.9, 80.9) with view origin (100, 50) and screen origin (64, 64): the screen point
// is (94.9, 94.9), truncated to (94, 94); the frame's offset (-1, -1) puts its 2 × 2 picture
// at (93, 93) … (94, 94).
TEST_F(WorldObjectDraw, DrawsAtTheTruncatedScreenPointOnlyWhenVisible) {
    Image picture;
    picture.CreateBlank(2, 2, DRAW_PLAIN);
    picture.Fill(31, 0, 0);
    const uint16_t red = picture.Words()[0];
    ASSERT_NE(red, 0);
    Animation* animation = new Animation();
    ASSERT_TRUE(animation->AddFrame(SEQUENCE_LOOP, -1, -1, 2, 2, &picture, nullptr, 1, MODE_PLAIN));
    animation->Reset();
    TileObject object(0, OBJECT_TILE, 130.9f, 80.9f, nullptr, animation);
    object.Draw();
    EXPECT_EQ(PixelAt(93, 93), red);
    EXPECT_EQ(PixelAt(94, 94), red);
    EXPECT_EQ(PixelAt(92, 93), 0);
    EXPECT_EQ(PixelAt(95, 94), 0);
    EXPECT_EQ(PixelAt(93, 95), 0);

    // Far outside the visible rectangle: nothing is drawn (the viewport says so).
    Zorva.ClearScreen();
    TileObject hidden(0, OBJECT_TILE, 5000, 5000, nullptr, new Animation(animation));
    hidden.Draw();
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 7) ASSERT_EQ(PixelAt(x, y), 0) << x << ", " << y;
}

// --- What the World destroys -------------------------------------------------------------

class CountedObject : public WorldObject {
public:
    CountedObject(int* destroyed) : WorldObject(OBJECT_TILE, 0, 0, 0), destroyed(destroyed) {}
    ~CountedObject() override { ++*destroyed; }

private:
    int* destroyed;
};

TEST(WorldOwnership, DestroysWhatItAdoptedAndNothingElse) {
    int destroyed = 0;
    CountedObject kept(&destroyed);
    {
        World world;
        world.SetGrid(2, 2);
        CountedObject* adopted = new CountedObject(&destroyed);
        world.Adopt(adopted);
        world.Adopt(nullptr);
        world.AddObject(adopted);
        world.AddObject(&kept);
        world.PlaceInCells(adopted);
        world.PlaceInCells(&kept);
        world.GetCell(1, 1).Set(64, 64, true, new Animation());
        world.AddVisionBlock(new Box(0, 1, 0, 1));
        currentWorld = &world;
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(currentWorld, nullptr) << "a destroyed World is no longer current";
}

// --- Agents and shots --------------------------------------------------------------------

std::vector<int> AgentIds(const AgentNode* node) {
    std::vector<int> ids;
    for (; node != nullptr; node = node->next) ids.push_back(node->object->Id());
    return ids;
}

TEST(WorldAgents, AddAgentPutsEachFirstAndCountsItAsAnObjectToo) {
    World world;
    TestAgent a(1, 0), b(2, 0), c(3, 1);
    world.AddAgent(&a);
    world.AddAgent(&b);
    world.AddAgent(&c);
    EXPECT_EQ(AgentIds(world.Agents()), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(world.AgentCount(), 3);
    EXPECT_EQ(world.ObjectCount(), 3);

    world.RemoveAgent(&b);
    EXPECT_EQ(AgentIds(world.Agents()), (std::vector<int>{3, 1}));
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{3, 1}));
    EXPECT_EQ(world.AgentCount(), 3) << "counts are never decreased";
    world.RemoveAgent(&b);  // no longer there: nothing changes
    EXPECT_EQ(AgentIds(world.Agents()), (std::vector<int>{3, 1}));
}

class TestShot : public Projectile {
public:
    explicit TestShot(int32_t id) : Projectile(id, 0, 1, 1.0f, 1.0f) {}
    void LoadAnimation() override {}
};

TEST(WorldAgents, AddShotPutsItFirstInShotsAndObjects) {
    World world;
    TestShot first(1), second(2);
    world.AddShot(&first);
    world.AddShot(&second);
    ASSERT_NE(world.Shots(), nullptr);
    EXPECT_EQ(world.Shots()->object, &second);
    EXPECT_EQ(world.Shots()->next->object, &first);
    EXPECT_EQ(Ids(world.Objects()), (std::vector<int>{2, 1}));
    EXPECT_EQ(world.ShotCount(), 2);
    EXPECT_EQ(world.ObjectCount(), 2);
}

// --- Handing control on ------------------------------------------------------------------

// Agents are added in the order given, so the World's list holds them in reverse.
class SelectTest : public testing::Test {
protected:
    void SetUp() override { savedPlayer = playerAgent; }
    void TearDown() override { playerAgent = savedPlayer; }
    // agents: their teams; the list ends up as the last added first.
    void Add(std::initializer_list<int> teams) {
        for (int team : teams) {
            agents.emplace_back(std::make_unique<TestAgent>(static_cast<int>(agents.size()), team));
            world.AddAgent(agents.back().get());
        }
    }
    TestAgent* At(int index) { return agents[index].get(); }

    World world;
    std::vector<std::unique_ptr<TestAgent>> agents;
    Agent* savedPlayer = nullptr;
};

TEST_F(SelectTest, NextAgentTakesTheFollowingLivingTeamMate) {
    Add({0, 0, 1, 0});  // list: 3 (team 0), 2 (team 1), 1 (team 0), 0 (team 0)
    playerAgent = At(3);
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, At(1)) << "skips the enemy between";
    At(0)->Kill();
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, At(3)) << "nothing living follows agent 1: back to the first of the list";
}

TEST_F(SelectTest, NextAgentWrapsFromTheEndOfTheListToAnEarlierTeamMate) {
    Add({0, 1, 0});  // list: 2, 1, 0; the player, agent 0, is last
    playerAgent = At(0);
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, At(2));
}

TEST_F(SelectTest, NextAgentKeepsAPlayerWithoutLivingTeamMates) {
    Add({0, 1, 0});
    At(2)->Kill();
    playerAgent = At(0);
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, At(0));
}

TEST_F(SelectTest, NextAgentOfAPlayerNotInTheListTakesTheFirstLivingTeamMate) {
    Add({1, 0, 0});  // list: 2, 1, 0
    TestAgent outside(99, 0);
    playerAgent = &outside;
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, At(2));
    At(2)->Kill();
    At(1)->Kill();
    playerAgent = &outside;
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, &outside) << "no living team-mate: nothing changes";
    playerAgent = nullptr;
    world.SelectNextAgent();
    EXPECT_EQ(playerAgent, nullptr) << "no player agent, no team to look in";
}

TEST_F(SelectTest, NextTeamSkipsATeamWithoutLivingAgents) {
    Add({0, 1, 1});  // list: 2 (team 1), 1 (team 1), 0 (team 0)
    At(0)->Kill();
    playerAgent = At(1);
    world.SelectNextTeam();  // from team 0 to team 1
    EXPECT_EQ(world.ActiveTeam(), 1);
    EXPECT_EQ(playerAgent, At(2));
    // Now team 0 has no living agent: team 1 is tried last, and its first living agent taken.
    playerAgent = At(1);
    world.SelectNextTeam();
    EXPECT_EQ(world.ActiveTeam(), 1);
    EXPECT_EQ(playerAgent, At(2));
}

TEST_F(SelectTest, NextTeamWithNobodyAliveChangesNothing) {
    Add({0, 1});
    At(0)->Kill();
    At(1)->Kill();
    playerAgent = At(0);
    world.SelectNextTeam();
    EXPECT_EQ(world.ActiveTeam(), 0);
    EXPECT_EQ(playerAgent, At(0));
}

TEST(WorldOwnership, DestroyingTheWorldForgetsThePlayerAgentItOwned) {
    Agent* const saved = playerAgent;
    Agent* const savedTarget = shownTarget;
    {
        World world;
        TestAgent* agent = new TestAgent(0, 0);
        world.Adopt(agent);
        world.AddAgent(agent);
        playerAgent = agent;
        shownTarget = agent;
    }
    EXPECT_EQ(playerAgent, nullptr);
    EXPECT_EQ(shownTarget, nullptr);
    playerAgent = saved;
    shownTarget = savedTarget;
}

}  // namespace
